/*
 * Runs the main menu page through simulated frames and checks its layout on several window shapes,
 * the picture used as its title, the choice of a dinosaur, the way back and the professor's
 * blinks. A test builds the page with start, lets frames play the entrance, and then reads
 * positions through the page's getters. Choices and scene changes are read from the trace, so a
 * test that counts events has to know what the trace already holds. Window sizes vary through a
 * parameter table, while the behaviour tests use one fixed window each.
 */
#include "game/menus/mainPageLayer.h"

#include <gtest/gtest.h>

#include <map>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/platform/Device.h"
#include "engine/sprite/Sprite.h"
#include "game/menus/MenuPageFixture.h"

using engine::Vec2;

namespace {

constexpr float kTolerance = 0.02f;
// The entrance: a 1 s wait and a 2 s glide.
constexpr float kEntrance = 3.05f;

class mainPageLayerTest : public MenuPageTest {
protected:
    // Builds the page as the main scene. A failed build is recorded but does not stop the test, so
    // the null pointer comes back to the caller, which has to check it before use.
    mainPageLayer* start(engine::Size window = {1024.f, 768.f}) {
        mainPageLayer* page = MenuPageTest::start<mainPageLayer>(GameManager::SceneMain, window);
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Gives null both when the menu has no child with this tag and when that child is not a menu
    // item, so one null check covers both cases.
    static engine::MenuItem* item(mainPageLayer* page, int tag) {
        return dynamic_cast<engine::MenuItem*>(page->getDinosaurMenu()->getChildByTag(tag));
    }
};

// --- Layout -------------------------------------------------------------------------------------------

struct MenuLayoutCase {
    WindowCase window;
    // A button is W / divisor wide: 128 for a window 1024 wide with a divisor of 8.
    float divisor;
    float menuX;  // where the menu ends, of W
};
void PrintTo(const MenuLayoutCase& c, std::ostream* os) {
    *os << c.window.name;
}

class mainPageLayoutTest : public mainPageLayerTest, public testing::WithParamInterface<MenuLayoutCase> {};

// Item positions are local to the menu, so they can be checked before the entrance while the whole
// menu still stands one window to the right. What depends on the menu's own position is checked
// after the glide.
TEST_P(mainPageLayoutTest, RowsTitlesAndTheBackButtonFitTheWindow) {
    const MenuLayoutCase& c = GetParam();
    const float W = c.window.window.width, H = c.window.window.height;
    mainPageLayer* page = start(c.window.window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(errorsReported(), 0u);
    EXPECT_FLOAT_EQ(page->getButtonScaleDivisor(), c.divisor);
    EXPECT_FLOAT_EQ(mainPageLayer::scaleDivisorFor(c.window.window), c.divisor);
    // The column step: about 146.3 for W = 1024. The rows of five start at s / 2 or s, so
    // neighbouring rows are shifted by half a step.
    const float s = W / 7.f;
    EXPECT_FLOAT_EQ(page->getButtonSpacing(), s);
    EXPECT_NEAR(page->getDinosaurMenu()->getPositionX(), W + c.menuX * W, kTolerance) << "one window to the right";

    // Tag -> (column, row): the first item of a row and its step.
    const std::map<int, Vec2> places{
        {2, {s, 3}},         {10, {2 * s, 3}},    {11, {3 * s, 3}},   {15, {4 * s, 3}},   {5, {s / 2, 2}},
        {6, {1.5f * s, 2}},  {7, {2.5f * s, 2}},  {8, {3.5f * s, 2}}, {9, {4.5f * s, 2}}, {17, {s, 1}},
        {1, {2 * s, 1}},     {3, {3 * s, 1}},     {18, {4 * s, 1}},   {12, {5 * s, 1}},   {13, {1.5f * s, 0}},
        {14, {2.5f * s, 0}}, {16, {3.5f * s, 0}}, {4, {4.5f * s, 0}},
    };
    // A map silently drops a repeated tag, so a slip in the table would leave fewer than 18
    // entries and is caught here.
    ASSERT_EQ(places.size(), 18u);
    for (const auto& [tag, place] : places) {
        engine::MenuItem* button = item(page, tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_NEAR(button->getPositionX(), place.x, kTolerance) << "tag " << tag;
        // Row 0 is the lowest. With H = 768 the four rows lie at about 109.7, 237.7, 365.7 and
        // 493.7.
        EXPECT_NEAR(button->getPositionY(), H / 7.f + place.y * H / 6.f, kTolerance) << "tag " << tag;
        EXPECT_NEAR(button->getBoundingBox().size.width, W / c.divisor, kTolerance) << "tag " << tag;
    }

    frames(kEntrance);
    EXPECT_NEAR(page->getDinosaurMenu()->getPositionX(), c.menuX * W, kTolerance);
    const engine::Rect title = page->getTitle()->getBoundingBox();
    // The title takes the band from 0.84 H to 0.98 H, and the subtitle below it the one from 0.78
    // H to 0.84 H.
    EXPECT_NEAR(title.getMaxY(), 0.98f * H, kTolerance);
    EXPECT_NEAR(title.size.height, 0.14f * H, kTolerance);
    const engine::Rect subtitle = page->getSubtitle()->getBoundingBox();
    EXPECT_NEAR(subtitle.getMaxY(), title.getMinY(), kTolerance) << "right under the title";
    EXPECT_NEAR(subtitle.size.height, 0.06f * H, kTolerance);
    const engine::Rect back = page->getBackButton()->getBoundingBox();
    EXPECT_NEAR(back.size.height, H / 6.f, kTolerance);
    EXPECT_NEAR(back.getMinX(), H / 100.f, kTolerance) << "in the top-left corner";
    EXPECT_NEAR(back.getMaxY(), H - H / 100.f, kTolerance);
    // The rightmost button of the widest row stays inside the window.
    EXPECT_LE(item(page, 12)->getBoundingBox().getMaxX() + page->getDinosaurMenu()->getPositionX(), W);

    const engine::Rect professor = page->getProfessor()->getBoundingBox();
    EXPECT_NEAR(professor.getMaxX(), W, kTolerance);
    // The margin of 30 is meant for a height of 768 and grows with the window: about 39 at H =
    // 1000.
    EXPECT_NEAR(professor.getMinY(), 30.f * H / 768.f, kTolerance);
    const engine::Rect eyes = page->getProfessorEyes()->getBoundingBox();
    EXPECT_NEAR(eyes.getMaxX(), professor.getMaxX(), kTolerance) << "on the professor's face";
    EXPECT_NEAR(eyes.getMaxY(), professor.getMaxY(), kTolerance);
    EXPECT_FALSE(page->getProfessorEyes()->isVisible());
}

// The width to height ratios are 1.33, 1.68, 1.69, 1.92 and 2. The second and third lie close on
// either side of the step from divisor 8 to 9; from 1.92 on the divisor is 9.5 and the menu also
// ends 4 % of W further right.
INSTANTIATE_TEST_SUITE_P(Windows, mainPageLayoutTest,
                         testing::Values(MenuLayoutCase{{"1024x768", {1024.f, 768.f}}, 8.f, 0.f},
                                         MenuLayoutCase{{"1680x1000", {1680.f, 1000.f}}, 8.f, 0.f},
                                         MenuLayoutCase{{"1690x1000", {1690.f, 1000.f}}, 9.f, 0.f},
                                         MenuLayoutCase{{"1920x1000", {1920.f, 1000.f}}, 9.5f, 0.04f},
                                         MenuLayoutCase{{"2160x1080", {2160.f, 1080.f}}, 9.5f, 0.04f}),
                         [](const testing::TestParamInfo<MenuLayoutCase>& param) {
                             return std::string("w") + param.param.window.name;
                         });

TEST_F(mainPageLayerTest, TheTitleSpeaksTheChildsLanguageAndTheSubtitleHasNoWords) {
    engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
    clearLocalizedString();
    mainPageLayer* page = start();
    // Put back before the first assertion, because a failed ASSERT leaves the test at once and
    // would otherwise carry Japanese into the tests that follow. The page already chose its
    // pictures while it was built.
    engine::Device::setCurrentLanguage(engine::LanguageType::English);
    ASSERT_NE(page->getTitle(), nullptr);
    EXPECT_EQ(page->getTitle()->getTexture()->getPath().find("main_title_ja.png") != std::string::npos, true)
        << page->getTitle()->getTexture()->getPath();
    EXPECT_NE(page->getSubtitle()->getTexture()->getPath().find("main_subtitle_puzzle.png"), std::string::npos);
}

// --- Choosing a dinosaur -----------------------------------------------------------------------------------

TEST_F(mainPageLayerTest, EachDinosaurButtonChoosesItsOwnDinosaur) {
    for (int tag = 1; tag <= mainPageLayer::DINOSAUR_COUNT; ++tag) {
        SCOPED_TRACE(tag);
        // The tap at the end of a round changes the scene, so each round needs a fresh director
        // and an empty trace; otherwise the counts of one event below would add up over the
        // rounds.
        engine::Director::reset();
        trace_.clearLines();
        mainPageLayer* page = start({1280.f, 800.f});
        frames(kEntrance);
        tap(item(page, tag));
        EXPECT_EQ(GameManager::sharedInstance()->getKey(), tag);
        const auto keys = trace_.events("key");
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0]["value"], tag);
        const auto switches = trace_.events("runScene");
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0]["to"], GameManager::ScenePuzzle);
        EXPECT_EQ(switches[0]["transition"], KORVO_PageLayer::TransitionCurtain);
        EXPECT_EQ(switches[0]["animateOnEnter"], true);
        // Only the first sound is fixed: the tap has to be heard before anything else the choice
        // may play.
        EXPECT_EQ(soundsPlayed().front(), "tap2_fase1.mp3");
    }
}

