#pragma once
// DelayTime: does nothing for a duration; the pause between the steps of a sequence.
// Reverse: the same delay.
#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

protected:
    DelayTime() = default;
    bool init(float duration) { return initWithDuration(duration); }
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
