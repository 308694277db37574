#pragma once
// Base of attachments made of vertices (meshes, bounding boxes).
//
// Unweighted vertices are x/y pairs in the slot's bone space. Weighted vertices hang on several
// bones: `bones` holds, per vertex, a bone count followed by that many skeleton bone indices, and
// `vertices` holds x, y (in that bone's space) and weight for each of them.
// A slot's deform, when not empty, replaces the positions: x/y per vertex (unweighted) or per
// bone influence (weighted).
#include <string>
#include <vector>

#include "skeleton/Attachment.h"

namespace skeleton {

class Slot;

class VertexAttachment : public Attachment {
public:
    std::vector<int> bones;
    std::vector<float> vertices;
    int worldVerticesLength = 0;  // floats: two per vertex

    bool isWeighted() const { return !bones.empty(); }
    int vertexCount() const { return worldVerticesLength / 2; }
    // Floats a deform of this attachment holds.
    int deformLength() const;

    // World positions of the floats [start, start + count) of the vertex list (both even),
    // written from out[offset], one x/y pair every `stride` floats.
    void computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset, int stride) const;

protected:
    VertexAttachment(AttachmentType type, std::string name) : Attachment(type, std::move(name)) {}
};

}  // namespace skeleton
