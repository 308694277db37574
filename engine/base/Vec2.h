/*
 * A plain value type: the binary operators return new vectors and the compound ones change this
 * one in place. Equality is exact, so results of float arithmetic are better compared with
 * fuzzyEquals().
 */
#pragma once
// A point or a direction in the plane, in points (origin bottom-left, y up).
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Nothing checks for a zero divisor; the result is then infinite or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` points counterclockwise from this vector: (1, 0) with (0, 1) gives 1,
    // swapped gives -1, and parallel vectors give 0.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when comparing distances, but the limit must be squared too: (3, 4)
    // gives 25 for a length of 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    Vec2 normalized() const {
        // A zero vector has no direction and comes back as zero, where the division would give
        // NaN.
        float len = length();
        return len > 0.f ? Vec2{x / len, y / len} : Vec2{};
    }
    // Linear interpolation: t = 0 gives this point, t = 1 gives `to`.
    constexpr Vec2 lerp(Vec2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    // The tolerance applies to each axis, not to the distance: with 1, (0, 0) matches (1, 1),
    // about 1.41 away.
    bool fuzzyEquals(Vec2 o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    static constexpr Vec2 zero() { return {0.f, 0.f}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace engine
