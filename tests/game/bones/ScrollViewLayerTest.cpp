/*
 * Checks the scrolling tray of bone thumbnails: how it sizes and stacks them, which bones it
 * shows, and how it tells a scroll from a bone being pulled out sideways. A test calls makeTray
 * first, since that sets rect_ and character_, which the helpers and checks rely on. It then sends
 * touches through input_ and reads the tray's state after each step: the tracked touch, the
 * current object, the exit flag and the content offset. Both ids read -1 when there is none.
 */
#include "game/bones/ScrollViewLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/bones/BonesStage.h"
#include "game/bones/CharacterNode.h"
#include "game/bones/modelPackConfig.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Objects 1 to `bones` use bone1.png and so on, and SetUp draws eight of these. `extra` goes
// inside the same category, so boneTable(0, extra) gives a tray of the extra objects alone.
std::string boneTable(int bones, const std::string& extra = "") {
    std::string text = "<configuration id=\"1\"><pack id=\"10\"><character id=\"1\"><category id=\"1\" onlyone=\"0\">";
    for (int n = 1; n <= bones; ++n)
        text += "<object id=\"" + std::to_string(n) + "\" file1=\"bone" + std::to_string(n) + ".png\"/>";
    return text + extra + "</category></character></pack></configuration>";
}

