/*
 * Precomputes a picture's four corners in bone space and its page UVs when the picture is bound,
 * so that each frame only has to multiply the corners by the bone's matrix. Changes to position,
 * size, scale or rotation show only after setRegion is called again.
 */
#include "skeleton/RegionAttachment.h"

#include <cmath>
#include <numbers>

#include "skeleton/Bone.h"

namespace skeleton {

void RegionAttachment::setRegion(const AtlasRegion* region) {
    region_ = region;
    float packedW = width, packedH = height, originalW = width, originalH = height;
    float offX = 0.f, offY = 0.f;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        packedW = float(region->width);
        packedH = float(region->height);
        originalW = float(region->originalWidth);
        originalH = float(region->originalHeight);
        offX = float(region->offsetX);
        offY = float(region->offsetY);
    }
    // Skeleton units per original pixel. With width 100, original width 200, packed width 100,
    // offset 20 and scale 1 this is 0.5, so left is -50 + 10 = -40 and right is -40 + 50 = 10: the
    // trimmed picture stays where it sat in the original.
    float regionScaleX = originalW != 0.f ? width / originalW * scaleX : 0.f;
    float regionScaleY = originalH != 0.f ? height / originalH * scaleY : 0.f;
    float left = -width * 0.5f * scaleX + offX * regionScaleX;
    float bottom = -height * 0.5f * scaleY + offY * regionScaleY;
    float right = left + packedW * regionScaleX;
    float top = bottom + packedH * regionScaleY;

    float radians = rotation * std::numbers::pi_v<float> / 180.f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    const float corners[8] = {left, bottom, right, bottom, right, top, left, top};
    for (int i = 0; i < 8; i += 2) {
        float cx = corners[i], cy = corners[i + 1];
        offsets_[i] = cx * cosine - cy * sine + x;
        offsets_[i + 1] = cx * sine + cy * cosine + y;
    }

    float u = 0.f, v = 0.f, u2 = 1.f, v2 = 1.f;
    bool rotated = false;
    if (region) {
        u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
        rotated = region->rotate;
    }
    // Texture v grows downwards; corners go bottom-left, bottom-right, top-right, top-left.
    const float plain[8] = {u, v2, u2, v2, u2, v, u, v};
    // For a picture stored turned clockwise, its bottom-left corner lies at the page rectangle's
    // top-left, so the same corner order starts at (u, v). This must agree with the rotated case
    // in MeshAttachment::setRegion.
    const float turned[8] = {u, v, u, v2, u2, v2, u2, v};
    const float* chosen = rotated ? turned : plain;
    for (int i = 0; i < 8; ++i) uvs_[i] = chosen[i];
}

// Only x and y are written per corner, so other vertex fields within the stride are kept; offset 0
// and stride 2 fill out[0] to out[7].
void RegionAttachment::computeWorldVertices(const Bone& bone, float* out, int offset, int stride) const {
    const engine::AffineTransform& m = bone.world();
    for (int i = 0; i < 8; i += 2) {
        float lx = offsets_[i], ly = offsets_[i + 1];
        out[offset] = m.a * lx + m.c * ly + m.tx;
        out[offset + 1] = m.b * lx + m.d * ly + m.ty;
        offset += stride;
    }
}

}  // namespace skeleton
