/*
 * Renders SkeletonNode in a GL test context and reads single pixels back to check draw order,
 * animation, colours and texturing. Each test puts a node under a plain root, draws a frame and
 * then samples places picked from the geometry. A change to the skeleton or its nodes shows in the
 * pixels only after another drawFrame, so each group of pixel checks follows one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SkeletonFixtures.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonNode.h"

namespace skeleton {
namespace {

// Two untextured 20 x 20 squares on one bone: "back" red at (30, 30), "front" green at (40, 30)
// overlapping it, both in draw order.
constexpr const char* kSquares = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 30, "y": 30 } ],
  "slots": [
    { "name": "back", "bone": "arm", "attachment": "square", "color": "FF0000FF" },
    { "name": "front", "bone": "arm", "attachment": "square2", "color": "00FF00FF" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "back": { "square": { "width": 20, "height": 20 } },
    "front": { "square2": { "width": 20, "height": 20, "x": 10 } } } } ],
  "animations": { "lift": { "bones": { "arm": { "translate": [ { "time": 0 }, { "time": 1, "y": 40 } ] } } } }
})";

class SkeletonNodeTest : public GLTestContext {
protected:
    // With the arm at (30, 30) the back square covers x 20 to 40 and the front one x 30 to 50,
    // both y 20 to 40. The pixel positions in the tests follow from these.
    SkeletonNode* squares() {
        std::shared_ptr<SkeletonData> data = SkeletonJson::parse(kSquares, "squares.json");
        EXPECT_TRUE(data);
        return SkeletonNode::createWithData(data);
    }
};

TEST_F(SkeletonNodeTest, DrawsSlotsInDrawOrderInTheNodesSpace) {
    engine::Node* root = engine::Node::create();
    SkeletonNode* node = squares();
    ASSERT_TRUE(node);
    // Moves the squares to x 30 to 50 and x 40 to 60, so they overlap from 40 to 50.
    node->setPosition(10.f, 0.f);
    root->addChild(node);
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(33, 30), {255, 0, 0, 255}));   // back only
    EXPECT_TRUE(colorNear(pixel(45, 30), {0, 255, 0, 255}));   // front over back
    EXPECT_TRUE(colorNear(pixel(58, 30), {0, 255, 0, 255}));   // front only
    EXPECT_TRUE(colorNear(pixel(30, 45), {0, 0, 0, 255}));     // above both
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 1u);    // one texture, one blend: one batch

    // The draw order holds slot indices; swapping the two entries puts the red square on top.
    std::swap(node->getSkeleton().drawOrder()[0], node->getSkeleton().drawOrder()[1]);
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(45, 30), {255, 0, 0, 255}));
}

TEST_F(SkeletonNodeTest, UpdateAnimatesAndBoundsFollow) {
    engine::Node* root = engine::Node::create();
    SkeletonNode* node = squares();
    ASSERT_TRUE(node);
    root->addChild(node);
    ASSERT_TRUE(node->setAnimation(0, "lift", false));
    node->update(0.5f);  // arm moves up 20
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(25, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(25, 30), {0, 0, 0, 255}));
    // The box joins both squares, x 20 to 50, and y 40 to 60 is the arm's new height of 50 plus
    // and minus 10.
    engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 20.f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 50.f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 40.f, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 60.f, 1e-3f);
}

TEST_F(SkeletonNodeTest, OpacityCascadesAndTintMultiplies) {
    engine::Node* root = engine::Node::create();
    engine::Node* holder = engine::Node::create();
    // Opacity and colour are set on the parent below, and these two flags pass them down to the
    // skeleton node.
    holder->setCascadeOpacityEnabled(true);
    holder->setCascadeColorEnabled(true);
    root->addChild(holder);
    SkeletonNode* node = squares();
    ASSERT_TRUE(node);
    holder->addChild(node);
    holder->setOpacity(128);
    drawFrame(*root);
    // Premultiplied red at half opacity over black.
    EXPECT_TRUE(colorNear(pixel(25, 30), {128, 0, 0, 255}));
    // Back to full opacity first, so the next check sees the tint alone.
    holder->setOpacity(255);
    holder->setColor({255, 255, 0});
    // White, so the result is the tint itself; the setup green times yellow would still be plain
    // green.
    node->getSkeleton().findSlot("front")->color = {1.f, 1.f, 1.f, 1.f};
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(45, 30), {255, 255, 0, 255}));  // white tinted yellow
    holder->setOpacity(0);
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(25, 30), {0, 0, 0, 255}));
}

TEST_F(SkeletonNodeTest, TexturedFromFilesThroughTheCache) {
    // A 4 x 4 page: left half blue, right half white; "box" covers the left half only.
    engine::Image page(4, 4);
    page.fill({255, 255, 255, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) page.setPixel(x, y, {0, 0, 255, 255});
    const std::string folder = ::testing::TempDir();
    ASSERT_TRUE(page.saveToPng(folder + "node_page.png"));
    {
        // The inner block closes both streams, which flushes them before create reads the files.
        std::ofstream atlas(folder + "node.atlas");
        // Nearest filtering keeps the colours pure. Pixel 80 falls at about 1.8 texels, where
        // linear filtering would mix in the white that starts at 2.
        atlas << "page node_page.png\nsize 4 4\nfilter nearest nearest\n\nregion box\nbounds 0 0 2 4\n";
        std::ofstream json(folder + "node.json");
        json << R"({"bones": [{"name": "root", "x": 64, "y": 64}],
                    "slots": [{"name": "s", "bone": "root", "attachment": "box"}],
                    "skins": [{"name": "default", "attachments": {"s": {"box": {"width": 40, "height": 40}}}}]})";
    }
    SkeletonNode* node = SkeletonNode::create(folder + "node.json", folder + "node.atlas");
    ASSERT_TRUE(node);
    SkeletonNode* again = SkeletonNode::create(folder + "node.json", folder + "node.atlas");
    ASSERT_TRUE(again);
    EXPECT_EQ(&node->getSkeleton().data(), &again->getSkeleton().data());  // loaded once
    engine::Node* root = engine::Node::create();
    root->addChild(node);
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(50, 64), {0, 0, 255, 255}));
    // The quad spans x 44 to 84. Had the whole page been mapped onto it, its right half would be
    // white here.
    EXPECT_TRUE(colorNear(pixel(80, 64), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(90, 64), {0, 0, 0, 255}));

    engine::Log::Capture log;
    EXPECT_EQ(SkeletonNode::create(folder + "missing.json", folder + "node.atlas"), nullptr);
    EXPECT_TRUE(log.contains("missing.json: missing or empty"));
}

}  // namespace
}  // namespace skeleton
