/*
 * Plays finger gestures against a menu and checks which items are activated, in which order, and
 * whether the touch went on to a listener below. Touches enter through the stage's touch input and
 * pass through the event dispatcher; each item's callback notes its name in a list that the tests
 * compare. That list and the count of touches below grow over a whole test, so a test with several
 * gestures checks their totals. A second fixture draws image items in a GL context and compares
 * pixels for each state.
 */
#include "engine/menu/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/events/TouchStage.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

// Finger steps: d = down, m = move, u = up, c = cancel, each at a point.
struct Step {
    char what;
    Vec2 at;
};

struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> activated;  // item names, in order
    bool reachesBelow;                   // whether the listener under the menu got the touch
};

// GoogleTest picks this overload up by argument type and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* out) {
    *out << c.name;
}

// Two 40x40 items side by side: "a" spans x 10..50, "b" x 60..100, both y 10..50 (window points).
class MenuTouchTest : public TouchStage, public testing::WithParamInterface<TouchCase> {
protected:
    void SetUp() override {
        // The listener below the menu only hears touches the menu leaves alone.
        setUpStage({200.f, 100.f});

        a_ = item("a", {30.f, 30.f});
        b_ = item("b", {80.f, 30.f});
        menu_ = Menu::create(a_, b_, nullptr);
        // With the menu at the origin, item positions are also window points, which the gesture
        // points below rely on.
        menu_->setPosition(0.f, 0.f);
        scene_->addChild(menu_);
    }

    // The name is captured by value because the callback runs long after this call has returned.
    // The position is the item's centre: at x 30 a width of 40 spans 10 to 50.
    MenuItem* item(const std::string& name, Vec2 at) {
        MenuItem* it = MenuItem::create([this, name](Ref*) { activated_.push_back(name); });
        it->setContentSize({40.f, 40.f});
        it->setPosition(at);
        return it;
    }
    // All steps use the same touch id, so they form the gesture of one finger. A letter other than
    // the four is skipped silently.
    void play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.what) {
                case 'd':
                    input_.touchDown(1, s.at);
                    break;
                case 'm':
                    input_.touchMove(1, s.at);
                    break;
                case 'u':
                    input_.touchUp(1, s.at);
                    break;
                case 'c':
                    input_.touchCancel(1, s.at);
                    break;
            }
        }
    }

    Menu* menu_ = nullptr;
    MenuItem* a_ = nullptr;
    MenuItem* b_ = nullptr;
    std::vector<std::string> activated_;
};

// Whatever the gesture was, it must leave no item selected and the menu waiting, ready for the
// next touch.
TEST_P(MenuTouchTest, ActivatesOnlyWhenLiftedOnTheItemUnderTheFinger) {
    play(GetParam().steps);
    EXPECT_EQ(activated_, GetParam().activated);
    EXPECT_EQ(belowBegan_ > 0, GetParam().reachesBelow);
    EXPECT_FALSE(a_->isSelected());
    EXPECT_FALSE(b_->isSelected());
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
}

// The edge point is a corner of "a" (largest x, smallest y), so it shows that the border counts as
// inside.
const Vec2 kOnA{30.f, 30.f}, kOnB{80.f, 30.f}, kEdgeOfA{50.f, 10.f}, kOff{150.f, 80.f};

// What matters is the item under the finger when it lifts: a drag from "a" to "b" activates "b".
// In the drag out row nothing is activated, yet the listener below hears nothing, because the menu
// claimed the touch when it went down on "a".
INSTANTIATE_TEST_SUITE_P(
    Gestures, MenuTouchTest,
    testing::Values(TouchCase{"TapInside", {{'d', kOnA}, {'u', kOnA}}, {"a"}, false},
                    TouchCase{"TapOnTheEdge", {{'d', kEdgeOfA}, {'u', kEdgeOfA}}, {"a"}, false},
                    TouchCase{"TapOutside", {{'d', kOff}, {'u', kOff}}, {}, true},
                    TouchCase{"DragOut", {{'d', kOnA}, {'m', {40.f, 45.f}}, {'m', kOff}, {'u', kOff}}, {}, false},
                    TouchCase{"DragOutAndBack", {{'d', kOnA}, {'m', kOff}, {'m', kOnA}, {'u', kOnA}}, {"a"}, false},
                    TouchCase{"DragOntoTheOtherItem", {{'d', kOnA}, {'m', kOnB}, {'u', kOnB}}, {"b"}, false},
                    TouchCase{"Cancelled", {{'d', kOnA}, {'c', kOnA}}, {}, false},
                    TouchCase{"TwoTaps", {{'d', kOnA}, {'u', kOnA}, {'d', kOnB}, {'u', kOnB}}, {"a", "b"}, false}),
    [](const testing::TestParamInfo<TouchCase>& param) { return std::string(param.param.name); });

TEST_F(MenuTouchTest, SelectionFollowsTheFinger) {
    input_.touchDown(1, kOnA);
    EXPECT_TRUE(a_->isSelected());
    EXPECT_EQ(menu_->getSelectedItem(), a_);
    input_.touchMove(1, kOff);
    EXPECT_FALSE(a_->isSelected());
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    input_.touchMove(1, kOnB);
    EXPECT_TRUE(b_->isSelected());
    input_.touchUp(1, kOnB);
}

