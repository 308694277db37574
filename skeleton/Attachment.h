#pragma once
// Something a slot can show or carry: a picture, a deformable mesh, a hit-test polygon or a point.
// Attachments belong to the skins of a SkeletonData and are shared by all its skeletons.
#include <string>

namespace skeleton {

enum class AttachmentType { Region, Mesh, BoundingBox, Point };

class Attachment {
public:
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    virtual ~Attachment() = default;

    AttachmentType type() const { return type_; }
    const std::string& name() const { return name_; }

protected:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}

private:
    AttachmentType type_;
    std::string name_;
};

}  // namespace skeleton
