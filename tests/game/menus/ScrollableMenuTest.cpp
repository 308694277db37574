/*
 * Checks a vertical menu that is dragged inside a clipping rectangle, by feeding it touches and
 * reading back its position, its selected items and its drawn pixels. The touch tests build a menu
 * of three items on a stage, play finger steps through the touch input, and compare the names that
 * the item callbacks collected with the expected ones. Touches take effect at once, while the
 * spring-back needs frames of the main loop, so tests of it step the clock after the finger is
 * lifted. The drawing tests use no touches: they render one red item and probe pixels on both
 * sides of the rectangle's edges.
 */
#include "game/menus/ScrollableMenu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/events/TouchStage.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Finger steps: d = down, m = move, u = up, c = cancel, each at a point.
struct Step {
    char what;
    Vec2 at;
};

// A 200x300 window (tap square 6 points). Three 40x40 items a, b, c stacked by alignVertically:
// c at menu y 0, b at 44, a at 88 (one step 44, Size 40x132). The menu rests at (100, 100), so the
// items' centres are at world y 100 (c), 144 (b) and 188 (a). ScissorRect spans x 70..130 and
// y 80..180: a's top is clipped. The spring-back upper limit is 80 + 44 = 124. A listener below
// everything records the touches the menu leaves alone.
class ScrollableMenuTest : public TouchStage {
protected:
    void SetUp() override {
        setUpStage({200.f, 300.f});
        build(true, 1.f, {100.f, 100.f}, {70.f, 80.f, 60.f, 100.f});
    }

