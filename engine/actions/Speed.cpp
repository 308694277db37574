/*
 * Wraps one action and scales its time: step() multiplies each dt by speed_, so a dt of 0.02 at
 * speed 2 advances the inner action by 0.04. Starting and stopping are passed on to the inner
 * action.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"

namespace engine {

Speed* Speed::create(Action* action, float speed) {
    return initAutoreleased(new Speed(), action, speed);
}

bool Speed::init(Action* action, float speed) {
    if (!action) {
        Log::error("Speed: null action");
        return false;
    }
    // The negated comparison also refuses NaN, which a plain speed < 0 would let through.
    if (!(speed >= 0.f)) {
        Log::error("Speed: bad speed ", speed, " (must be zero or more)");
        return false;
    }
    inner_ = action;
    speed_ = speed;
    return true;
}

Speed* Speed::clone() const {
    return create(inner_->clone(), speed_);
}

Speed* Speed::reverse() const {
    Action* back = inner_->reverse();
    if (!back) return nullptr;
    return create(back, speed_);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    startChild(inner_.get(), target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    if (target_) inner_->step(dt * speed_);
}

}  // namespace engine
