#include "skeleton/MeshAttachment.h"

namespace skeleton {

void MeshAttachment::setRegion(const AtlasRegion* region) {
    region_ = region;
    uvs_.resize(regionUVs.size());
    float u = 0.f, v = 0.f, u2 = 1.f, v2 = 1.f;
    bool rotated = false;
    if (region) {
        u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
        rotated = region->rotate;
    }
    float du = u2 - u, dv = v2 - v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float ru = regionUVs[i], rv = regionUVs[i + 1];
        if (rotated) {
            // The picture is turned clockwise in the page: its left edge lies along the page's top.
            uvs_[i] = u + (1.f - rv) * du;
            uvs_[i + 1] = v + ru * dv;
        } else {
            uvs_[i] = u + ru * du;
            uvs_[i + 1] = v + rv * dv;
        }
    }
}

}  // namespace skeleton
