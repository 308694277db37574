#pragma once
// One slot of a skeleton instance: its colour, its current attachment (owned by a skin of the
// SkeletonData) and the deformed vertices of that attachment. Changing the attachment drops the
// deform, which belonged to the old one.
#include <vector>

#include "engine/base/Color.h"
#include "skeleton/Attachment.h"
#include "skeleton/SlotData.h"

namespace skeleton {

class Bone;
class Skeleton;

class Slot {
public:
    Slot(const SlotData& data, Skeleton& skeleton) : data_(&data), skeleton_(&skeleton) {}

    const SlotData& data() const { return *data_; }
    int index() const { return data_->index; }
    const Skeleton& skeleton() const { return *skeleton_; }
    const Bone& bone() const;

    engine::Color4F color;
    // Replacement vertex positions for the current attachment; empty = its setup vertices.
    std::vector<float> deform;

    const Attachment* attachment() const { return attachment_; }
    void setAttachment(const Attachment* attachment);

private:
    const SlotData* data_;
    Skeleton* skeleton_;
    const Attachment* attachment_ = nullptr;
};

}  // namespace skeleton
