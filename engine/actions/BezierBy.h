#pragma once
// BezierBy: moves the target along a cubic Bézier curve over a duration. The two control points and
// the end point are relative to where the target stands at the start. Reverse: the same curve
// walked back.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    bool init(float duration, const BezierConfig& config);
    // The curve from p0 through the config's points, at t (exactly p0 at 0 and the end at 1).
    static Vec2 pointAt(Vec2 p0, const BezierConfig& c, float t);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    BezierConfig config_;
    Vec2 start_;
};

}  // namespace engine
