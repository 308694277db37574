/*
 * Runs several finite actions side by side by turning one shared progress value into a separate
 * progress for each child. createWithActions() fixes the child list and the longest duration,
 * startWithTarget() starts the children, update() drives them and stop() ends them. finished_
 * matches actions_ index for index and marks the children that have had their last update.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initAutoreleased(new Spawn(), actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        Log::error("Spawn: no actions");
        return false;
    }
    double total = 0.0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            Log::error("Spawn: action ", i + 1, " of ", actions.size(), " is null");
            return false;
        }
        actions_.emplace_back(actions[i]);
        total = std::max(total, static_cast<double>(actions[i]->getDuration()));
    }
    total_ = total;
    finished_.assign(actions_.size(), false);
    return initWithDuration(static_cast<float>(total));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return createWithActions(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            Log::error("Spawn: no reverse, a child has none");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return createWithActions(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start, so that a repeated run drives the shorter children again.
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_) startChild(action.get(), target);
    started_ = true;
}

void Spawn::stop() {
    if (started_)
        for (const auto& action : actions_) action->stop();
    started_ = false;
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // With children of 1 and 4 seconds, t = 0.5 gives a time of 2: the first is past its end and
    // gets 1, the second gets 0.5.
    const double time = static_cast<double>(t) * total_;
    const double tolerance = 1e-6 * std::max(1.0, total_);  // the progress comes as a float
    // The target and the cancel flag are checked again before each child, because a child's update
    // may end the spawn.
    for (size_t i = 0; i < actions_.size() && target_ && !isCancelled(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i].get();
        const double duration = child->getDuration();
        // Children without length finish on the first update, which also keeps zero out of the
        // division below.
        if (total_ <= 0.0 || duration <= 0.0) {
            finished_[i] = true;
            child->update(1.f);
        } else if (duration >= total_) {
            // The longest child follows the spawn's own progress, overshoot included.
            child->update(t);
        } else if (t >= 1.f || time + tolerance >= duration) {
            // Marked before the call, so the child gets its final update(1) once per run.
            finished_[i] = true;
            child->update(1.f);
        } else {
            child->update(static_cast<float>(time / duration));
        }
    }
}

}  // namespace engine
