#pragma once
// A clipping rectangle: its children show only inside a rectangle of its own space, cut by the
// scissor test (cheaper than a stencil; the rectangle stays axis-aligned, so rotations of the
// node only move its bounding box). Nested rectangles intersect.
#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return region_; }
    void setClippingRegion(const Rect& region) { region_ = region; }
    // Off: children draw unclipped.
    bool isClippingEnabled() const { return enabled_; }
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override { return "ClippingRectangleNode"; }

protected:
    ClippingRectangleNode() = default;

private:
    Rect region_;
    bool enabled_ = true;
};

}  // namespace engine
