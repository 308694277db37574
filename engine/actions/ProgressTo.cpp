/*
 * Animates a bar's percentage by reading it once when the action starts and blending from that
 * value to a stored end on each update.
 */
#include "engine/actions/ProgressTo.h"

#include <algorithm>

#include "engine/actions/detail/Lerp.h"
#include "engine/sprite/ProgressBar.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return initAutoreleased(new ProgressTo(), duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    if (!initWithDuration(duration)) return false;
    // NaN clamps to 0, so a bad target never reaches the bar.
    end_ = percentage > 0.f ? std::min(percentage, 100.f) : 0.f;
    return true;
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, end_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for any other node, and update() tests bar_ before each write, so such a
    // target is left alone.
    bar_ = dynamic_cast<ProgressBar*>(target);
    start_ = bar_ ? bar_->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    if (bar_) bar_->setPercentage(detail::lerpExact(start_, end_, t));
}

}  // namespace engine
