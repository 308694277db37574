/*
 * Runs execute() at most once per start, whether progress arrives through step() or directly
 * through update().
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

ActionInstant* ActionInstant::reverse() const {
    Action::reverse();
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
    executed_ = false;
}

void ActionInstant::step(float) {
    // Set first, so isDone() is already true inside execute().
    done_ = true;
    update(1.f);
}

void ActionInstant::update(float) {
    if (executed_) return;
    executed_ = true;
    execute();
}

}  // namespace engine