    // Replaces the menu, so a test can change its settings after SetUp() has already built one;
    // the old menu leaves the scene first, or both would receive the touches. The names in
    // activated_ are kept.
    void build(bool scrollable, float scale, Vec2 start, Rect scissor) {
        if (menu_) menu_->removeFromParent();
        menu_ = ScrollableMenu::create(item("a"), item("b"), item("c"), nullptr);
        ASSERT_NE(menu_, nullptr);
        menu_->alignVertically();
        menu_->setScrollable(scrollable);
        menu_->setScale(scale);
        menu_->setStartPosition(start.x, start.y);
        menu_->setScissorRect(scissor);
        scene_->addChild(menu_);
    }
    // The callback holds its own copy of the name, because it runs long after this function has
    // returned.
    MenuItem* item(const std::string& name) {
        MenuItem* it = MenuItem::create([this, name](Ref*) { activated_.push_back(name); });
        it->setContentSize({40.f, 40.f});
        it->setName(name);
        return it;
    }
    MenuItem* itemNamed(const std::string& name) const { return static_cast<MenuItem*>(menu_->getChildByName(name)); }
    // Steps take effect at once and no frame runs between them. A finger not lifted at the end of
    // the list is still down at the next call, so a gesture can be split over several calls with
    // checks in between.
    void play(const std::vector<Step>& steps, int64_t finger = 1) {
        for (const Step& s : steps) {
            switch (s.what) {
                case 'd':
                    input_.touchDown(finger, s.at);
                    break;
                case 'm':
                    input_.touchMove(finger, s.at);
                    break;
                case 'u':
                    input_.touchUp(finger, s.at);
                    break;
                case 'c':
                    input_.touchCancel(finger, s.at);
                    break;
            }
        }
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    // The cast drops a fraction of a frame; the two extra frames make up for it and leave one to
    // spare. A duration of 0.2 s, for example, would give about 12 + 2 = 14 frames.
    static int springBackFrames() { return static_cast<int>(ScrollableMenu::SPRING_BACK_DURATION / kFrame) + 2; }
    float y() const { return menu_->getPositionY(); }

    ScrollableMenu* menu_ = nullptr;
    std::vector<std::string> activated_;
};

TEST_F(ScrollableMenuTest, AlignmentStacksFromTheLastItemAndScalingScalesSizeAndStep) {
    EXPECT_TRUE(menu_->isVertical());
    EXPECT_EQ(itemNamed("c")->getPosition(), (Vec2{0.f, 0.f}));
    EXPECT_EQ(itemNamed("b")->getPosition(), (Vec2{0.f, 44.f}));
    EXPECT_FLOAT_EQ(itemNamed("a")->getPositionY(), 88.f);
    EXPECT_FLOAT_EQ(menu_->getSize().width, 40.f);
    EXPECT_FLOAT_EQ(menu_->getSize().height, 132.f);
    EXPECT_FLOAT_EQ(menu_->getTapMargin(), 6.f);

    // At half scale the reported size and step shrink too: 132 becomes 66, 40 becomes 20 and 44
    // becomes 22. The start position is not scaled.
    build(true, 0.5f, {100.f, 100.f}, {70.f, 80.f, 60.f, 100.f});
    EXPECT_FLOAT_EQ(menu_->getSize().height, 66.f);
    EXPECT_FLOAT_EQ(menu_->getSize().width, 20.f);
    EXPECT_FLOAT_EQ(menu_->getItemStep(), 22.f);
    EXPECT_FLOAT_EQ(menu_->getScale(), 0.5f);
    EXPECT_EQ(menu_->getPosition(), (Vec2{100.f, 100.f}));
}

struct TouchCase {
    const char* name;
    bool scrollable;
    std::vector<Step> steps;
    std::vector<std::string> activated;
    // Touches that began at the listener below the menu: 0 means the menu took the touch, even if
    // no item was hit.
    int reachedBelow;
    float endY;  // right after the steps
    // Stays false once the finger has left the tap square, even if it comes back. It is true as
    // well for a touch the menu never took.
    bool isTap;
};
// GoogleTest calls this to show the parameter of a failed case; without it the struct would be
// printed as raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollableMenuTouchTest : public ScrollableMenuTest, public testing::WithParamInterface<TouchCase> {};

// The menu is built anew because scrollable differs between cases. No frame runs before the
// checks, so y is where the drag left it, and the state must be Waiting again however the touch
// ended.
TEST_P(ScrollableMenuTouchTest, FollowsTheTouchRules) {
    const TouchCase& c = GetParam();
    build(c.scrollable, 1.f, {100.f, 100.f}, {70.f, 80.f, 60.f, 100.f});
    play(c.steps);
    EXPECT_EQ(activated_, c.activated);
    EXPECT_EQ(belowBegan_, c.reachedBelow);
    EXPECT_FLOAT_EQ(y(), c.endY);
    EXPECT_FLOAT_EQ(menu_->getPositionX(), 100.f);
    EXPECT_EQ(menu_->getIsTap(), c.isTap);
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
}

// Item a covers world y 168..208 but is cut at 180, so a touch at 190 or 185 is on the item and
// still goes below. The items span x 80..120, so x 75 is inside ScissorRect but beside them. Moves
// to 106 and 94 are exactly 6 points from 100 and still count as a tap. A drag from 100 to 115
// puts the column at 100 + 15 = 115; going back to 103, only 3 from the start, no longer moves it,
// so it stays at 115.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScrollableMenuTouchTest,
    testing::Values(
        TouchCase{"tap on an item", true, {{'d', {100, 100}}, {'u', {100, 100}}}, {"c"}, 0, 100.f, true},
        TouchCase{"tap on the clipped part of an item goes below",
                  true,
                  {{'d', {100, 190}}, {'u', {100, 190}}},
                  {},
                  1,
                  100.f,
                  true},
        TouchCase{"touch left of ScissorRect", true, {{'d', {65, 100}}, {'u', {65, 100}}}, {}, 1, 100.f, true},
        TouchCase{"edges of ScissorRect are inside", true, {{'d', {70, 80}}, {'u', {70, 80}}}, {}, 0, 100.f, true},
        TouchCase{"touch inside ScissorRect on no item is taken",
                  true,
                  {{'d', {75, 170}}, {'u', {75, 170}}},
                  {},
                  0,
                  100.f,
                  true},
        TouchCase{"wobble inside the tap square, bounds included",
                  true,
                  {{'d', {100, 100}}, {'m', {106, 94}}, {'m', {94, 106}}, {'u', {94, 106}}},
                  {"c"},
                  0,
                  100.f,
                  true},
        TouchCase{"a drag moves the column up and down with the finger only",
                  true,
                  {{'d', {100, 100}}, {'m', {130, 110}}, {'m', {110, 115}}, {'u', {110, 115}}},
                  {"c"},
                  0,
                  115.f,
                  false},
        TouchCase{"back inside the tap square the column stays where it is",
                  true,
                  {{'d', {100, 100}}, {'m', {100, 115}}, {'m', {100, 103}}, {'u', {100, 103}}},
                  {"c"},
                  0,
                  115.f,
                  false},
        TouchCase{"lifted after a drag, the held item is activated",
                  true,
                  {{'d', {100, 100}}, {'m', {100, 115}}, {'u', {100, 115}}},
                  {"c"},
                  0,
                  115.f,
                  false},
        TouchCase{"a cancelled touch only unselects", true, {{'d', {100, 100}}, {'c', {100, 100}}}, {}, 0, 100.f, true},
        TouchCase{"a fixed menu never moves but presses its items",
                  false,
                  {{'d', {100, 144}}, {'m', {100, 170}}, {'u', {100, 170}}},
                  {"b"},
                  0,
                  100.f,
                  false},
        TouchCase{"a fixed menu lets touches outside ScissorRect through",
                  false,
                  {{'d', {100, 185}}, {'u', {100, 185}}},
                  {},
                  1,
                  100.f,
                  true}),
    [](const testing::TestParamInfo<TouchCase>& param) {
        // GoogleTest allows only letters, digits and underscores here, so "tap on an item" becomes
        // "tap_on_an_item". Names must still differ after that. The cast is needed because isalnum
        // is undefined for negative char values.
        std::string name;
        for (const char* p = param.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(ScrollableMenuTest, HeldItemStaysSelectedWhileTheColumnMoves) {
    play({{'d', {100, 100}}, {'m', {100, 130}}});
    EXPECT_TRUE(itemNamed("c")->isSelected());
    EXPECT_FALSE(itemNamed("b")->isSelected()) << "the item now under the finger is not selected";
    // Both starts keep their values from the touch down while the finger moves: the column is at
    // 100 + (130 - 100) = 130 by now.
    EXPECT_EQ(menu_->getTouchStart(), (Vec2{100.f, 100.f}));
    EXPECT_EQ(menu_->getNodeStart(), (Vec2{100.f, 100.f}));
    play({{'c', {100, 130}}});
    EXPECT_FALSE(itemNamed("c")->isSelected());
}

TEST_F(ScrollableMenuTest, ReleasedOutOfRangeTheColumnSpringsBack) {
    struct Case {
        const char* name;
        float startY, bottom;   // the rest position and ScissorRect's bottom edge
        float dragTo;           // where the finger goes from y 100
        float restY;            // where the column comes to rest
        bool toStart, toLimit;  // which moves run
    };
    // The upper limit is ScissorRect's bottom plus one step: 80 + 44 = 124 in the first three
    // cases, 60 + 44 = 104 in the last. There the column is released at 130 - 10 = 120, which is
    // below its start of 130 and above 104, so both moves run and the one to the limit decides
    // where it rests.
    const Case cases[] = {
        {"below the start", 100.f, 80.f, 70.f, 100.f, true, false},
        {"above the upper limit", 100.f, 80.f, 140.f, 124.f, false, true},
        {"in between it stays", 100.f, 80.f, 110.f, 110.f, false, false},
        // Start above the limit: released between them, both moves run, the later one last.
        {"below the start and above the limit", 130.f, 60.f, 90.f, 104.f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(true, 1.f, {100.f, c.startY}, {70.f, c.bottom, 60.f, 100.f});
        const Vec2 from{100.f, c.startY - 5.f};  // just on item c, a little off its centre
        // Only the difference dragTo - 100 counts: the finger starts 5 below the start position
        // and the column moves by that difference. In the first case the finger goes from 95 to 65
        // and the column from 100 to 70.
        play({{'d', from}, {'m', {100.f, from.y + (c.dragTo - 100.f)}}, {'u', {100.f, from.y + (c.dragTo - 100.f)}}});
        // Looked up before any frame runs, while the moves are still pending.
        EXPECT_EQ(menu_->getActionByTag(ScrollableMenu::SPRING_BACK_TO_START_TAG) != nullptr, c.toStart);
        EXPECT_EQ(menu_->getActionByTag(ScrollableMenu::SPRING_BACK_TO_LIMIT_TAG) != nullptr, c.toLimit);
        frames(springBackFrames());
        EXPECT_FLOAT_EQ(y(), c.restY);
        EXPECT_FLOAT_EQ(menu_->getPositionX(), 100.f);
        activated_.clear();
    }
}

TEST_F(ScrollableMenuTest, ASecondFingerIsTakenAndIgnored) {
    play({{'d', {100, 100}}}, 1);
    play({{'d', {100, 144}}, {'m', {100, 170}}}, 2);
    EXPECT_FLOAT_EQ(y(), 100.f) << "the second finger does not drag";
    EXPECT_EQ(menu_->getTouchStart(), (Vec2{100.f, 100.f}));
    play({{'u', {100, 170}}}, 2);
    EXPECT_TRUE(activated_.empty()) << "lifting the second finger activates nothing";
    EXPECT_EQ(belowBegan_, 0);
    // The first finger's gesture has survived the second one: it still drags from its own start,
    // 100 to 110, and activates the item it held.
    play({{'m', {100, 110}}, {'u', {100, 110}}}, 1);
    EXPECT_EQ(activated_, (std::vector<std::string>{"c"}));
    EXPECT_FLOAT_EQ(y(), 110.f);
}

TEST_F(ScrollableMenuTest, AFingerDuringASpringBackStopsIt) {
    play({{'d', {100, 100}}, {'m', {100, 60}}, {'u', {100, 60}}});
    frames(3);
    const float caught = y();
    // Makes sure the column is still on its way back from 60; had it already arrived, the rest of
    // the test would prove nothing.
    ASSERT_LT(caught, 100.f);
    play({{'d', {100, 100}}}, 2);
    EXPECT_EQ(menu_->getNumberOfRunningActions(), 0u);
    // Long enough for a whole spring-back, so an unchanged y shows that the move was ended and not
    // just delayed.
    frames(springBackFrames());
    EXPECT_FLOAT_EQ(y(), caught);
    EXPECT_EQ(menu_->getNodeStart().y, caught);
    play({{'u', {100, 100}}}, 2);
    frames(springBackFrames());
    EXPECT_FLOAT_EQ(y(), 100.f) << "released again, it springs back from where the finger left it";
}

// Drawing: a red column over the whole window shows only inside ScissorRect.
class ScrollableMenuDrawTest : public GLTestContext {
protected:
    // The picture is as large as the window, so black pixels outside the rectangle can come only
    // from clipping.
    ScrollableMenu* redColumn(Rect scissor) {
        Sprite* picture = Sprite::createWithTexture(solidTexture({255, 0, 0, 255}, kWidth, kHeight));
        MenuItem* item = MenuItemSprite::create(picture, nullptr);
        ScrollableMenu* menu = ScrollableMenu::create(item, nullptr);
        menu->alignVertically();
        menu->setStartPosition(0.f, 0.f);
        // Set after alignVertically(), which places the items itself and would overwrite it. The
        // item is placed by its centre, so (64, 64) makes the picture cover 0..128 both ways.
        item->setPosition(64.f, 64.f);
        menu->setScissorRect(scissor);
        return menu;
    }
};

TEST_F(ScrollableMenuDrawTest, NothingDrawsOutsideScissorRect) {
    constexpr Color4B RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};
    Node* root = Node::create();
    // The rectangle covers x 32..80 and y 40..64. The red probes sit just inside two opposite
    // corners, and the first four black ones lie 2 pixels beyond the left, right, bottom and top
    // edges.
    root->addChild(redColumn({32.f, 40.f, 48.f, 24.f}));
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(33, 41), RED));
    EXPECT_TRUE(colorNear(pixel(78, 62), RED));
    for (auto [x, y] : {std::pair{30, 50}, {82, 50}, {50, 38}, {50, 66}, {2, 2}, {125, 125}})
        EXPECT_TRUE(colorNear(pixel(x, y), BLACK)) << x << ", " << y;
}

TEST_F(ScrollableMenuDrawTest, ScissorRectStaysInWorldPointsInALetterboxedWindow) {
    constexpr Color4B RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};
    // A 32x64 world on 128x128 pixels: two pixels a point, bars 32 pixels wide left and right.
    renderer().setScreenTarget(kWidth, kHeight, {32.f, 64.f});
    // The director gets the same world size as the renderer's target, so both work with 32x64
    // points.
    Director::getInstance()->setWinSize({32.f, 64.f});
    Node* root = Node::create();
    // With two pixels a point and a bar of 32, x runs from 32 + 8 * 2 = 48 to 80 and y from 16 * 2
    // = 32 to 64. Taken as pixels, the rectangle would lie at x 8..24, inside the left bar, and
    // the red probes would fail.
    root->addChild(redColumn({8.f, 16.f, 16.f, 16.f}));  // pixels x 48..80, y 32..64
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(50, 34), RED));
    EXPECT_TRUE(colorNear(pixel(78, 62), RED));
    for (auto [x, y] : {std::pair{46, 50}, {82, 50}, {60, 30}, {60, 66}, {10, 50}, {120, 50}})
        EXPECT_TRUE(colorNear(pixel(x, y), BLACK)) << x << ", " << y;
}

}  // namespace
