/*
 * Tests which points of a skeleton character count as touched, and how a touch then runs through
 * press, release and cancel. A small character is written to a temporary folder and loaded from
 * there, so expected hits can be worked out by hand from its numbers. Whole touches go through the
 * touch input and are read from the recorder's log, while single slots are asked directly with
 * slotContainsPoint and slotBoundingBox. The last test covers a missing skeleton file and the
 * delayed removal.
 */
#include "KORVO/KORVO_SkeletonNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/events/TouchInput.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "skeleton/SkeletonNode.h"

namespace {

using engine::Vec2;

// Two legs 10 wide and 40 high at x = -20 and x = 20 (a gap between them), a concave U-shaped
// bounding box, and a round bounding box of 600 vertices.
std::string characterJson() {
    // Vertices of a circle of radius 50, one every 0.6 degrees, as "x, y" pairs. The separator
    // goes before every pair but the first, which keeps the JSON array valid.
    std::string round;
    for (int i = 0; i < 600; ++i) {
        const double angle = 2.0 * M_PI * i / 600.0;
        round += (i ? ", " : "") + std::to_string(50.0 * std::cos(angle)) + ", " + std::to_string(50.0 * std::sin(angle));
    }
    // Only the legs name an attachment in their slots, so the other three shapes stay hidden until
    // showOnly picks them. The mesh has five vertices but a hull of four: the fifth, at (100,
    // 100), belongs to the last triangle and not to the outline.
    return R"({
  "bones": [ { "name": "root" }, { "name": "legL", "parent": "root", "x": -20 }, { "name": "legR", "parent": "root", "x": 20 } ],
  "slots": [
    { "name": "left", "bone": "legL", "attachment": "leg" },
    { "name": "right", "bone": "legR", "attachment": "leg" },
    { "name": "u", "bone": "root" },
    { "name": "round", "bone": "root" },
    { "name": "patch", "bone": "root" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "left": { "leg": { "width": 10, "height": 40 } },
    "right": { "leg": { "width": 10, "height": 40 } },
    "u": { "u": { "type": "boundingbox", "vertices": [-30,-30, 30,-30, 30,30, 10,30, 10,-10, -10,-10, -10,30, -30,30] } },
    "round": { "round": { "type": "boundingbox", "vertices": [)" + round + R"(] } },
    "patch": { "patch": { "type": "mesh", "path": "leg", "hull": 4,
      "vertices": [-10,-10, 10,-10, 10,10, -10,10, 100,100],
      "uvs": [0,1, 1,1, 1,0, 0,0, 1,0],
      "triangles": [0,1,2, 0,2,3, 2,4,3] } }
  } } ],
  "animations": { "idle": { } }
})";
}

