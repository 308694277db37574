/*
 * Picks an equivalent start angle once, at start, so that a plain blend to the end angle takes the
 * short way.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/actions/detail/Lerp.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return initAutoreleased(new RotateTo(), duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    end_ = degrees;
    return true;
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The turn still to make, folded into [-180, 180).
    float turn = std::fmod(end_ - target->getRotation(), 360.f);
    // From 350 to 10 the remainder is -340, which becomes 20, so the blend runs from -10 to 10. A
    // half turn of exactly 180 becomes -180 and goes anticlockwise.
    if (turn >= 180.f) turn -= 360.f;
    if (turn < -180.f) turn += 360.f;
    start_ = end_ - turn;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(detail::lerpExact(start_, end_, t));
}

}  // namespace engine
