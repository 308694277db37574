#pragma once
// Speed: runs another action faster or slower: each frame step is multiplied by the speed (zero
// freezes it). The speed can change while it runs. Done when the inner action is.
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Speed : public Action {
public:
    // nullptr (with a log line) for a null action or a negative speed.
    static Speed* create(Action* action, float speed);

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override { return inner_->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed >= 0.f ? speed : 0.f; }
    Action* getInnerAction() const { return inner_.get(); }

protected:
    Speed() = default;
    bool init(Action* action, float speed);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    RefPtr<Action> inner_;
    float speed_ = 1.f;
};

}  // namespace engine
