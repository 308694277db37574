#pragma once
// ActionInstant: an action that takes no time and does its work once per start: at its first
// step when run alone, or when a sequence, spawn or repeat reaches it. Subclasses implement execute().
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Any progress runs execute(), once until the next start.
    void update(float t) final;

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool done_ = false;
    bool executed_ = false;
};

}  // namespace engine
