#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return initAutoreleased(new RepeatForever(), action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        Log::error("RepeatForever: null action");
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    if (!back) {
        Log::error("RepeatForever: no reverse, the repeated action has none");
        return nullptr;
    }
    return create(back);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    startChild(inner_.get(), target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    while (inner_->isDone() && target_ && !isCancelled()) {
        const double left = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        startChild(inner_.get(), target_);
        if (inner_->getDuration() <= 0.f) return;
        // Even with nothing left over, the new round starts now: its instant actions at time zero act
        // in this frame, as they would had the round begun mid-step.
        inner_->step(static_cast<float>(left));
        if (left <= 0.0) return;
    }
}

}  // namespace engine
