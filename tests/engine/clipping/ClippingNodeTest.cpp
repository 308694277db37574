#include <gtest/gtest.h>

#include "engine/clipping/ClippingNode.h"
#include "engine/clipping/ClippingRectangleNode.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

namespace {
constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B BLACK{0, 0, 0, 255};
}  // namespace

class ClippingNodeTest : public GLTestContext {
protected:
    // A 64x64 stencil: the left half opaque, the right half at alpha 40, a hole of alpha 0 at the top.
    Sprite* shapedStencil() {
        Image picture(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(y < 16 ? 0 : x < 32 ? 255 : 40)});
        Texture2D* texture = Texture2D::create(picture);
        texture->setLinearFilter(false);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition(32.f, 32.f);
        return sprite;
    }
    // The clipper's content: red over the whole screen.
    ClippingNode* clipperOver(Node* stencil) {
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->addChild(block(RED, 0.f, 0.f, kWidth, kHeight));
        return clipper;
    }
};

TEST_F(ClippingNodeTest, AlphaThresholdAndInversion) {
    // Points (screen): opaque part, faint part (alpha 40 ~ 0.16), hole (alpha 0), outside the stencil.
    const int opaque[2] = {48, 64}, faint[2] = {80, 64}, hole[2] = {48, 90}, outside[2] = {10, 10};
    // Less the offset of 32, the points fall at (16, 32) in the opaque half, (48, 32) in the faint
    // half and (16, 58) in the hole, which fills the top 16 rows.
    struct Case {
        float threshold;
        bool inverted;
        bool showsOpaque, showsFaint, showsHole, showsOutside;
    };
    const Case cases[] = {
        {1.f, false, true, true, true, false},     // the whole rectangle clips
        {0.f, false, true, true, false, false},    // only fully transparent pixels are left out
        {0.05f, false, true, true, false, false},  // the paint surface's threshold
        {0.5f, false, true, false, false, false},
        {0.5f, true, false, true, true, true},     // inverted: everything but the opaque part
        {1.f, true, false, false, false, true},
    };
    // The faint part decides between the thresholds: 40 / 255 is about 0.157, so it passes at 0.05
    // and is left out at 0.5. A threshold of 1 ignores alpha altogether and lets even the hole
    // pass.
    for (const Case& c : cases) {
        ClippingNode* clipper = clipperOver(shapedStencil());
        clipper->setAlphaThreshold(c.threshold);
        clipper->setInverted(c.inverted);
        drawFrame(*clipper);
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + (c.inverted ? " inverted" : ""));
        EXPECT_TRUE(colorNear(pixel(opaque[0], opaque[1]), c.showsOpaque ? RED : BLACK));
        EXPECT_TRUE(colorNear(pixel(faint[0], faint[1]), c.showsFaint ? RED : BLACK));
        EXPECT_TRUE(colorNear(pixel(hole[0], hole[1]), c.showsHole ? RED : BLACK));
        EXPECT_TRUE(colorNear(pixel(outside[0], outside[1]), c.showsOutside ? RED : BLACK));
    }
}

TEST_F(ClippingNodeTest, StencilNeverDrawsColour) {
    // The clipper has no children, so any green on the screen could only come from the stencil
    // itself.
    ClippingNode* clipper = ClippingNode::create(block({0, 255, 0, 255}, 0.f, 0.f, 64, 64));
    drawFrame(*clipper);
    EXPECT_TRUE(colorNear(pixel(32, 32), BLACK));
}

TEST_F(ClippingNodeTest, EmptyStencilShowsNothingUnlessInverted) {
    for (bool inverted : {false, true}) {
        // A missing stencil and one that draws nothing must act alike. The cast gives both list
        // entries the same type, which the braced list needs.
        for (Node* stencil : {static_cast<Node*>(nullptr), Node::create()}) {
            ClippingNode* clipper = clipperOver(stencil);
            clipper->setInverted(inverted);
            drawFrame(*clipper);
            // An empty stencil marks no area: normally nothing passes, and inverted everything
            // does.
            EXPECT_TRUE(colorNear(pixel(64, 64), inverted ? RED : BLACK))
                << (stencil ? "empty node" : "no stencil") << (inverted ? ", inverted" : "");
        }
    }
}

