/*
 * Turns a bone's local pose and its parent's matrix into a world matrix, which the other queries
 * then read. Writing the pose fields leaves the world values as they were until
 * updateWorldTransform runs again, and the parent has to be updated first because its matrix is an
 * input.
 */
#include "skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace skeleton {

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    shearX = data_->shearX;
    shearY = data_->shearY;
}

void Bone::updateWorldTransform(const engine::AffineTransform& p, const engine::AffineTransform& s) {
    // Local axes: x towards rotation + shearX, y towards rotation + 90 + shearY.
    float sinX, cosX;
    sinCosDegrees(rotation + shearX, sinX, cosX);
    float la = cosX * scaleX, lb = sinX * scaleX, lc, ld;
    if (shearY == 0.f && shearX == 0.f) {
        lc = -sinX * scaleY;
        ld = cosX * scaleY;
    } else {
        float sinY, cosY;
        sinCosDegrees(rotation + 90.f + shearY, sinY, cosY);
        lc = cosY * scaleY;
        ld = sinY * scaleY;
    }
    // The position goes through the parent's full matrix in every inherit mode; the switch below
    // changes only the axes.
    world_.tx = p.a * x + p.c * y + p.tx;
    world_.ty = p.b * x + p.d * y + p.ty;
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    switch (data_->inherit) {
        case Inherit::Normal: break;
        case Inherit::OnlyTranslation:
            pa = s.a, pb = s.b, pc = s.c, pd = s.d;
            break;
        case Inherit::NoRotation: {
            float lenX = std::sqrt(pa * pa + pb * pb);
            // The y length is the determinant over the x length, which drops shear but keeps a
            // reflection's sign. A parent scaled by 2 and turned 90 degrees has det 4, giving axes
            // (2, 0) and (0, 2).
            float det = pa * pd - pb * pc;
            pa = lenX;
            pb = 0.f;
            pc = 0.f;
            pd = lenX > 0.f ? det / lenX : 0.f;
            break;
        }
        case Inherit::NoScale: {
            float lenX = std::sqrt(pa * pa + pb * pb);
            float det = pa * pd - pb * pc;
            float ca = lenX > 0.f ? pa / lenX : 1.f, sa = lenX > 0.f ? pb / lenX : 0.f;
            // The y axis is rebuilt at right angles to the unit x axis, so a mirrored parent needs
            // its sign carried over here.
            float flip = det < 0.f ? -1.f : 1.f;
            pa = ca;
            pb = sa;
            pc = -sa * flip;
            pd = ca * flip;
            break;
        }
    }
    world_.a = pa * la + pc * lb;
    world_.b = pb * la + pd * lb;
    world_.c = pa * lc + pc * ld;
    world_.d = pb * lc + pd * ld;
}

float Bone::worldRotationX() const { return std::atan2(world_.b, world_.a) * 180.f / std::numbers::pi_v<float>; }
float Bone::worldScaleX() const { return std::sqrt(world_.a * world_.a + world_.b * world_.b); }
float Bone::worldScaleY() const { return std::sqrt(world_.c * world_.c + world_.d * world_.d); }

engine::Vec2 Bone::worldToLocal(engine::Vec2 p) const {
    float det = world_.determinant();
    if (det == 0.f) return {};
    float dx = p.x - world_.tx, dy = p.y - world_.ty;
    return {(dx * world_.d - dy * world_.c) / det, (dy * world_.a - dx * world_.b) / det};
}

}  // namespace skeleton
