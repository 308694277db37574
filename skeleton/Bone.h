#pragma once
// One bone of a skeleton instance: its local pose (what animations and callers write) and its
// world transform (computed by Skeleton::updateWorldTransform, in the skeleton's space with the
// skeleton's own position and scale applied at the root).
#include <cmath>
#include <numbers>

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"
#include "skeleton/BoneData.h"

namespace skeleton {

class Bone {
public:
    explicit Bone(const BoneData& data) : data_(&data) { setToSetupPose(); }

    const BoneData& data() const { return *data_; }
    int index() const { return data_->index; }
    int parent() const { return data_->parent; }

    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;

    void setToSetupPose();
    // `parentWorld` is the parent's world transform (the skeleton's transform for the root);
    // `skeletonWorld` is the skeleton's, which bones that ignore their parent's rotation and
    // scale still take on.
    void updateWorldTransform(const engine::AffineTransform& parentWorld, const engine::AffineTransform& skeletonWorld);

    const engine::AffineTransform& world() const { return world_; }
    engine::Vec2 worldPosition() const { return {world_.tx, world_.ty}; }
    // Degrees of the bone's x axis against the skeleton's x axis.
    float worldRotationX() const;
    float worldScaleX() const;
    float worldScaleY() const;
    // A point of the skeleton's space in this bone's space; the origin when the transform is singular.
    engine::Vec2 worldToLocal(engine::Vec2 world) const;
    engine::Vec2 localToWorld(engine::Vec2 local) const { return world_.apply(local); }

private:
    const BoneData* data_;
    engine::AffineTransform world_;
};

// Sine and cosine of an angle in degrees: exact at multiples of 90, within 1e-6 elsewhere, and
// cheaper than the library pair (inline: it sits on the hot path of every bone). Non-finite
// angles give (0, 1).
inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    if (!std::isfinite(degrees)) {
        sine = 0.f;
        cosine = 1.f;
        return;
    }
    // Keeps the quarter-turn count within an int.
    if (std::fabs(degrees) > 1.0e6f) degrees = std::fmod(degrees, 360.f);
    // A quarter-turn count and a remainder within +-45 degrees, where short series are exact enough.
    // Rounded by hand: std::lrint is a library call on the plain x86-64 target.
    const float quarters = degrees * (1.f / 90.f);
    const int turns = int(quarters + (quarters >= 0.f ? 0.5f : -0.5f));
    const float r = (degrees - float(turns) * 90.f) * (std::numbers::pi_v<float> / 180.f);
    const float r2 = r * r;
    const float s = r * (1.f + r2 * (-1.f / 6 + r2 * (1.f / 120 + r2 * (-1.f / 5040))));
    const float c = 1.f + r2 * (-0.5f + r2 * (1.f / 24 + r2 * (-1.f / 720 + r2 * (1.f / 40320))));
    switch (turns & 3) {
        case 0: sine = s; cosine = c; break;
        case 1: sine = c; cosine = -s; break;
        case 2: sine = -s; cosine = -c; break;
        default: sine = -c; cosine = s; break;
    }
}


}  // namespace skeleton
