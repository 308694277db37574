/*
 * Turns overall progress into seconds and walks a cursor through the children. The cursor only
 * moves forward between starts, and a child is started just when it is reached. One update may
 * finish several children before it stops at the one still in progress, and stop() ends that one
 * alone.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initAutoreleased(new Sequence(), actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Refusing an empty list also keeps size() - 1 in update() from wrapping round.
    if (actions.empty()) {
        Log::error("Sequence: no actions");
        return false;
    }
    double total = 0.0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            Log::error("Sequence: action ", i + 1, " of ", actions.size(), " is null");
            return false;
        }
        actions_.emplace_back(actions[i]);
        // Durations 1, 2 and 0.5 give starts 0, 1 and 3, and a total of 3.5.
        starts_.push_back(total);
        total += actions[i]->getDuration();
    }
    total_ = total;
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return createWithActions(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action) {
            Log::error("Sequence: no reverse, a child has none");
            return nullptr;
        }
        reversed.push_back(action);
    }
    return createWithActions(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // After an instant last child has finished, current_ is past the end and there is nothing left
    // to stop.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double time = static_cast<double>(t) * total_;
    // The progress comes as a float: a child's end counts as reached within its rounding.
    const double tolerance = 1e-6 * std::max(1.0, total_);
    const size_t last = actions_.size() - 1;
    // Checked again for each child, because finishing one may cancel the sequence or clear its
    // target.
    while (current_ < actions_.size() && target_ && !isCancelled()) {
        FiniteTimeAction* child = actions_[current_].get();
        if (!currentStarted_) {
            startChild(child, target_);
            currentStarted_ = true;
        }
        // With durations 1 and 3, t = 0.625 is 2.5 seconds: the first child is finished and the
        // second gets (2.5 - 1) / 3 = 0.5.
        const double start = starts_[current_];
        const double duration = child->getDuration();
        if (current_ == last && duration > 0.0) {
            // Finished by stop(), so that an overshooting ease still moves it.
            child->update(t == 1.f ? 1.f : static_cast<float>((time - start) / duration));
            return;
        }
        // At t of 1 or more the child is finished whatever the rounding of the times says.
        if (t < 1.f && time + tolerance < start + duration) {
            if (duration > 0.0) child->update(static_cast<float>((time - start) / duration));
            return;
        }
        child->update(1.f);
        child->stop();
        ++current_;
        currentStarted_ = false;
    }
}

}  // namespace engine
