/*
 * Wraps an interval action and bends its progress: the wrapper keeps the time, and the inner
 * action is started, updated and stopped along with it but not stepped.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        Log::error("ActionEase: null action to ease");
        return false;
    }
    inner_ = action;
    // The duration is copied once, here.
    return initWithDuration(action->getDuration());
}

ActionInterval* ActionEase::reverseInner() const {
    ActionInterval* back = inner_->reverse();
    if (!back) Log::error("ActionEase: no reverse, the eased action has none");
    return back;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startChild(inner_.get(), target);
}

void ActionEase::stop() {
    // The inner action stops first, while the ease still has its target.
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

}  // namespace engine
