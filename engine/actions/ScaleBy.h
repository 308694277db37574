#pragma once
// ScaleBy: multiplies the target's scale by a factor (per axis if need be) over a duration.
// Reverse: the inverse factors (none for a factor of zero).
#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;
    bool init(float duration, float factorX, float factorY);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    float factorX_ = 1.f, factorY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

}  // namespace engine
