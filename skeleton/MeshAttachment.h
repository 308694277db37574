#pragma once
// A textured triangle mesh. UVs are given relative to its atlas picture (u right, v down, 0..1)
// and mapped into the page when the picture is bound. The first `hullLength` floats of the
// vertex list are the outline, in order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "skeleton/AtlasRegion.h"
#include "skeleton/VertexAttachment.h"

namespace skeleton {

class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(AttachmentType::Mesh, std::move(name)) {}

    std::string path;
    engine::Color4F color;
    std::vector<float> regionUVs;   // two per vertex, relative to the picture
    std::vector<uint16_t> triangles;
    int hullLength = 0;             // floats
    float width = 0.f, height = 0.f;  // size of the picture in skeleton units (informative)

    void setRegion(const AtlasRegion* region);
    const AtlasRegion* region() const { return region_; }
    // Page texture coordinates, two per vertex.
    const std::vector<float>& uvs() const { return uvs_; }

private:
    const AtlasRegion* region_ = nullptr;
    std::vector<float> uvs_;
};

}  // namespace skeleton
