#pragma once
// Texture coordinates of a quad showing part of a texture region. Shared by the sprite, the nine-slice
// sprite and the progress bar so that atlas rotation and render-target orientation are handled once.
#include "engine/base/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

struct QuadTexCoords {
    // Corners in the renderer's order: bottom-left, bottom-right, top-left, top-right.
    float u[4] = {0.f, 1.f, 0.f, 1.f};
    float v[4] = {1.f, 1.f, 0.f, 0.f};
};

// `region`: where the frame lies in the texture, in pixels from the picture's top-left; its size is
// the frame's upright size even when `rotated` (stored turned 90 degrees clockwise, so it covers
// region.height x region.width texels). `part`: the piece of the upright frame to show, in pixels
// from the frame's top-left.
inline QuadTexCoords quadTexCoords(const Texture2D& texture, const Rect& region, bool rotated, const Rect& part) {
    const float tw = static_cast<float>(texture.getPixelsWide());
    const float th = static_cast<float>(texture.getPixelsHigh());
    QuadTexCoords out;
    // Upright frame points (px, py), y down, for BL, BR, TL, TR.
    const float px[4] = {part.getMinX(), part.getMaxX(), part.getMinX(), part.getMaxX()};
    const float py[4] = {part.getMaxY(), part.getMaxY(), part.getMinY(), part.getMinY()};
    for (int i = 0; i < 4; ++i) {
        float tx, ty;
        if (rotated) {
            // Turning clockwise takes the upright point (x, y) to (h - y, x) in the stored picture.
            tx = region.origin.x + (region.size.height - py[i]);
            ty = region.origin.y + px[i];
        } else {
            tx = region.origin.x + px[i];
            ty = region.origin.y + py[i];
        }
        out.u[i] = tx / tw;
        out.v[i] = texture.rowsBottomUp() ? 1.f - ty / th : ty / th;
    }
    return out;
}

}  // namespace engine::detail
