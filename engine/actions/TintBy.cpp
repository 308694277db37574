/*
 * Shifts the target's colour by a signed amount per channel. startWithTarget() captures the
 * starting colour, and update() computes from that capture instead of the current colour, so
 * rounding does not build up from frame to frame.
 */
#include "engine/actions/TintBy.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return initAutoreleased(new TintBy(), duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!initWithDuration(duration)) return false;
    for (int delta : {deltaRed, deltaGreen, deltaBlue}) {
        if (delta < -255 || delta > 255) {
            Log::error("TintBy: channel change ", delta, " out of range (-255 to 255)");
            return false;
        }
    }
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const {
    return create(duration_, deltaR_, deltaG_, deltaB_);
}

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    using detail::lerpExact, detail::toChannel;
    // The sum is an int and may leave the channel's range; only the interpolated value is clamped.
    // From 200 with a change of 100, t = 0.5 gives 250, and from about t = 0.55 the channel stays
    // at 255.
    auto channel = [t](uint8_t start, int16_t delta) {
        return toChannel(lerpExact(float(start), float(start + delta), t));
    };
    target_->setColor({channel(start_.r, deltaR_), channel(start_.g, deltaG_), channel(start_.b, deltaB_)});
}

}  // namespace engine
