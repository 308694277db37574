#pragma once
// How a timeline moves from one key to the next.
// A Bezier curve runs from (0, 0) to (1, 1) through the control points (cx1, cy1) and (cx2, cy2):
// x is the fraction of time between the keys, y the fraction of the value change.
namespace skeleton {

enum class CurveType : unsigned char { Linear, Stepped, Bezier };

struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;

    // Fraction of the value change reached at time fraction `t` in [0, 1].
    float apply(float t) const;
};

}  // namespace skeleton
