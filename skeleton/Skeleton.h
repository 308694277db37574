#pragma once
// One posed instance of a SkeletonData: its own bones, slots, draw order and skin. The data must
// outlive it (hold the shared_ptr from SkeletonDataCache). Callers (an AnimationState, a game
// page) write the local pose, then call updateWorldTransform() before reading world positions or
// vertices. Names that do not exist give null or false; nothing here logs.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"

namespace skeleton {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // The skeleton's own placement: the root bone's world is this times its local transform.
    float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f;
    engine::Color4F color;

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    // Setup colours, attachments and draw order.
    void setSlotsToSetupPose();

    const Skin* skin() const { return skin_; }
    // Switches skin. Slots showing an attachment of the old skin (or nothing, when there was no
    // skin) take the new skin's attachment of the same name, if it has one. Null: default skin only.
    void setSkin(const Skin* skin);
    bool setSkin(std::string_view name);

    // Looks in the current skin, then the default skin.
    const Attachment* getAttachment(int slot, std::string_view name) const;
    const Attachment* getAttachment(std::string_view slot, std::string_view name) const;
    // An empty attachment name clears the slot. False when the slot or attachment is unknown.
    bool setAttachment(std::string_view slot, std::string_view name);

    // Bounding box of the world vertices of every region and mesh shown (bounding boxes and points
    // are left out). An empty rectangle at the skeleton's position when nothing is shown.
    engine::Rect getBounds() const;
    // The world vertices of the slot's attachment into `out` (resized): 4 corners for a region,
    // every vertex of a mesh or bounding box. Returns the vertex count (0 for points or nothing).
    int computeWorldVertices(const Slot& slot, std::vector<float>& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace skeleton
