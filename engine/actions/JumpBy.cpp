/*
 * Adds a hop height to a straight move from the position read at start, with both parts computed
 * from the same progress.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return initAutoreleased(new JumpBy(), duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    // Zero passes: the phase then stays 0 and the jump is a plain straight move.
    if (jumps < 0) {
        Log::error("JumpBy: negative number of jumps ", jumps);
        return false;
    }
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}
JumpBy* JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// With 2 jumps and height 10, t = 0.25 gives phase 0.5 and the full 10; t = 0.5 gives phase 0, a
// landing.
float JumpBy::hopHeight(float t) const {
    if (t >= 1.f || t <= 0.f) return 0.f;
    const float phase = std::fmod(t * static_cast<float>(jumps_), 1.f);
    return height_ * 4.f * phase * (1.f - phase);
}

void JumpBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t + Vec2{0.f, hopHeight(t)});
}

}  // namespace engine
