#pragma once
// A clipping node: its children show only where its stencil node draws (or only where it does not,
// when inverted). The stencil is any node tree, drawn in the clipping node's space into the stencil
// buffer and never to colour. With an alpha threshold below 1, stencil pixels whose alpha is at or
// below the threshold do not count, so a sprite clips to its picture's shape instead of its
// rectangle. Clipping nodes nest (up to the target's stencil bits, 8); inside a render texture they
// need its depth-stencil buffer.
//
// No stencil, or an empty one: nothing shows, or everything when inverted.
// The clipping node retains its stencil and passes enter/exit to it, so the stencil's actions run.
// On a target without a stencil buffer the children show unclipped (the renderer logs it once).
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    // 1 (the default) keeps the whole geometry of the stencil.
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override { return "ClippingNode"; }

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace engine
