#pragma once
// A rectangular picture placed in its bone's space. Its four world corners are written in the
// order bottom-left, bottom-right, top-right, top-left (counter-clockwise with y up).
#include <string>

#include "engine/base/Color.h"
#include "skeleton/Attachment.h"
#include "skeleton/AtlasRegion.h"

namespace skeleton {

class Bone;

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

    std::string path;  // atlas region name; defaults to the attachment name
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    float width = 0.f, height = 0.f;  // skeleton units of the untrimmed picture
    engine::Color4F color;

    // Binds the picture (may be null: untextured, untrimmed) and recomputes the corners and UVs.
    void setRegion(const AtlasRegion* region);
    const AtlasRegion* region() const { return region_; }
    // Corner offsets in bone space, x/y pairs in corner order.
    const float* offsets() const { return offsets_; }
    const float* uvs() const { return uvs_; }

    // Writes 4 points starting at out[offset], `stride` floats apart.
    void computeWorldVertices(const Bone& bone, float* out, int offset, int stride) const;

private:
    const AtlasRegion* region_ = nullptr;
    float offsets_[8] = {};
    float uvs_[8] = {0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f};
};

}  // namespace skeleton
