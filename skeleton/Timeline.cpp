/*
 * Evaluates one animated property at a given time and mixes it into a skeleton's bones, slots or
 * draw order. apply() finds the current key with keyAt(), gets the eased progress towards the next
 * one from fraction(), and blends the result by alpha over the setup pose or the current pose.
 * prepare() samples the Bezier curves beforehand and has to run again if the curves change,
 * because fraction() prefers those samples to solving the curve.
 */
#include "skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"
#include "skeleton/VertexAttachment.h"

namespace skeleton {

namespace {

float blend(float base, float target, float alpha) { return base + (target - base) * alpha; }

// Rotations mix along the shorter way round; a full-weight key is taken as written.
float blendAngle(float base, float target, float alpha) {
    // Returning the target keeps whole turns: a key of 720 over base 0 stays 720 here, while at
    // partial weight its difference reduces to 0.
    if (alpha >= 1.f) return target;
    // The remainder lies between -180 and 180. From 350 to 10 it is 20, so half weight gives 360
    // and not 180.
    float diff = std::remainder(target - base, 360.f);
    return base + diff * alpha;
}

}  // namespace

// Counts the floats per key in values; types that return 0 keep their keys in other arrays.
int Timeline::valueStride(TimelineType type) {
    switch (type) {
        case TimelineType::Rotate: return 1;
        case TimelineType::Translate:
        case TimelineType::Scale:
        case TimelineType::Shear: return 2;
        case TimelineType::Color: return 4;
        default: return 0;
    }
}

float Timeline::lastTime() const {
    if (type == TimelineType::Event) return events.empty() ? 0.f : events.back().time;
    return times.empty() ? 0.f : times.back();
}

// Packs the type into the top 8 bits and the target into the 32 below, so timelines driving the
// same property share an id. Deform also mixes in low address bits to tell attachments on one slot
// apart, so ids must not be stored between runs.
uint64_t Timeline::propertyId() const {
    uint64_t id = uint64_t(type) << 56;
    if (type == TimelineType::DrawOrder || type == TimelineType::Event) return id;
    id |= uint64_t(uint32_t(target)) << 24;
    if (type == TimelineType::Deform)
        id ^= uint64_t(reinterpret_cast<uintptr_t>(attachment)) & 0xffffffu;
    return id;
}

// Returns the last key at or before the time, or -1 before the first. With sorted times 0, 1, 2,
// time 1 gives key 1 and time 0.5 gives key 0.
inline int Timeline::keyAt(float time) const {
    auto after = std::upper_bound(times.begin(), times.end(), time);
    return int(after - times.begin()) - 1;
}

void Timeline::prepare() {
    curveSamples_.clear();
    // -1 marks keys without samples, which fraction() checks.
    curveSampleStart_.assign(curves.size(), -1);
    for (size_t k = 0; k < curves.size(); ++k) {
        if (curves[k].type != CurveType::Bezier) continue;
        curveSampleStart_[k] = int(curveSamples_.size());
        // Both ends are included, one sample more than there are segments, so each segment has a
        // right-hand neighbour to interpolate to.
        for (int i = 0; i <= kCurveSegments; ++i) curveSamples_.push_back(curves[k].apply(float(i) / kCurveSegments));
    }
}

inline float Timeline::fraction(int k, float time) const {
    float start = times[size_t(k)], span = times[size_t(k) + 1] - start;
    // Key k + 1 must exist, which apply() ensures by calling this only before the last key. A zero
    // span counts as finished, avoiding a division by zero.
    float t = std::clamp(span > 0.f ? (time - start) / span : 1.f, 0.f, 1.f);
    const Curve& curve = curves[size_t(k)];
    if (curve.type == CurveType::Linear) return t;
    if (curve.type == CurveType::Bezier && size_t(k) < curveSampleStart_.size() && curveSampleStart_[size_t(k)] >= 0) {
        const float* samples = curveSamples_.data() + curveSampleStart_[size_t(k)];
        float at = t * kCurveSegments;
        // At t = 1 the position equals kCurveSegments; the limit keeps samples[i + 1] on this
        // curve's last sample.
        int i = std::min(int(at), kCurveSegments - 1);
        return samples[i] + (samples[i + 1] - samples[i]) * (at - float(i));
    }
    return curve.apply(t);
}

void Timeline::apply(Skeleton& skeleton, float time, float alpha, MixFrom from) const {
    if (type == TimelineType::Event) return;
    int k = keyAt(time);
    const bool setupBase = from == MixFrom::Setup;

    if (type == TimelineType::Attachment || type == TimelineType::DrawOrder) {
        // Discrete values: the keyed one wins from half weight up; below, the base stays.
        if (alpha < 0.5f || k < 0) {
            // Setup is restored only for a weight below half with a setup base. At higher weight
            // before the first key, or when mixing from the current pose, the value is left as it
            // is.
            if (!setupBase || alpha >= 0.5f) return;
            if (type == TimelineType::DrawOrder) {
                auto& order = skeleton.drawOrder();
                for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
            } else {
                Slot& slot = skeleton.slots()[size_t(target)];
                slot.setAttachment(skeleton.getAttachment(target, slot.data().attachmentName));
            }
            return;
        }
        if (type == TimelineType::DrawOrder) {
            const std::vector<int>& keyed = drawOrders[size_t(k)];
            auto& order = skeleton.drawOrder();
            // An empty list stands for the setup order, in which each slot sits at its own index.
            if (keyed.empty()) {
                for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
            } else {
                order = keyed;
            }
        } else {
            Slot& slot = skeleton.slots()[size_t(target)];
            const std::string& name = attachmentNames[size_t(k)];
            // Leaving an attachment of the same name in place avoids a lookup and keeps its
            // deform.
            if (slot.attachment() && slot.attachment()->name() == name) return;
            slot.setAttachment(skeleton.getAttachment(target, name));
        }
        return;
    }
    // Before the first key the pose is untouched, even with a setup base.
    if (k < 0) return;

    const int last = int(times.size()) - 1;
    const int stride = valueStride(type);
    float f = k < last ? fraction(k, time) : 0.f;
    // Components are interleaved by key: for Translate, y of key 2 is values[5] and its successor
    // values[7]. From the last key on, the value is held.
    auto value = [&](int component) {
        float v0 = values[size_t(k * stride + component)];
        if (k >= last) return v0;
        return v0 + (values[size_t((k + 1) * stride + component)] - v0) * f;
    };

    switch (type) {
        case TimelineType::Rotate: {
            Bone& bone = skeleton.bones()[size_t(target)];
            // Keys are offsets from the setup rotation: setup 30 with key 15 gives 45 at full
            // weight.
            float base = setupBase ? bone.data().rotation : bone.rotation;
            bone.rotation = blendAngle(base, bone.data().rotation + value(0), alpha);
            break;
        }
        case TimelineType::Translate: {
            Bone& bone = skeleton.bones()[size_t(target)];
            const BoneData& setup = bone.data();
            bone.x = blend(setupBase ? setup.x : bone.x, setup.x + value(0), alpha);
            bone.y = blend(setupBase ? setup.y : bone.y, setup.y + value(1), alpha);
            break;
        }
        case TimelineType::Scale: {
            Bone& bone = skeleton.bones()[size_t(target)];
            const BoneData& setup = bone.data();
            // Scale keys are factors, not offsets: setup 2 with key 1.5 targets 3, and half weight
            // from setup gives 2.5.
            bone.scaleX = blend(setupBase ? setup.scaleX : bone.scaleX, setup.scaleX * value(0), alpha);
            bone.scaleY = blend(setupBase ? setup.scaleY : bone.scaleY, setup.scaleY * value(1), alpha);
            break;
        }
        case TimelineType::Shear: {
            Bone& bone = skeleton.bones()[size_t(target)];
            const BoneData& setup = bone.data();
            bone.shearX = blend(setupBase ? setup.shearX : bone.shearX, setup.shearX + value(0), alpha);
            bone.shearY = blend(setupBase ? setup.shearY : bone.shearY, setup.shearY + value(1), alpha);
            break;
        }
        case TimelineType::Color: {
            Slot& slot = skeleton.slots()[size_t(target)];
            const engine::Color4F& setup = slot.data().color;
            // Colour keys are absolute, so the setup colour serves only as a base to blend from.
            engine::Color4F base = setupBase ? setup : slot.color;
            slot.color = {blend(base.r, value(0), alpha), blend(base.g, value(1), alpha),
                          blend(base.b, value(2), alpha), blend(base.a, value(3), alpha)};
            break;
        }
        case TimelineType::Deform: {
            Slot& slot = skeleton.slots()[size_t(target)];
            // Offsets fit only the attachment they were made for. Attachment changes must be
            // applied before this, since switching clears the deform.
            if (slot.attachment() != attachment || attachment == nullptr) return;
            const int length = attachment->deformLength();
            const bool weighted = attachment->isWeighted();
            auto setupAt = [&](int i) {
                // Weighted vertices come in groups of three with x and y first: i = 5 reads index
                // 7, the y of the third group.
                return weighted ? attachment->vertices[size_t(i / 2 * 3 + i % 2)] : attachment->vertices[size_t(i)];
            };
            // Checked before resizing, because the zeros that resize() adds are not positions and
            // must not be used as the base.
            const bool hadDeform = int(slot.deform.size()) == length;
            if (!hadDeform) slot.deform.resize(size_t(length));
            const std::vector<float>& d0 = deforms[size_t(k)];
            const std::vector<float>* d1 = k < last ? &deforms[size_t(k) + 1] : nullptr;
            for (int i = 0; i < length; ++i) {
                // An empty key means no offset from setup, so it needs no stored zeros.
                float o0 = d0.empty() ? 0.f : d0[size_t(i)];
                float offset = o0;
                if (d1) offset += ((d1->empty() ? 0.f : (*d1)[size_t(i)]) - o0) * f;
                float setup = setupAt(i);
                float base = (setupBase || !hadDeform) ? setup : slot.deform[size_t(i)];
                // Stores full positions, not offsets: setup 10, offset 4 and alpha 0.5 without an
                // earlier deform give 12.
                slot.deform[size_t(i)] = blend(base, setup + offset, alpha);
            }
            break;
        }
        default: break;
    }
}

}  // namespace skeleton
