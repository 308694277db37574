/*
 * Maps its own progress onto rounds of one shared child. Starting begins round 0; each update
 * first finishes the rounds already passed, restarting the child between them, then hands the
 * remaining fraction to the round in progress. A flag records whether the child is running, so
 * stop() reaches it only then.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return initAutoreleased(new Repeat(), action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        Log::error("Repeat: null action");
        return false;
    }
    if (times == 0) {
        Log::error("Repeat: a count of zero");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!back) {
        Log::error("Repeat: no reverse, the repeated action has none");
        return nullptr;
    }
    return create(back, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    startChild(inner_.get(), target);
    innerRunning_ = true;
}

// The flag is already false after the last round, which keeps the child from being stopped twice.
void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Rounds of no length all happen at the first update.
    const bool allDone = t >= 1.f || inner_->getDuration() <= 0.f;
    const double rounds = static_cast<double>(t) * times_;
    // The progress comes as a float: a round's end counts as reached within its rounding.
    const double reached = rounds + 1e-6 * times_;
    const unsigned whole = allDone          ? times_
                           : reached <= 0.0 ? 0u
                                            : std::min(times_, static_cast<unsigned>(std::floor(reached)));
    // With 3 times and t = 0.5, rounds is 1.5 and whole is 1: round 0 is finished, the child
    // restarts and then receives 0.5.
    while (completed_ < whole) {
        if (!target_ || isCancelled()) return;
        inner_->update(1.f);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        // Leaves before another start, so no child is left running after the last round or a
        // cancel.
        if (completed_ == times_ || isCancelled()) return;
        startChild(inner_.get(), target_);
        innerRunning_ = true;
    }
    if (completed_ < times_ && innerRunning_) {
        const double local = rounds - completed_;
        // Only an early round end makes it negative, never an overshooting ease: that stays in round 0.
        inner_->update(static_cast<float>(completed_ > 0 && local < 0.0 ? 0.0 : local));
    }
}

}  // namespace engine
