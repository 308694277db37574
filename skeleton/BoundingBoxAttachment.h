#pragma once
// A polygon used for hit tests; never drawn. Its vertices are the outline, in order.
#include "skeleton/VertexAttachment.h"

namespace skeleton {

class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(std::string name)
        : VertexAttachment(AttachmentType::BoundingBox, std::move(name)) {}
};

}  // namespace skeleton
