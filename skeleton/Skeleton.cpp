/*
 * Holds the changing state of one skeleton instance, its bones, slots, draw order and skin, on top
 * of shared read-only data. Bones and slots sit at the same indices as their data, so an index
 * found in the data addresses the instance directly. Pose changes reach the world matrices only
 * through updateWorldTransform, which has to run before vertices or bounds are computed.
 * Attachment names are resolved through the current skin first and the default skin second.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/VertexAttachment.h"

namespace skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "a skeleton needs data");
    // Reserving the full size keeps the elements from moving while the list is filled.
    bones_.reserve(data_->bones.size());
    for (const BoneData& boneData : data_->bones) bones_.emplace_back(boneData);
    slots_.reserve(data_->slots.size());
    for (const SlotData& slotData : data_->slots) slots_.emplace_back(slotData, *this);
    // Bones took their setup pose in their own constructor, so only the slots still need it before
    // the first world update.
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[size_t(index)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int index = data_->findSlot(name);
    return index < 0 ? nullptr : &slots_[size_t(index)];
}

void Skeleton::updateWorldTransform() {
    const engine::AffineTransform root{scaleX, 0.f, 0.f, scaleY, x, y};
    // One forward pass is enough because a parent's index is always lower than its child's, so the
    // parent's matrix is already current when it is read.
    for (Bone& bone : bones_) {
        int parent = bone.parent();
        bone.updateWorldTransform(parent < 0 ? root : bones_[size_t(parent)].world(), root);
    }
}

// Leaves the world matrices as they were; call updateWorldTransform afterwards to see the reset
// pose.
void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        drawOrder_[i] = int(i);
        slot.color = slot.data().color;
        const std::string& name = slot.data().attachmentName;
        // Resolved through the current skin, so a reset keeps the skin and shows its version of
        // the setup attachment. The result is null when neither that skin nor the default has the
        // name.
        slot.setAttachment(name.empty() ? nullptr : getAttachment(int(i), name));
        slot.deform.clear();
    }
}

void Skeleton::setSkin(const Skin* skin) {
    if (skin == skin_) return;
    const Skin* fallback = data_->defaultSkin();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const Attachment* current = slot.attachment();
        // An empty slot takes its setup attachment only on the first skin; one showing an
        // attachment of the old skin (or of the default skin) takes the new skin's of that name.
        if (!current && skin_) continue;
        const std::string& name = current ? current->name() : slot.data().attachmentName;
        // getAttachment still searches the old skin here, so a slot whose attachment is not what
        // that skin yields for the name is left alone.
        if (name.empty() || (current && current != getAttachment(int(i), name))) continue;
        const Attachment* replacement = skin ? skin->getAttachment(int(i), name) : nullptr;
        if (!replacement && fallback) replacement = fallback->getAttachment(int(i), name);
        // With no match in the new skin or the default, the slot keeps what it shows. A slot
        // showing "hat" takes the new skin's "hat", else the default's, else stays unchanged.
        if (replacement) slot.setAttachment(replacement);
    }
    // Assigned only after the loop, which relies on skin_ being the old skin both for the
    // first-skin test and for the lookups.
    skin_ = skin;
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = data_->findSkin(name);
    // An unknown name keeps the current skin and every slot as they are.
    if (!skin) return false;
    setSkin(skin);
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    std::string key(name);
    if (skin_) {
        // The current skin hides a default attachment of the same name; the default only fills
        // gaps.
        if (const Attachment* found = skin_->getAttachment(slot, key)) return found;
    }
    if (const Skin* fallback = data_->defaultSkin()) return fallback->getAttachment(slot, key);
    return nullptr;
}

const Attachment* Skeleton::getAttachment(std::string_view slot, std::string_view name) const {
    int index = data_->findSlot(slot);
    return index < 0 ? nullptr : getAttachment(index, name);
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view name) {
    int index = data_->findSlot(slotName);
    if (index < 0) return false;
    // An empty name is a request to clear the slot and succeeds, while an unknown name returns
    // false and leaves the slot's attachment in place.
    if (name.empty()) {
        slots_[size_t(index)].setAttachment(nullptr);
        return true;
    }
    const Attachment* attachment = getAttachment(index, name);
    if (!attachment) return false;
    slots_[size_t(index)].setAttachment(attachment);
    return true;
}

// Returns the number of points and leaves them in `out` as tightly packed x/y pairs, so a region
// gives 4 points in 8 floats. The vector is resized to fit, which lets a caller reuse one buffer;
// with no attachment or a point it ends up empty.
int Skeleton::computeWorldVertices(const Slot& slot, std::vector<float>& out) const {
    const Attachment* attachment = slot.attachment();
    if (!attachment) {
        out.clear();
        return 0;
    }
    switch (attachment->type()) {
        case AttachmentType::Region:
            out.resize(8);
            static_cast<const RegionAttachment*>(attachment)->computeWorldVertices(slot.bone(), out.data(), 0, 2);
            return 4;
        case AttachmentType::Mesh:
        case AttachmentType::BoundingBox: {
            const auto* vertices = static_cast<const VertexAttachment*>(attachment);
            out.resize(size_t(vertices->worldVerticesLength));
            vertices->computeWorldVertices(slot, 0, vertices->worldVerticesLength, out.data(), 0, 2);
            return vertices->vertexCount();
        }
        case AttachmentType::Point: break;
    }
    out.clear();
    return 0;
}

engine::Rect Skeleton::getBounds() const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() is the most negative float; min() would be the smallest positive one and would
    // break bounds lying wholly below zero.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<float> vertices;
    bool any = false;
    for (int index : drawOrder_) {
        const Slot& slot = slots_[size_t(index)];
        const Attachment* attachment = slot.attachment();
        // Bounding boxes are left out although computeWorldVertices can handle them, since they
        // are never drawn and would enlarge the visible area.
        if (!attachment || (attachment->type() != AttachmentType::Region && attachment->type() != AttachmentType::Mesh))
            continue;
        int count = computeWorldVertices(slot, vertices);
        for (int i = 0; i < count; ++i) {
            float vx = vertices[size_t(i) * 2], vy = vertices[size_t(i) * 2 + 1];
            minX = std::min(minX, vx);
            maxX = std::max(maxX, vx);
            minY = std::min(minY, vy);
            maxY = std::max(maxY, vy);
            any = true;
        }
    }
    // Without this the untouched limits would give a meaningless rectangle; a skeleton showing
    // nothing gets an empty one at its own position.
    if (!any) return {x, y, 0.f, 0.f};
    // Position and size, not two corners: points spanning (-40, 0) to (10, 80) give {-40, 0, 50,
    // 80}.
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace skeleton
