#pragma once
// BezierTo: moves the target along a cubic Bézier curve whose control points and end are absolute
// positions in the parent's space; it ends exactly on the end point. No reverse.
#include "engine/actions/BezierBy.h"

namespace engine {

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierBy* reverse() const override;
    void update(float t) override;

protected:
    BezierTo() = default;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
