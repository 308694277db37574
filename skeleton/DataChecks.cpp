/*
 * Validates freshly loaded skeleton data and binds pictures to attachments, stopping at the first
 * problem by throwing. The vertex checks establish the sizes and index ranges that later code can
 * index by without testing again. Checking setup attachments needs the slots and all skins in
 * place, while the other steps work on one attachment or timeline at a time.
 */
#include "skeleton/DataChecks.h"

#include <cmath>
#include <set>

#include "skeleton/Limits.h"
#include "skeleton/LoadFault.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"

namespace skeleton {

namespace {

[[noreturn]] void fault(std::string message) { throw LoadFault{{}, std::move(message)}; }

}  // namespace

void DataChecks::checkVertexAttachment(const Attachment& attachment, int boneCount) {
    // Regions and points have no vertex list, and the cast below is valid only for the two types
    // let through.
    if (attachment.type() != AttachmentType::Mesh && attachment.type() != AttachmentType::BoundingBox) return;
    const auto& va = static_cast<const VertexAttachment&>(attachment);
    const int count = va.vertexCount();
    if (count > int(limits::kVertices)) fault("too many vertices");
    if (va.isWeighted()) {
        // Walks two lists in step: `bones` holds, for each vertex, a count and then that many bone
        // indices; `vertices` holds three floats per influence, the weight last. A vertex on bones
        // 0 and 3 takes {2, 0, 3} and six floats, so b moves by 3 and v by 2.
        size_t b = 0, v = 0;
        for (int i = 0; i < count; ++i) {
            if (b >= va.bones.size()) fault("weights cut short");
            int n = va.bones[b++];
            if (n < 1 || n > int(limits::kInfluences)) fault("vertex " + std::to_string(i) + " has " + std::to_string(n) + " influences (1 to 8)");
            float sum = 0.f;
            for (int k = 0; k < n; ++k, ++b, ++v) {
                // The count n comes from the data and may promise more entries than the lists
                // hold, so both are tested before each read.
                if (b >= va.bones.size() || v * 3 + 2 >= va.vertices.size()) fault("weights cut short");
                if (va.bones[b] < 0 || va.bones[b] >= boneCount) fault("vertex " + std::to_string(i) + ": bone index " + std::to_string(va.bones[b]) + " out of range");
                sum += va.vertices[v * 3 + 2];
            }
            if (std::fabs(sum - 1.f) > 0.01f) fault("weights of vertex " + std::to_string(i) + " do not sum to 1");
        }
        // Both lists must be used up exactly; leftover entries mean the vertex count and the
        // weights disagree.
        if (b != va.bones.size() || v * 3 != va.vertices.size()) fault("weights do not match the vertex count");
    } else if (va.vertices.size() != size_t(count) * 2) {
        fault("vertices do not match the vertex count");
    }
    if (attachment.type() == AttachmentType::BoundingBox) {
        if (count < 3) fault("a bounding box needs at least 3 vertices");
        return;
    }
    const auto& mesh = static_cast<const MeshAttachment&>(attachment);
    if (count < 3) fault("a mesh needs at least 3 vertices");
    if (mesh.regionUVs.size() != size_t(count) * 2) fault("uvs do not match the vertex count");
    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) fault("triangles must be a non-empty multiple of 3");
    if (mesh.triangles.size() > limits::kTriangleIndices) fault("too many triangle indices");
    for (uint16_t index : mesh.triangles)
        if (index >= count) fault("triangle index " + std::to_string(index) + " out of range");
    // Counted in floats, two per outline point: at least a triangle and at most every vertex, so 6
    // to 8 for a mesh of four vertices.
    if (mesh.hullLength < 6 || mesh.hullLength > count * 2) fault("hull out of range");
}

void DataChecks::bindRegion(Attachment& attachment, const Atlas* atlas) {
    if (attachment.type() == AttachmentType::Region) {
        auto& region = static_cast<RegionAttachment&>(attachment);
        const AtlasRegion* picture = nullptr;
        if (atlas) {
            picture = atlas->findRegion(region.path);
            if (!picture) fault("region \"" + region.path + "\" is not in the atlas");
        }
        // Also runs with a null picture when there is no atlas, because setRegion computes the
        // corners and UVs. The size, scale, position and rotation must be filled in before this
        // call.
        region.setRegion(picture);
    } else if (attachment.type() == AttachmentType::Mesh) {
        auto& mesh = static_cast<MeshAttachment&>(attachment);
        const AtlasRegion* picture = nullptr;
        if (atlas) {
            picture = atlas->findRegion(mesh.path);
            if (!picture) fault("region \"" + mesh.path + "\" is not in the atlas");
        }
        mesh.setRegion(picture);
    }
}

void DataChecks::checkTimeline(const Timeline& timeline) {
    if (timeline.type == TimelineType::Event) {
        // Starts below every valid time so that a first key at 0 passes. Events may share a time,
        // unlike the keys of other timelines, which must strictly increase.
        float previous = -1.f;
        for (const Event& event : timeline.events) {
            // Written as a negated comparison so that NaN fails too.
            if (!(event.time >= 0.f) || !std::isfinite(event.time)) fault("bad key time");
            if (event.time < previous) fault("event keys out of time order");
            previous = event.time;
        }
        return;
    }
    if (timeline.times.empty()) fault("timeline without keys");
    if (timeline.times.size() > limits::kKeys) fault("too many keys");
    for (size_t i = 0; i < timeline.times.size(); ++i) {
        float t = timeline.times[i];
        if (!std::isfinite(t) || t < 0.f) fault("bad key time");
        if (i > 0 && !(t > timeline.times[i - 1])) fault("key times must increase");
    }
    // Curve::apply closes in on a single root of x(s); control values outside this range could
    // make x turn back and cross the same time more than once.
    for (const Curve& curve : timeline.curves) {
        if (curve.type == CurveType::Bezier && (curve.cx1 < 0.f || curve.cx1 > 1.f || curve.cx2 < 0.f || curve.cx2 > 1.f))
            fault("curve x control values must lie in [0, 1]");
    }
}

void DataChecks::checkSetupAttachments(const SkeletonData& data) {
    for (const SlotData& slot : data.slots) {
        if (slot.attachmentName.empty()) continue;
        // One skin with the name is enough, even if it is not the default: the slot then stays
        // empty in the setup pose until a skin that has the attachment is set.
        bool found = false;
        for (const auto& skin : data.skins)
            if (skin->getAttachment(slot.index, slot.attachmentName)) found = true;
        if (!found) fault("slot \"" + slot.name + "\": attachment \"" + slot.attachmentName + "\" is in no skin");
    }
}

}  // namespace skeleton