class ScrollViewLayerTest : public BonesStage {
protected:
    void SetUp() override {
        BonesStage::SetUp();
        sound(ScrollViewLayer::SCROLL_SOUND);
        for (int n = 1; n <= 8; ++n) picture("bone" + std::to_string(n) + ".png", 40, 100, {220, 200, 170, 255});
        picture("wide.png", 600, 60, {220, 200, 170, 255});
        picture("tall.png", 60, 600, {220, 200, 170, 255});
        picture("far.png", 40, 100, {120, 100, 70, 255});
    }
    // The tray as the bones page makes it, on a window of `window` points.
    ScrollViewLayer* makeTray(const std::string& table, Size window = {1024.f, 768.f}) {
        // The window's size comes first because the character's positions and the tray's rectangle
        // are worked out from it.
        engine::Director::getInstance()->setWinSize(window);
        writeFile(modelPackConfig::FILE_NAME, table);
        config_.loadCharacter(10, 1, 1);
        character_ = CharacterNode::create(&config_);
        // The defaults are placed before the tray is made, because a bone with an owner gets a
        // thumbnail only when that owner is on the skeleton.
        character_->loadDefaultObject();
        // At 1024 points the tray starts at x = 885.76 and is 148.48 wide, so it runs 1 % past the
        // right edge and its middle lies at x = 960.
        rect_ = Rect{0.865f * window.width, 0.f, 0.145f * window.width, window.height};
        ScrollViewLayer* tray = ScrollViewLayer::create(&config_, rect_, character_);
        EXPECT_NE(tray, nullptr);
        tray->setPosition(rect_.origin);
        scene_->addChild(tray);
        return tray;
    }
    // Uses the rectangle the tray was made with, so the point stays where it is when a test moves
    // the tray.
    Vec2 trayPoint(float y) const { return {rect_.getMidX(), y}; }
    // The world centre of a thumbnail.
    static Vec2 centreOf(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // Sends moves alone, spaced evenly from `from`; the caller puts the finger down and lifts it.
    // A following drag has to start where the last one ended, or the finger jumps.
    void drag(int64_t finger, Vec2 from, Vec2 by, int steps) {
        for (int i = 1; i <= steps; ++i) input_.touchMove(finger, from + by * (static_cast<float>(i) / steps));
    }
    // A world point of the tray between thumbnails n and n + 1 (in content order).
    Vec2 gapAfter(ScrollViewLayer* tray, size_t n) const {
        // Holds for trays without back parts: a back part follows its front in the list at the
        // same place, which leaves no gap between the two.
        const Rect below = tray->getImages()[n]->getBoundingBox(), above = tray->getImages()[n + 1]->getBoundingBox();
        return tray->getContainer()->convertToWorldSpace(
            {rect_.size.width / 2.f, (below.getMaxY() + above.getMinY()) / 2.f});
    }
    int pongs() const {
        const std::vector<std::string> played = sounds();
        return static_cast<int>(std::count(played.begin(), played.end(), "pong.mp3"));
    }

    modelPackConfig config_;
    CharacterNode* character_ = nullptr;
    Rect rect_;
};

TEST_F(ScrollViewLayerTest, AnglesAreStrictAndTheZeroVectorIsNeither) {
    // checkAngleH is true for steep vectors, from 61 to 119 degrees up or down, and checkAngleV
    // for flat ones, up to 29 degrees off the x axis. Between them neither holds; the rows on
    // either side of 30 and 60 degrees pin the limits.
    const struct {
        double degrees;
        bool horizontalExit, verticalExit;
    } cases[] = {{0, false, true},   {29, false, true},  {31, false, false},  {59, false, false},  {61, true, false},
                 {90, true, false},  {119, true, false}, {121, false, false}, {149, false, false}, {151, false, true},
                 {180, false, true}, {-29, false, true}, {-61, true, false},  {-151, false, true}, {-90, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double radians = c.degrees * M_PI / 180.0;
        const Vec2 v{static_cast<float>(10.0 * std::cos(radians)), static_cast<float>(10.0 * std::sin(radians))};
        EXPECT_EQ(ScrollViewLayer::checkAngleH(v), c.horizontalExit);
        EXPECT_EQ(ScrollViewLayer::checkAngleV(v), c.verticalExit);
    }
    EXPECT_FALSE(ScrollViewLayer::checkAngleH({0.f, 0.f}));
    EXPECT_FALSE(ScrollViewLayer::checkAngleV({0.f, 0.f}));
}

TEST_F(ScrollViewLayerTest, ThumbnailsFitTheTrayByTheWindowsShape) {
    const std::string extra = R"(<object id="20" file1="wide.png"/><object id="21" file1="tall.png"/>)";
    // The share follows width over height: 1.33 and 1.6 give 0.68, 1.69 to 1.919 give 0.70, and
    // from 1.92 it is 0.68 again.
    const struct {
        Size window;
        float widthShare;
    } cases[] = {{{1024.f, 768.f}, 0.68f},  {{1280.f, 800.f}, 0.68f},  {{1690.f, 1000.f}, 0.70f},
                 {{1920.f, 1080.f}, 0.70f}, {{1919.f, 1000.f}, 0.70f}, {{1920.f, 1000.f}, 0.68f},
                 {{2160.f, 1080.f}, 0.68f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + " x " + std::to_string(c.window.height));
        ScrollViewLayer* tray = makeTray(boneTable(0, extra), c.window);
        ASSERT_EQ(tray->getImages().size(), 2u);
        // Each picture runs into one limit, the wide one the tray's width share and the tall one a
        // fifth of its height. At 1024 x 768 the wide one is 100.97 by 10.10 with its bottom at
        // 76.8, so the tall one starts at 76.8 + 10.1 + 38.4 = 125.3.
        const Rect wide = tray->getImages()[0]->getBoundingBox(), tall = tray->getImages()[1]->getBoundingBox();
        EXPECT_NEAR(wide.size.width, rect_.size.width * c.widthShare, 0.01f);
        EXPECT_NEAR(tall.size.height, rect_.size.height / 5.f, 0.01f);
        EXPECT_NEAR(wide.getMidX(), rect_.size.width / 2.f, 0.01f);
        EXPECT_NEAR(wide.getMinY(), 0.1f * c.window.height, 0.01f) << "the first thumbnail sits at the bottom";
        EXPECT_NEAR(tall.getMinY(), wide.getMaxY() + 0.05f * c.window.height, 0.01f);
        // SetUp does not run between the rows, so the tray is taken out before the next one is
        // added.
        tray->removeFromParent();
    }
}

// A front part has z-order 10 and its back part 9 or 11, depending on whether the back's level is
// below the front's (0 under 2) or above it (3 over 2). The body is on the skeleton and gets no
// thumbnail.
TEST_F(ScrollViewLayerTest, OwnedBonesNeedTheirOwnerAndBackPartsStackByLayer) {
    const std::string extra =
        R"(<object id="20" file1="bone1.png" idowner="7"/><object id="21" file1="bone2.png" idowner="1"/>
           <object id="22" file1="bone3.png" file2="far.png" level1="2" level2="0"/>
           <object id="23" file1="bone4.png" file2="far.png" level1="2" level2="3"/>
           <object id="24" file1="missing.png" file2="far.png"/>)";
    const std::string table = R"(<configuration id="1"><pack id="10"><character id="1"><category id="1" onlyone="0">)" +
                              extra + R"(</category><category id="2" type="body"><object id="1" file1="bone8.png"/>
                              </category></character></pack></configuration>)";
    ScrollViewLayer* tray = makeTray(table);
    std::vector<std::string> shown;
    for (KORVO_TouchObject* image : tray->getImages())
        shown.push_back(std::to_string(image->getIdObject()) + ":" + std::to_string(image->getLocalZOrder()));
    // 20 hangs on 7, which is not on the skeleton; 21 on 1, the body; 24 has no front picture.
    EXPECT_EQ(shown, (std::vector<std::string>{"21:10", "22:10", "22:9", "23:10", "23:11"}));
    // Both parts share place and scale, so they lie over each other as one bone.
    EXPECT_EQ(tray->getImages()[2]->getPosition(), tray->getImages()[1]->getPosition());
    EXPECT_EQ(tray->getImages()[2]->getScale(), tray->getImages()[1]->getScale());
}

