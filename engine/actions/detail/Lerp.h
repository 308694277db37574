#pragma once
// Interpolation that lands exactly on both ends (a + (b - a) * t can miss b by a rounding step).
#include <cstdint>

#include "engine/base/Vec2.h"

namespace engine::detail {

inline float lerpExact(float a, float b, float t) {
    return a * (1.f - t) + b * t;
}

inline Vec2 lerpExact(Vec2 a, Vec2 b, float t) {
    return {lerpExact(a.x, b.x, t), lerpExact(a.y, b.y, t)};
}

// Rounds and clamps to a colour or opacity channel; eases may overshoot past 0 or 255.
inline uint8_t toChannel(float value) {
    if (!(value > 0.f)) return 0;
    if (value >= 255.f) return 255;
    return static_cast<uint8_t>(value + 0.5f);
}

}  // namespace engine::detail