TEST_F(ClippingNodeTest, NestedClipsIntersectAndUnwind) {
    // Outer: left 64 columns; inner: bottom 64 rows; a sibling drawn after the inner clip.
    ClippingNode* outer = ClippingNode::create(block(RED, 0.f, 0.f, 64, 128));
    ClippingNode* inner = ClippingNode::create(block(RED, 0.f, 0.f, 128, 64));
    inner->addChild(block({0, 255, 0, 255}, 0.f, 0.f, kWidth, kHeight));
    outer->addChild(inner);
    // Added after the inner clip, so it is drawn once that clip has been undone. It must be
    // limited by the outer stencil again, not by the inner one and not by nothing.
    outer->addChild(block({0, 0, 255, 255}, 0.f, 96.f, kWidth, 32));
    Node* root = Node::create();
    root->addChild(outer);
    root->addChild(block({255, 255, 0, 255}, 96.f, 96.f, 32, 32));  // after every clip
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(32, 32), {0, 255, 0, 255}));   // inside both
    EXPECT_TRUE(colorNear(pixel(96, 32), BLACK));              // inner only
    EXPECT_TRUE(colorNear(pixel(32, 80), BLACK));              // outer only: inner content clipped
    EXPECT_TRUE(colorNear(pixel(32, 110), {0, 0, 255, 255}));  // outer's own later child
    EXPECT_TRUE(colorNear(pixel(70, 110), BLACK));             // ... clipped by the outer
    // This block is outside both clips, so it shows only if clipping is fully switched off after
    // the outer node.
    EXPECT_TRUE(colorNear(pixel(110, 110), {255, 255, 0, 255}));
    // Each nested level must be taken back, or later drawing would be tested against a leftover
    // stencil.
    EXPECT_EQ(renderer().getStencilDepth(), 0);
}

TEST_F(ClippingNodeTest, StencilFollowsTheClippingNodeTransform) {
    ClippingNode* clipper = clipperOver(block(RED, 0.f, 0.f, 32, 32));
    // Moves the stencil along with the node: the block of 32 now covers 64 to 96 on both axes,
    // which takes in the point (80, 80).
    clipper->setPosition(64.f, 64.f);
    // The content moves too; cover the screen from the moved origin.
    clipper->addChild(block(RED, -64.f, -64.f, kWidth, kHeight));
    drawFrame(*clipper);
    EXPECT_TRUE(colorNear(pixel(80, 80), RED));
    EXPECT_TRUE(colorNear(pixel(32, 32), BLACK));
}

TEST_F(ClippingNodeTest, RectangleClipUsesTheScissor) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create({0.f, 0.f, 32.f, 32.f});
    // The rectangle is given in the node's own space, so after this move it covers 16 to 48 on the
    // screen.
    clip->setPosition(16.f, 16.f);
    // The offset cancels the node's position, so the content covers the screen and only the clip
    // can hide it.
    clip->addChild(block(RED, -16.f, -16.f, kWidth, kHeight));
    drawFrame(*clip);
    EXPECT_TRUE(colorNear(pixel(30, 30), RED));
    // This point would lie inside the rectangle if the node's position were ignored.
    EXPECT_TRUE(colorNear(pixel(10, 10), BLACK));
    EXPECT_TRUE(colorNear(pixel(52, 52), BLACK));
    clip->setClippingEnabled(false);
    drawFrame(*clip);
    // The same point was black one frame earlier, so only the switched-off clip can have changed
    // it.
    EXPECT_TRUE(colorNear(pixel(52, 52), RED));
}