class Recorder : public engine::Ref {
public:
    void pressed(engine::Ref*) { log.push_back("pressed"); }
    void released(engine::Ref*) { log.push_back("released"); }
    void cancelled(engine::Ref*) { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

class SkeletonNodeTest : public GLTestContext {
protected:
    // The GL context comes first and the files must be complete before a node loads them. Each
    // ofstream is a temporary, so it is closed, and its text written out, at the end of its own
    // statement.
    void SetUp() override {
        GLTestContext::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-character-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "character.json") << characterJson();
        // The region is 8 x 16 pixels while the legs are 10 x 40 in the skeleton. The tests reckon
        // with the skeleton's size, not the picture's.
        std::ofstream(dir_ / "character.atlas") << "page character.png\nsize 16 16\n\nregion leg\nbounds 0 0 8 16\n";
        engine::Image page(16, 16);
        page.fill({255, 255, 255, 255});
        ASSERT_TRUE(page.saveToPng((dir_ / "character.png").string()));
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }
    // The director and the skeleton cache are emptied while the GL context still exists, and the
    // folder goes last. The nodes must also be gone before recorder_, which they call, is
    // destroyed with the fixture.
    void TearDown() override {
        scene_ = nullptr;
        engine::Director::reset();
        skeleton::SkeletonNode::purgeCache();
        GLTestContext::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // Places the node at (64, 64), so on screen the legs cover x 39 to 49 and 79 to 89, both from
    // y 44 to 84. Later touch points are chosen from these ranges.
    KORVO_SkeletonNode* character(bool disableDispatcher = false) {
        KORVO_SkeletonNode* node = KORVO_SkeletonNode::create((dir_ / "character.json").string(),
                                                              (dir_ / "character.atlas").string(), disableDispatcher);
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        node->setPosition(64, 64);
        node->setSelectorPressed(&recorder_, &Recorder::pressed);
        node->setSelectorReleased(&recorder_, &Recorder::released);
        node->setSelectorCancelled(&recorder_, &Recorder::cancelled);
        scene_->addChild(node);
        return node;
    }
    const skeleton::Slot& slot(KORVO_SkeletonNode* node, const char* name) {
        return *node->getSkeleton()->findSlot(name);
    }
    // Empties all five slots before filling one, so a hit cannot come from a leg or from a shape
    // left by an earlier call.
    void showOnly(KORVO_SkeletonNode* node, const char* slotName, const char* attachment) {
        for (const char* name : {"left", "right", "u", "round", "patch"}) node->getSkeleton()->getSkeleton().setAttachment(name, "");
        node->getSkeleton()->getSkeleton().setAttachment(slotName, attachment);
    }

    std::filesystem::path dir_;
    engine::Scene* scene_ = nullptr;
    Recorder recorder_;
    engine::TouchInput input_;
};

// The bounds of both legs together run from x 39 to 89, so (64, 64) is inside them but on neither
// leg. (64, 90) is above the top edge at 84 and misses either way.
TEST_F(SkeletonNodeTest, BoundsTakeTheGapBetweenTheLegsSingleSlotsDoNot) {
    KORVO_SkeletonNode* node = character();
    ASSERT_NE(node, nullptr);
    const struct {
        Vec2 at;
        bool byBounds, bySlots;
    } cases[] = {
        {{64, 64}, true, false},   // between the legs
        {{84, 64}, true, true},    // on the right leg
        {{44, 80}, true, true},    // top of the left leg
        {{64, 90}, false, false},  // above everything
    };
    for (const auto& c : cases) {
        for (bool single : {false, true}) {
            node->setCheckSingleSlots(single);
            recorder_.log.clear();
            input_.touchDown(1, c.at);
            input_.touchUp(1, c.at);
            // A missed press logs nothing, not even its release, so an empty log means the touch
            // was not taken.
            const bool taken = !recorder_.log.empty();
            EXPECT_EQ(taken, single ? c.bySlots : c.byBounds) << c.at.x << "," << c.at.y << (single ? " slots" : " bounds");
        }
    }
}

TEST_F(SkeletonNodeTest, OutlinesAreTestedByWindingNotByTheirBox) {
    KORVO_SkeletonNode* node = character();
    ASSERT_NE(node, nullptr);
    showOnly(node, "u", "u");
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {{{0, 10}, false}, {{20, 10}, true}, {{0, -20}, true}, {{-20, 25}, true}, {{40, 0}, false},
                 {{std::numeric_limits<float>::quiet_NaN(), 0}, false}, {{std::numeric_limits<float>::infinity(), 0}, false}};
    // Points are in the skeleton's own coordinates, not the screen's. (0, 10) is in the notch
    // between the arms: inside the shape's box but outside its outline. A coordinate that is not
    // finite must simply be a miss.
    for (const auto& c : cases) EXPECT_EQ(node->slotContainsPoint(slot(node, "u"), c.p), c.inside) << c.p.x << "," << c.p.y;

    // 600 vertices: more than the buffer first holds, and still exact.
    showOnly(node, "round", "round");
    EXPECT_TRUE(node->slotContainsPoint(slot(node, "round"), {0, 0}));
    EXPECT_TRUE(node->slotContainsPoint(slot(node, "round"), {0, 49}));
    // (36, 36) is about 50.9 from the centre, just outside the circle, yet well inside its 100 x
    // 100 box.
    EXPECT_FALSE(node->slotContainsPoint(slot(node, "round"), {36, 36}));
    EXPECT_FALSE(node->slotContainsPoint(slot(node, "left"), {0, 0})) << "a slot showing nothing";

    // A mesh's outline is its hull: the vertex beyond it (at 100, 100) does not widen it.
    showOnly(node, "patch", "patch");
    EXPECT_TRUE(node->slotContainsPoint(slot(node, "patch"), {5, 5}));
    // (50, 50) is on the edge from (10, 10) to (100, 100) of the mesh's last triangle, but outside
    // the 20 x 20 hull.
    EXPECT_FALSE(node->slotContainsPoint(slot(node, "patch"), {50, 50}));
}

TEST_F(SkeletonNodeTest, SlotBoxesScaleWithTheNodeAndSitAtItsPosition) {
    KORVO_SkeletonNode* node = character();
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 50);
    node->setScale(2.f);
    const engine::Rect box = node->slotBoundingBox(slot(node, "right"));
    // The right leg spans x 15 to 25 and y -20 to 20 around its bone. Doubled, that is 30 to 50
    // and -40 to 40; moved by (100, 50), the corner is at (130, 10) and the size 20 x 80.
    EXPECT_FLOAT_EQ(box.origin.x, 130.f);
    EXPECT_FLOAT_EQ(box.origin.y, 10.f);
    EXPECT_FLOAT_EQ(box.size.width, 20.f);
    EXPECT_FLOAT_EQ(box.size.height, 80.f);
    showOnly(node, "u", "u");
    // A slot with nothing shown gives a box of zero width.
    EXPECT_EQ(node->slotBoundingBox(slot(node, "left")).size.width, 0.f);
}

TEST_F(SkeletonNodeTest, TouchFlowAndItsRefusals) {
    KORVO_SkeletonNode* node = character();
    ASSERT_NE(node, nullptr);
    input_.touchDown(1, {84, 64});
    input_.touchDown(2, {44, 64});  // a second finger is refused
    input_.touchUp(2, {44, 64});
    input_.touchMove(1, {120, 120});
    input_.touchUp(1, {120, 120});  // lifted outside: no release
    EXPECT_EQ(recorder_.log, std::vector<std::string>{"pressed"});

    recorder_.log.clear();
    // With this set, a release counts wherever the finger is lifted, so the same lift at (120,
    // 120) that was dropped above is now logged.
    node->setDisableCheckTouchInside(true);
    input_.touchDown(1, {84, 64});
    input_.touchUp(1, {120, 120});
    input_.touchDown(1, {84, 64});
    input_.touchCancel(1, {84, 64});
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"pressed", "released", "pressed", "cancelled"}));
    // A cancel must clear the tracked touch as well, or the character would go on refusing new
    // fingers.
    EXPECT_EQ(node->getCurrTouchId(), -1);
    EXPECT_EQ(node->getLastTouch(), nullptr);

    recorder_.log.clear();
    node->setVisible(false);
    input_.touchDown(1, {84, 64});
    input_.touchUp(1, {84, 64});
    // Shown again before it is disabled, so the second refusal is due to the disabled state alone.
    node->setVisible(true);
    node->setEnabled(false);
    input_.touchDown(1, {84, 64});
    input_.touchUp(1, {84, 64});
    EXPECT_TRUE(recorder_.log.empty());

    node->setScale(0.f);  // a collapsed character is hit nowhere
    node->setEnabled(true);
    // Pressed right at the node's position, the one point a character of zero size could still
    // claim. The relaxed check set earlier applies to the release and does not let this press in.
    input_.touchDown(1, {64, 64});
    input_.touchUp(1, {64, 64});
    EXPECT_TRUE(recorder_.log.empty());
}

TEST_F(SkeletonNodeTest, CharactersLetTouchesThroughAndCanStayDeaf) {
    KORVO_SkeletonNode* deaf = character(true);
    ASSERT_NE(deaf, nullptr);
    // The point is on the right leg, where a listening character would log a press.
    input_.touchDown(1, {84, 64});
    input_.touchUp(1, {84, 64});
    EXPECT_TRUE(recorder_.log.empty());
    EXPECT_FALSE(deaf->getNotPassThrough());
}

TEST_F(SkeletonNodeTest, BadFilesMakeNoNodeAndDelayedRemovalTakesOneSecond) {
    {
        // The failed load is expected, so its log output is captured for the length of this block.
        engine::Log::Capture quiet;
        EXPECT_EQ(KORVO_SkeletonNode::create((dir_ / "missing.json").string(), (dir_ / "character.atlas").string()),
                  nullptr);
    }
    KORVO_SkeletonNode* node = character();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    node->removeSkeletonFromParentWithDelay();
    // Each step is a sixtieth of a second. The node must still be there after 59 steps and gone
    // after 61; step 60 is not checked, as a sum of float fractions may fall just short of one
    // second.
    for (int i = 0; i < 59; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
