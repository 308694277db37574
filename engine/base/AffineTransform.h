#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include <cmath>
#include <limits>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * other): apply `other` first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
                b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    // A collapsed transform (a scale of 0) has no inverse: every point maps to NaN, so no point is
    // ever found inside a collapsed node (a zero matrix would put every touch at its origin).
    constexpr AffineTransform inverse() const {
        float det = determinant();
        if (det == 0.f) {
            constexpr float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        float inv = 1.f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Bounding box of a transformed rectangle.
    Rect apply(const Rect& r) const {
        Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()}), p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
        Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()}), p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
        float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
