/*
 * Looks up a slot's bone by index and switches its attachment.
 */
#include "skeleton/Slot.h"

#include "skeleton/Skeleton.h"

namespace skeleton {

const Bone& Slot::bone() const { return skeleton_->bones()[size_t(data_->bone)]; }

void Slot::setAttachment(const Attachment* attachment) {
    // Setting the same attachment again must keep its current deform.
    if (attachment == attachment_) return;
    attachment_ = attachment;
    deform.clear();
}

}  // namespace skeleton
