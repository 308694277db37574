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
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
