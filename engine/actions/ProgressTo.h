#pragma once
// ProgressTo: moves a ProgressBar's percentage from wherever it is when the action starts to a
// target over a duration, landing exactly on the target at the end. The target is clamped to
// 0..100 like the bar's own setter. On a node that is not a ProgressBar it does nothing. No reverse.
#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressBar;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    float getTargetPercentage() const { return end_; }

protected:
    ProgressTo() = default;
    bool init(float duration, float percentage);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    ProgressBar* bar_ = nullptr;  // the target, when it is a bar
    float start_ = 0.f;
    float end_ = 0.f;
};

}  // namespace engine