// Each gesture meets one obstacle: a disabled item, a hidden item, a disabled menu, a hidden menu.
// The obstacle on the way to "b" is undone before the next is set, and all four touches must
// arrive below.
TEST_F(MenuTouchTest, DisabledItemsHiddenItemsAndDisabledMenusLetTouchesThrough) {
    a_->setEnabled(false);
    play({{'d', kOnA}, {'u', kOnA}});
    b_->setVisible(false);
    play({{'d', kOnB}, {'u', kOnB}});
    b_->setVisible(true);
    menu_->setEnabled(false);
    play({{'d', kOnB}, {'u', kOnB}});
    menu_->setEnabled(true);
    menu_->setVisible(false);
    play({{'d', kOnB}, {'u', kOnB}});
    EXPECT_TRUE(activated_.empty());
    EXPECT_EQ(belowBegan_, 4);
}

// The first tap, at x 145, lies within the item's unscaled span of 110 to 150 but outside the
// scaled one of 120 to 140. The second hits the place where "a" stood before the menu moved. Only
// the third, at (138, 58), is inside.
TEST_F(MenuTouchTest, HitsFollowTheMenusAndTheItemsTransforms) {
    menu_->setPosition(100.f, 20.f);
    a_->setScale(0.5f);
    // "a" is now 20x20 around (130, 50).
    play({{'d', {145.f, 50.f}}, {'u', {145.f, 50.f}}});
    play({{'d', kOnA}, {'u', kOnA}});
    EXPECT_TRUE(activated_.empty());
    play({{'d', {138.f, 58.f}}, {'u', {138.f, 58.f}}});
    EXPECT_EQ(activated_, (std::vector<std::string>{"a"}));
}

// The item leaves the menu while the menu is still handling the lift that activated it, so the
// menu must cope with losing a child in the middle of that step. The second tap finds nothing at
// the old place.
TEST_F(MenuTouchTest, AnItemRemovingItselfWhenActivatedIsSafe) {
    a_->setCallback([this](Ref* sender) {
        activated_.push_back("a");
        static_cast<Node*>(sender)->removeFromParent();
    });
    play({{'d', kOnA}, {'u', kOnA}});
    EXPECT_EQ(activated_, (std::vector<std::string>{"a"}));
    EXPECT_EQ(menu_->getChildrenCount(), 1u);
    play({{'d', kOnA}, {'u', kOnA}});
    EXPECT_EQ(activated_.size(), 1u);
}

// Two items of 40 with a gap of 10 take 90, centred on the menu's origin. The column runs from 45
// down to -45, which puts the first centre at 45 - 20 = 25 and the second at -25; the row starts
// at the left, so its signs are the other way round.
TEST_F(MenuTouchTest, AlignsItemsInAColumnAndInARow) {
    menu_->alignItemsVertically(10.f);
    EXPECT_EQ(a_->getPosition(), Vec2(0.f, 25.f));
    EXPECT_EQ(b_->getPosition(), Vec2(0.f, -25.f));
    menu_->alignItemsHorizontally(10.f);
    EXPECT_EQ(a_->getPosition(), Vec2(-25.f, 0.f));
    EXPECT_EQ(b_->getPosition(), Vec2(25.f, 0.f));
}

class MenuItemImageTest : public GLTestContext {};

// Each picture is one solid colour, so the pixel at the item's position is enough to tell which of
// the three is showing.
TEST_F(MenuItemImageTest, ShowsThePictureOfItsState) {
    const std::string normal = writePicture("normal.png", 8, 8, {255, 0, 0, 255});
    const std::string selected = writePicture("selected.png", 8, 8, {0, 255, 0, 255});
    const std::string disabled = writePicture("disabled.png", 8, 8, {0, 0, 255, 255});
    MenuItemImage* item = MenuItemImage::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(8.f, 8.f));
    Scene* scene = Scene::create();
    item->setPosition(64.f, 64.f);
    scene->addChild(item);

    drawFrame(*scene);
    EXPECT_TRUE(colorNear(pixel(64, 64), {255, 0, 0, 255}));
    item->selected();
    drawFrame(*scene);
    EXPECT_TRUE(colorNear(pixel(64, 64), {0, 255, 0, 255}));
    item->unselected();
    item->setEnabled(false);
    drawFrame(*scene);
    EXPECT_TRUE(colorNear(pixel(64, 64), {0, 0, 255, 255}));

    // Without its own selected picture the item shows the normal one while pressed.
    MenuItemImage* plain = MenuItemImage::create(normal, "");
    ASSERT_NE(plain, nullptr);
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

// A selected picture that is named but cannot be loaded costs the whole item, not just that state.
TEST_F(MenuItemImageTest, MissingPictureGivesNoItem) {
    const std::string normal = writePicture("normal.png", 8, 8, {255, 0, 0, 255});
    Log::Capture log;
    EXPECT_EQ(MenuItemImage::create(temporaryPath("absent.png"), normal), nullptr);
    EXPECT_EQ(MenuItemImage::create(normal, temporaryPath("absent.png")), nullptr);
    EXPECT_TRUE(log.contains("absent.png"));
    EXPECT_EQ(MenuItemImage::create("", ""), nullptr);
}

}  // namespace
}  // namespace engine
