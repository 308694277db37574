/*
 * Carries a point and its direction from bone space to world space using the bone's current world
 * matrix.
 */
#include "skeleton/PointAttachment.h"

#include <cmath>
#include <numbers>

#include "skeleton/Bone.h"

namespace skeleton {

engine::Vec2 PointAttachment::worldPosition(const Bone& bone) const { return bone.world().apply({x, y}); }

float PointAttachment::worldRotation(const Bone& bone) const {
    float radians = rotation * std::numbers::pi_v<float> / 180.f;
    // Transforming a direction vector instead of adding angles lets mirroring and uneven scale
    // bend the result.
    engine::Vec2 dir = bone.world().applyToVector({std::cos(radians), std::sin(radians)});
    return std::atan2(dir.y, dir.x) * 180.f / std::numbers::pi_v<float>;
}

}  // namespace skeleton
