/*
 * Turns frame times into progress from 0 to 1, ending with an exact update(1).
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

ActionInterval* ActionInterval::reverse() const {
    Action::reverse();
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(duration >= 0.f)) {
        Log::error("ActionInterval: bad duration ", duration, " (must be zero or more seconds)");
        return false;
    }
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += std::max(0.f, dt);
    const double duration = duration_;
    // Relative above one second, fixed below it: 10 s gives 0.00001 s, 0.5 s gives 0.000001 s.
    const double tolerance = 1e-6 * std::max(1.0, duration);
    if (duration <= 0.0 || elapsed_ + tolerance >= duration) {
        done_ = true;
        update(1.f);
    } else {
        update(static_cast<float>(elapsed_ / duration));
    }
}

}  // namespace engine
