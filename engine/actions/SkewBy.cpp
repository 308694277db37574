/*
 * Skews a node by writing, on each update, the skew read at the start plus a share of the two
 * deltas.
 */
#include "engine/actions/SkewBy.h"

#include "engine/scene/Node.h"

namespace engine {

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    return initAutoreleased(new SkewBy(), duration, deltaSkewX, deltaSkewY);
}

bool SkewBy::init(float duration, float deltaSkewX, float deltaSkewY) {
    if (!initWithDuration(duration)) return false;
    deltaX_ = deltaSkewX;
    deltaY_ = deltaSkewY;
    return true;
}

SkewBy* SkewBy::clone() const {
    return create(duration_, deltaX_, deltaY_);
}
SkewBy* SkewBy::reverse() const {
    return create(duration_, -deltaX_, -deltaY_);
}

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewBy::update(float t) {
    if (!target_) return;
    // Computed from the fixed start, not the current skew, so a change made meanwhile by other
    // code is overwritten: from 10 by 20, half way sets 20.
    target_->setSkewX(startX_ + deltaX_ * t);
    target_->setSkewY(startY_ + deltaY_ * t);
}

}  // namespace engine