TEST_F(mainPageLayerTest, TheWayBackLeavesOnceAndSendsEverythingOut) {
    mainPageLayer* page = start();
    frames(kEntrance);
    const float menuX = page->getDinosaurMenu()->getPositionX();
    // Three requests to leave follow each other without a frame between them. Only the first may
    // change the scene.
    backKey();
    backKey();
    tap(page->getBackButton());
    const auto switches = trace_.events("runScene");
    ASSERT_EQ(switches.size(), 1u) << "a second press has no effect";
    EXPECT_EQ(switches[0]["to"], GameManager::SceneGameSelector);
    EXPECT_EQ(switches[0]["transition"], KORVO_PageLayer::TransitionSlideFromLeft);
    // With the items disabled, no dinosaur can be chosen while the page slides out. The cast
    // relies on the menu holding nothing but menu items.
    for (engine::Node* child : page->getDinosaurMenu()->getChildren())
        EXPECT_FALSE(static_cast<engine::MenuItem*>(child)->isEnabled());
    EXPECT_TRUE(page->getBackButton()->getDisableDispatcher());
    frames(1.05f);
    // The menu leaves by the way it came, one window width to the right, which is 1024 here.
    EXPECT_NEAR(page->getDinosaurMenu()->getPositionX(), menuX + 1024.f, kTolerance);
    EXPECT_GE(page->getTitle()->getBoundingBox().getMinY(), 768.f) << "the title is above the window";
    EXPECT_GE(page->getBackButton()->getBoundingBox().getMinY(), 768.f);
    EXPECT_EQ(GameManager::sharedInstance()->getKey(), 0) << "no dinosaur chosen";
}

