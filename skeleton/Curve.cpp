#include "skeleton/Curve.h"

#include <cmath>

namespace skeleton {

namespace {

// One coordinate of the cubic from 0 to 1 with inner control values p1, p2.
float bezier(float s, float p1, float p2) {
    float r = 1.f - s;
    return 3.f * r * r * s * p1 + 3.f * r * s * s * p2 + s * s * s;
}

float bezierSlope(float s, float p1, float p2) {
    float r = 1.f - s;
    return 3.f * r * r * p1 + 6.f * r * s * (p2 - p1) + 3.f * s * s * (1.f - p2);
}

}  // namespace

float Curve::apply(float t) const {
    switch (type) {
        case CurveType::Linear: return t;
        case CurveType::Stepped: return t >= 1.f ? 1.f : 0.f;
        case CurveType::Bezier: break;
    }
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Loaders keep cx1 and cx2 in [0, 1], so x(s) rises monotonically and has one root.
    float s = t, lo = 0.f, hi = 1.f;
    for (int i = 0; i < 8; ++i) {
        float x = bezier(s, cx1, cx2) - t;
        if (std::fabs(x) < 1e-6f) return bezier(s, cy1, cy2);
        if (x > 0.f) hi = s; else lo = s;
        float slope = bezierSlope(s, cx1, cx2);
        float next = slope > 1e-6f ? s - x / slope : -1.f;
        s = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
    }
    for (int i = 0; i < 20 && hi - lo > 1e-7f; ++i) {
        float x = bezier(s, cx1, cx2) - t;
        if (x > 0.f) hi = s; else lo = s;
        s = 0.5f * (lo + hi);
    }
    return bezier(s, cy1, cy2);
}

}  // namespace skeleton
