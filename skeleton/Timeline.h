#pragma once
// The keys of one animated property. One type holds every kind of timeline; `type` says which
// fields are in use, so loaders, the binary writer and the animation code share one layout.
//
// Keyed values are relative to the setup pose: rotation and shear are added (degrees),
// translation is added (skeleton units), scale multiplies. Colours are absolute. Deform keys hold
// offsets from the attachment's setup vertices. A key's curve leads from it to the next key.
// Before its first key a timeline leaves its property alone; after its last key it holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/Curve.h"
#include "skeleton/Event.h"

namespace skeleton {

class Skeleton;
class VertexAttachment;

enum class TimelineType : uint8_t { Rotate, Translate, Scale, Shear, Attachment, Color, Deform, DrawOrder, Event };

// Where a blend with weight alpha starts from: the pose as it stands, or the setup pose.
enum class MixFrom : uint8_t { Current, Setup };

class Timeline {
public:
    TimelineType type = TimelineType::Rotate;
    int target = 0;  // bone index (rotate, translate, scale, shear) or slot index (the others)
    // Deform only: the skin it was keyed in and the attachment it moves.
    int skin = 0;
    std::string attachmentKey;
    const VertexAttachment* attachment = nullptr;

    std::vector<float> times;  // ascending
    std::vector<Curve> curves;  // one per key for rotate, translate, scale, shear, color, deform
    std::vector<float> values;  // per key: 1 (rotate), 2 (translate, scale, shear), 4 (colour RGBA)
    std::vector<std::string> attachmentNames;    // per key; empty clears the slot
    std::vector<std::vector<float>> deforms;     // per key, VertexAttachment::deformLength() floats
    std::vector<std::vector<int>> drawOrders;    // per key: slot indices back to front; empty = setup order
    std::vector<Event> events;                   // the keys of an event timeline (times unused)

    static int valueStride(TimelineType type);
    int frameCount() const { return type == TimelineType::Event ? int(events.size()) : int(times.size()); }
    float lastTime() const;
    // Identifies the animated property, to tell whether two animations key the same one.
    uint64_t propertyId() const;

    // Tabulates the Bézier curves so that posing never solves a cubic; Animation calls it.
    void prepare();

    // Poses the skeleton at animation time `time`, moving the property from `from` towards the
    // keyed value by `alpha`. Discrete values (attachments, draw order) switch at alpha >= 0.5.
    void apply(Skeleton& skeleton, float time, float alpha, MixFrom from) const;

    static constexpr int kCurveSegments = 32;

private:
    // Per Bézier key, kCurveSegments + 1 values of the curve at even time fractions.
    std::vector<float> curveSamples_;
    std::vector<int> curveSampleStart_;  // per key; -1 when not Bézier

    // Index of the last key at or before `time`; -1 before the first.
    int keyAt(float time) const;
    // Position between key `k` and the next, shaped by key k's curve.
    float fraction(int k, float time) const;
};

}  // namespace skeleton
