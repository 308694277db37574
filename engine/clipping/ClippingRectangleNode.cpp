/*
 * Draws a node and its subtree between a scissor push and its matching pop, or as a plain node
 * when clipping is off; both early returns leave before the push, so the scissor stack stays
 * balanced.
 */
#include "engine/clipping/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* node = new ClippingRectangleNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->region_ = clippingRegion;
    node->autorelease();
    return node;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    if (!enabled_) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // This product serves the scissor alone: the region is in the node's own space, while the base
    // visit is still handed the parent's transform.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    renderer.pushScissor(transform.apply(region_));
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}

}  // namespace engine