TEST_F(ScrollViewLayerTest, ASidewaysStepFromAThumbnailTakesItOutAndAGapGivesNone) {
    ScrollViewLayer* tray = makeTray(boneTable(3));
    const Vec2 second = centreOf(tray->getImages()[1]);
    // The current object is the bone's id, 2, not its index 1 in the list.
    input_.touchDown(1, second);
    EXPECT_EQ(tray->getCurrentObject(), 2);
    // 0.25 % of 1024 is 2.56 points: a shorter step along x does not leave.
    input_.touchMove(1, second + Vec2{-2.f, 0.f});
    EXPECT_FALSE(tray->getTouchExit());
    // Six points pass the limit of 2.56 and the step is almost flat, so it counts as an exit. The
    // flag then lasts until the finger is lifted.
    input_.touchMove(1, second + Vec2{-6.f, 0.5f});
    EXPECT_TRUE(tray->getTouchExit());
    EXPECT_EQ(tray->getCurrentObject(), 2);
    const Vec2 offset = tray->getContentOffset();
    input_.touchMove(1, second + Vec2{-6.f, 80.f});
    EXPECT_EQ(tray->getContentOffset(), offset) << "no scrolling after the exit";
    input_.touchUp(1, second + Vec2{-6.f, 80.f});
    EXPECT_FALSE(tray->getTouchExit());
    EXPECT_EQ(tray->getCurrentObject(), -1);

    // A touch in a gap is tracked, so it can still scroll, but it names no bone.
    const Vec2 gap = gapAfter(tray, 0);
    input_.touchDown(2, gap);
    EXPECT_NE(tray->getTrackedTouchId(), -1);
    EXPECT_EQ(tray->getCurrentObject(), -1);
    input_.touchUp(2, gap);
}

