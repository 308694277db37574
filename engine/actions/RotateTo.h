#pragma once
// RotateTo: turns the target to an angle (degrees, clockwise) the short way round, over a duration.
// It ends exactly on the angle given; the start is taken as the equal angle (modulo 360) nearest to
// it, so a node at 370 degrees turned to 10 does not spin. No reverse.
#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    bool init(float duration, float degrees);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    float end_ = 0.f;
    float start_ = 0.f;
};

}  // namespace engine
