#pragma once
// RepeatForever: runs an interval action again and again until it is stopped. The time left over
// when a round ends goes into the next round, so rounds keep their length whatever the frame steps,
// and one large step may run several rounds. A round of zero length runs once per frame.
// Never done, so it cannot be part of a sequence; stop it by tag or with the target's actions.
#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public Action {
public:
    // nullptr (with a log line) for a null action.
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RepeatForever() = default;
    bool init(ActionInterval* action);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
