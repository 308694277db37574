#pragma once
// A named point with a direction in its bone's space (where food is held, where a particle starts).
#include "engine/base/Vec2.h"
#include "skeleton/Attachment.h"

namespace skeleton {

class Bone;

class PointAttachment : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(AttachmentType::Point, std::move(name)) {}

    float x = 0.f, y = 0.f, rotation = 0.f;

    engine::Vec2 worldPosition(const Bone& bone) const;
    // Degrees, counter-clockwise from the world x axis.
    float worldRotation(const Bone& bone) const;
};

}  // namespace skeleton
