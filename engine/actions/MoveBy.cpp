/*
 * Moves along a straight line from the position read at start, by a stored distance that reverse()
 * negates.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return initAutoreleased(new MoveBy(), duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!initWithDuration(duration)) return false;
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Works from start_ rather than the current position, so steps do not accumulate and position
// changes made elsewhere meanwhile are overwritten.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

}  // namespace engine