// --- The professor's blinks ------------------------------------------------------------------------------

TEST_F(mainPageLayerTest, TheProfessorBlinksTwiceOnTheThirdCycleAndThenEveryFourth) {
    mainPageLayer* page = start();
    EXPECT_EQ(page->getBlinkCounter(), 0);
    KORVO_TouchObject* eyes = page->getProfessorEyes();
    // Each blink: when the eyes showed and for how many frames.
    std::vector<std::pair<double, int>> blinks;
    bool shown = false;
    // 90 s at 60 frames a second, 5400 frames. With cycles at most 7.3 s apart that leaves room
    // for the 12 cycles asked for below.
    for (int frame = 0; frame < 60 * 90; ++frame) {
        frames(kFrame);
        if (eyes->isVisible() && !shown) blinks.emplace_back(frame / 60.0, 0);
        // back() is valid here: the line above adds an entry on the first frame of each showing,
        // and shown starts as false.
        if (eyes->isVisible()) ++blinks.back().second;
        shown = eyes->isVisible();
    }
    // Blinks less than half a second apart belong to one cycle.
    std::vector<int> perCycle;
    std::vector<double> cycleStarts;
    for (size_t i = 0; i < blinks.size(); ++i) {
        // 0.08 s is 4.8 frames at 60 a second, hence 5 with one frame either way.
        EXPECT_NEAR(blinks[i].second, 5, 1) << "the eyes show for 0.08 s";
        // The first blink always takes the other branch, so perCycle has an entry before back() is
        // used on it.
        if (i > 0 && blinks[i].first - blinks[i - 1].first < 0.5) {
            ++perCycle.back();
        } else {
            perCycle.push_back(1);
            cycleStarts.push_back(blinks[i].first);
        }
    }
    ASSERT_GE(perCycle.size(), 12u);
    // The index counts from 0, so the double blinks fall on indices 2, 6 and 10, which are cycles
    // 3, 7 and 11.
    for (size_t cycle = 0; cycle < perCycle.size(); ++cycle)
        EXPECT_EQ(perCycle[cycle], cycle % 4 == 2 ? 2 : 1) << "cycle " << cycle + 1;
    for (size_t i = 1; i < cycleStarts.size(); ++i) {
        const double gap = cycleStarts[i] - cycleStarts[i - 1];
        // A gap runs from first blink to first blink and so includes the time of the blinks
        // themselves. With the slack it may last from 2.95 to 7.3 s.
        EXPECT_GE(gap, 3.0 - 0.05) << "cycle " << i + 1;
        EXPECT_LE(gap, 7.0 + 0.3) << "cycle " << i + 1;
    }
}

}  // namespace
