/*
 * Holds what actions share by default: the target is bound on start and dropped on stop, and
 * parent links let a child see that its composite was cancelled.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace engine {

Action* Action::reverse() const {
    Log::error("Action: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    cancelled_ = false;
}

void Action::startChild(Action* child, Node* target) {
    // Linked before the start, so isCancelled() already sees the composite.
    child->parent_ = this;
    child->startWithTarget(target);
}

bool Action::isCancelled() const {
    for (const Action* action = this; action; action = action->parent_)
        if (action->cancelled_) return true;
    return false;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
