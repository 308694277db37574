/*
 * Extent value type that scales both sides by one factor and compares them exactly.
 */
#pragma once
// A width and a height, in points.

namespace engine {

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
    // One side at or below zero is enough: 5 by 0 is empty.
    constexpr bool empty() const { return width <= 0.f || height <= 0.f; }
};

}  // namespace engine
