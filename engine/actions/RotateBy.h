#pragma once
// RotateBy: turns the target by an angle (degrees, clockwise; negative turns anticlockwise) over a
// duration. Like MoveBy, relative turns stack: a turn made meanwhile by anything else is kept and
// this one is added on top. Reverse: the opposite turn.
#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    bool init(float duration, float degrees);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    float delta_ = 0.f;
    float start_ = 0.f;
    float previous_ = 0.f;  // the rotation this action last set
};

}  // namespace engine
