#pragma once
// ActionInterval: an action spread over its duration. Each step adds the frame's dt to the elapsed
// time and calls update(elapsed / duration); the step that reaches the duration calls update(1)
// exactly, whatever the frame steps were, and the action is done. A duration of zero is done at its
// first step.
//
// The elapsed time is kept in double and the end is recognised within a millionth of the duration,
// so steps of a float 1/60 s reach a one-second action on frame 60, not 61.
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // Seconds since the start; may pass the duration by up to the last step.
    double getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;
    // False (with a log line) for a negative or not-a-number duration.
    bool initWithDuration(float duration);

    double elapsed_ = 0.0;
    bool done_ = false;
};

}  // namespace engine
