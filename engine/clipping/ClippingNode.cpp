/*
 * Draws the stencil into a mask, draws the node's own content under it, then removes the clip. The
 * stencil is held apart from the children, so drawing and the enter and exit calls are forwarded
 * to it here. The isRunning() checks keep it from entering or exiting twice.
 */
#include "engine/clipping/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    // Others may still hold the stencil, so it must stop running before this reference goes.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // The old stencil gets its exit calls before the assignment below, which may delete it.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    // A stencil set while this node runs has missed both enter calls, so it gets them now.
    if (stencil_ && running_ && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // The mask is begun even without a stencil; left empty, it hides the children, or shows them
    // all when inverted.
    renderer.beginStencilMask(inverted_, alphaThreshold_);
    // The stencil is placed as a child would be. The parent's flags do not tell of a move of this
    // node itself, so the transform is marked dirty on each visit.
    if (stencil_) stencil_->visit(renderer, transform, parentFlags | FLAGS_TRANSFORM_DIRTY);
    renderer.endStencilMask();
    Node::visit(renderer, parentTransform, parentFlags);
    // Balances the mask begun above; the early return for an invisible node comes before both.
    renderer.popStencilClip();
}

}  // namespace engine
