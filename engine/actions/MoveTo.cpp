/*
 * Blends from the position read at start to a stored end position.
 */
#include "engine/actions/MoveTo.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return initAutoreleased(new MoveTo(), duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    if (!initWithDuration(duration)) return false;
    end_ = position;
    return true;
}

// Only the end is copied; the clone reads its own start position when it is started, so it may run
// on another target from elsewhere.
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(detail::lerpExact(start_, end_, t));
}

}  // namespace engine
