/*
 * Reuses JumpBy's hops but blends towards a stored end position, which also makes copies
 * independent of the start.
 */
#include "engine/actions/JumpTo.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    JumpTo* action = initAutoreleased(new JumpTo(), duration, position, height, jumps);
    // The action is null when init() refuses the settings.
    if (action) action->end_ = position;
    return action;
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

JumpBy* JumpTo::reverse() const {
    Log::error("JumpTo: a jump to a position has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base call, which sets start_; until then delta_ holds the raw position
    // passed to init().
    delta_ = end_ - start_;
}

void JumpTo::update(float t) {
    if (target_) target_->setPosition(detail::lerpExact(start_, end_, t) + Vec2{0.f, hopHeight(t)});
}

}  // namespace engine
