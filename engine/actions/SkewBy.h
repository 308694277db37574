#pragma once
// SkewBy: skews the target by angles along x and y (degrees, added to its skew) over a duration.
// Reverse: the opposite skew.
#include "engine/actions/ActionInterval.h"

namespace engine {

class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewBy() = default;
    bool init(float duration, float deltaSkewX, float deltaSkewY);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    float deltaX_ = 0.f, deltaY_ = 0.f;
    float startX_ = 0.f, startY_ = 0.f;
};

}  // namespace engine
