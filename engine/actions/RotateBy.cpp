/*
 * Turns a node by adding a share of the angle to a start value that absorbs outside turns between
 * updates.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return initAutoreleased(new RotateBy(), duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    delta_ = degrees;
    return true;
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}
RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    previous_ = start_;
}

void RotateBy::update(float t) {
    if (!target_) return;
    // Whatever turned the node since the last update shifts the start too: from 0 by 90, half way
    // sets 45; an outside +10 makes it 55, so start_ becomes 10 and the end 100.
    start_ += target_->getRotation() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setRotation(previous_);
}

}  // namespace engine
