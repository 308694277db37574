#pragma once
// Repeat: runs a finite action a number of times (one or more) in a row; its duration is the
// child's times the count. Each round restarts the child and brings it exactly to its end, however
// many rounds one frame step crosses, so an instant action inside fires exactly once per round.
// Under an ease that overshoots, every round is finished the first time the progress reaches 1.
// Reverse: the reversed child repeated as often.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // nullptr (with a log line) for a null action or a count of zero.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

protected:
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned times);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;  // rounds finished since the start
    bool innerRunning_ = false;
};

}  // namespace engine
