#pragma once
// Checks and finishing steps shared by the JSON and binary loaders, so both forms accept exactly
// the same data. Each throws LoadFault (with an empty `where`, which the caller fills in).
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class DataChecks {
public:
    // Vertex data, triangles and hull of a mesh or bounding box against the bone count.
    static void checkVertexAttachment(const Attachment& attachment, int boneCount);
    // Binds the picture of a region or mesh (no-op without an atlas or for other types).
    static void bindRegion(Attachment& attachment, const Atlas* atlas);
    // Keys in strictly increasing non-negative time, curve control points in range.
    static void checkTimeline(const Timeline& timeline);
    // A slot's setup attachment must exist in the default skin or some skin.
    static void checkSetupAttachments(const SkeletonData& data);
};

}  // namespace skeleton