TEST_F(ScrollViewLayerTest, RefusedTouchesLeaveNoState) {
    ScrollViewLayer* tray = makeTray(boneTable(8));
    input_.touchDown(1, {100.f, 300.f});  // outside the tray
    EXPECT_FALSE(tray->isDragging());
    EXPECT_EQ(tray->getTrackedTouchId(), -1);
    input_.touchMove(1, {100.f, 400.f});
    input_.touchUp(1, {100.f, 400.f});

    const Vec2 first = centreOf(tray->getImages()[5]), gap = gapAfter(tray, 4);
    input_.touchDown(2, gap);
    input_.touchMove(2, gap + Vec2{0.f, -10.f});
    // The tracked id is kept and compared with itself, so the test does not depend on how finger
    // numbers map to touch ids.
    const int tracked = tray->getTrackedTouchId();
    EXPECT_NE(tracked, -1);
    input_.touchDown(3, first);  // a second finger, on a thumbnail
    EXPECT_EQ(tray->getTrackedTouchId(), tracked);
    EXPECT_EQ(tray->getCurrentObject(), -1);
    // Twenty points sideways would be an exit for the tracked finger; from the second one it must
    // change nothing.
    input_.touchMove(3, first + Vec2{-20.f, 0.f});
    EXPECT_FALSE(tray->getTouchExit());
    input_.touchUp(3, first);
    input_.touchUp(2, gap + Vec2{0.f, -10.f});
    // Worked out after the drag, since scrolling moves the thumbnails.
    const Vec2 otherGap = gapAfter(tray, 5);
    input_.touchDown(4, otherGap);  // a gap: the second finger's thumbnail is not remembered
    EXPECT_EQ(tray->getCurrentObject(), -1);
    input_.touchUp(4, otherGap);

    // Off the screen (the celebration sends it to x = W), the tray takes nothing inside its old place.
    tray->setPositionX(1024.f);
    input_.touchDown(5, trayPoint(400.f));
    EXPECT_FALSE(tray->isDragging());
    EXPECT_EQ(tray->getTrackedTouchId(), -1);
    input_.touchUp(5, trayPoint(400.f));
}

TEST_F(ScrollViewLayerTest, ScrollingBackAndForthPongsOncePerDistance) {
    // Eight bones of 100 points with gaps of 38.4, starting at 76.8, reach up to 1145.6, well past
    // the 768 points in view, so the tray can scroll.
    ScrollViewLayer* tray = makeTray(boneTable(8));
    EXPECT_EQ(tray->getPongDistance(), 202);  // 768 / 3.8
    ASSERT_TRUE(tray->isScrollable());
    EXPECT_EQ(pongs(), 0) << "opening the tray is no scroll";
    const Vec2 start = trayPoint(300.f);
    input_.touchDown(1, start);
    drag(1, start, {0.f, 120.f}, 12);
    EXPECT_EQ(pongs(), 0);
    // The distance adds up whichever way the finger goes: 120 up and 90 down make 210, past 202,
    // though the finger ends just 30 from its start.
    drag(1, start + Vec2{0.f, 120.f}, {0.f, -90.f}, 9);  // 210 in all
    EXPECT_EQ(pongs(), 1);
    // Another 90 stays below 202 because the count began anew; carried on from 210, it would
    // already be past the limit.
    drag(1, start + Vec2{0.f, 30.f}, {0.f, 90.f}, 9);
    EXPECT_EQ(pongs(), 1) << "the count starts again after each sound";
    input_.touchCancel(1, start);
    EXPECT_FALSE(tray->isMoving());
    EXPECT_EQ(tray->getTrackedTouchId(), -1);
}

TEST_F(ScrollViewLayerTest, AVerticalMoveUnpressesTheThumbnailItStartedOn) {
    ScrollViewLayer* tray = makeTray(boneTable(8));
    KORVO_TouchObject* first = tray->getImages()[5];  // in view
    const Vec2 at = centreOf(first);
    input_.touchDown(1, at);
    EXPECT_TRUE(first->getIsPressed());
    // The distance is measured from where the finger went down: 40 is within the limit of 50, and
    // the 20 that follow bring it to 60.
    drag(1, at, {0.f, 40.f}, 4);
    EXPECT_TRUE(first->getIsPressed());
    drag(1, at + Vec2{0.f, 40.f}, {0.f, 20.f}, 2);  // beyond half its height (50)
    EXPECT_FALSE(first->getIsPressed());
    input_.touchUp(1, at + Vec2{0.f, 60.f});
    EXPECT_EQ(tray->getCurrentButton(), nullptr);
}

}  // namespace
