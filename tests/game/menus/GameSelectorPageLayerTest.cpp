/*
 * Starts the game selector page in a test window, steps its time frame by frame, and checks where
 * things stand, how the idle animations run and what the buttons and the back key lead to. Each
 * page test calls start() first, then advances time with frames(), which is what moves actions,
 * skeleton tracks and closing boxes on. Results are read from the page's getters and child tags,
 * or from the events that the fixture's trace_ has recorded. Whatever the page reads while it is
 * built, such as a setting or a reduced resource pack, has to be set before start().
 */
#include "game/menus/GameSelectorPageLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_InfoLayer.h"
#include "KORVO/KORVO_KidsControlButton2.h"
#include "KORVO/KORVO_KidsControlPopUp.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "game/menus/ClockSeed.h"
#include "game/menus/MenuPageFixture.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

namespace {

// For positions, in window units after scaling. Scales are compared far more tightly, to 1e-5,
// since a small error there grows with the size of what is drawn.
constexpr float kTolerance = 0.01f;

class GameSelectorPageLayerTest : public MenuPageTest {
protected:
    GameSelectorPageLayer* start(engine::Size window = {1024.f, 768.f}) {
        // The check below is an EXPECT because ASSERT macros return without a value and so need a
        // void function. A null page is therefore still handed back, and a test that must stop
        // there asserts on the pointer itself.
        GameSelectorPageLayer* page =
            MenuPageTest::start<GameSelectorPageLayer>(GameManager::SceneGameSelector, window);
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Looks at direct children only and matches the whole description. Counting catches a second
    // message box, which getExitBox() alone could not show, as it returns a single pointer.
    static int count(engine::Node* parent, const std::string& description) {
        const auto& children = parent->getChildren();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [&](const engine::Node* child) {
            return child->getDescription() == description;
        }));
    }
    // Reads track 0, where both idle and the thumbs-up play. An empty track gives "", so a
    // comparison with an expected name fails with a readable message instead of dereferencing
    // null.
    static std::string currentAnimation(GameSelectorPageLayer* page) {
        const skeleton::TrackEntry* entry = page->getProfessor()->getSkeleton()->getCurrent(0);
        return entry ? entry->animation().name() : "";
    }
};

// --- Layout -------------------------------------------------------------------------------------------

class GameSelectorLayoutTest : public GameSelectorPageLayerTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(GameSelectorLayoutTest, DesignPointsFollowTheStretchedBackground) {
    const engine::Size W = GetParam().window;
    GameSelectorPageLayer* page = start(W);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(errorsReported(), 0u);
    // The two axes stretch separately, so the aspect ratio is not kept. A 1280 x 800 window gives
    // sx = 1.25 and sy = 800 / 768, about 1.042.
    const float sx = W.width / 1024.f, sy = W.height / 768.f;
    EXPECT_NEAR(page->getBackground()->getScaleX(), sx, 1e-5);
    EXPECT_NEAR(page->getBackground()->getScaleY(), sy, 1e-5);

    struct Placed {
        const engine::Node* node;
        // In the 1024 x 768 space of the background, before sx and sy are applied.
        Vec2 design;
        Vec2 anchor;
    };
    // The first three are placed by their centres, the settings button by the middle of its top
    // edge. At 1280 x 800 its point (962, 624) becomes (1202.5, 650), and the button hangs down
    // from there.
    for (const Placed& p : {Placed{page->getPuzzleButton(), {854.f, 355.f}, {0.5f, 0.5f}},
                            Placed{page->getBonesButton(), {149.f, 405.f}, {0.5f, 0.5f}},
                            Placed{page->getOtherGamesButton(), {835.f, 138.f}, {0.5f, 0.5f}},
                            Placed{page->getSettingsButton(), {962.f, 624.f}, {0.5f, 1.f}}}) {
        ASSERT_NE(p.node, nullptr);
        SCOPED_TRACE(p.node->getName());
        EXPECT_NEAR(p.node->getPositionX(), p.design.x * sx, kTolerance);
        EXPECT_NEAR(p.node->getPositionY(), p.design.y * sy, kTolerance);
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        EXPECT_NEAR(p.node->getScaleY(), sy, 1e-5) << "the buttons take the background's y scale";
    }
    KORVO_SkeletonNode* professor = page->getProfessor();
    ASSERT_NE(professor, nullptr);
    EXPECT_NEAR(professor->getPositionX(), W.width / 2.f, kTolerance);
    EXPECT_NEAR(professor->getPositionY(), 30.f * sy, kTolerance);
    // The professor keeps his proportions: one scale for both axes, taken from the window height
    // alone. At 768 high it is 768 / 1080 x 0.7, about 0.498.
    EXPECT_NEAR(professor->getScale(), W.height / 1080.f * 0.7f, 1e-5);

    engine::Sprite* title = page->getTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getAnchorPoint(), (Vec2{0.5f, 0.f}));
    EXPECT_NEAR(title->getPositionY(), 615.f * sy, kTolerance);
    engine::Sprite* subtitle = page->getSubtitle();
    ASSERT_NE(subtitle, nullptr);
    // Y grows upwards, so the subtitle's greatest y meeting the title's smallest y puts it
    // directly below, with no gap. Comparing boxes rather than positions keeps the check
    // independent of the subtitle's anchor.
    const engine::Rect titleBox = title->getBoundingBox(), subtitleBox = subtitle->getBoundingBox();
    EXPECT_NEAR(subtitleBox.getMaxX(), titleBox.getMaxX(), kTolerance) << "under the title's right end";
    EXPECT_NEAR(subtitleBox.getMaxY(), titleBox.getMinY(), kTolerance);
    // 4.5 % of the window height whatever the width, for example 34.56 at 768.
    EXPECT_NEAR(subtitleBox.size.height, W.height * 0.045f, 0.05f);

    // Everything a child taps lies inside the window.
    for (const engine::Node* button : {static_cast<const engine::Node*>(page->getPuzzleButton()),
                                       static_cast<const engine::Node*>(page->getBonesButton()),
                                       static_cast<const engine::Node*>(page->getOtherGamesButton()),
                                       static_cast<const engine::Node*>(page->getSettingsButton())}) {
        const engine::Rect box = button->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0.f) << button->getName();
        EXPECT_LE(box.getMaxX(), W.width) << button->getName();
        EXPECT_LE(box.getMaxY(), W.height) << button->getName();
    }
}

// Runs the layout test once for each window in the fixture's list, so a new window size is added
// there and not here.
INSTANTIATE_TEST_SUITE_P(Windows, GameSelectorLayoutTest, testing::ValuesIn(windowCases()), windowCaseName);

TEST_F(GameSelectorPageLayerTest, TheLightsStartDarkButTheSixthWhichPulses) {
    GameSelectorPageLayer* page = start();
    for (int tag = 1; tag <= 5; ++tag) EXPECT_EQ(page->getPuzzleButton()->getChildByTag(tag)->getOpacity(), 0) << tag;
    engine::Node* sixth = page->getPuzzleButton()->getChildByTag(6);
    ASSERT_NE(sixth->getActionByTag(GameSelectorPageLayer::LIGHT_PULSE_TAG), nullptr);
    // Half a pulse: 0.6 s down to 215, then 0.6 s back up to 255. The margin of 2 allows for
    // opacity being a whole number and for steps that do not end exactly on the turn.
    frames(0.6f);
    EXPECT_NEAR(sixth->getOpacity(), 215, 2);
    frames(0.6f);
    EXPECT_NEAR(sixth->getOpacity(), 255, 2);
}

// --- Timelines ------------------------------------------------------------------------------------------

TEST_F(GameSelectorPageLayerTest, TheSignboardBlinksOneOfTheFirstFourLightsInPlaceOfTheSixth) {
    GameSelectorPageLayer* page = start();
    KORVO_Button* sign = page->getPuzzleButton();
    std::set<float> delays;
    std::set<int> litLights;
    int flashFrames = 0;
    // No real delay is negative, so the first value read always differs from this and gets
    // recorded.
    float lastDelay = -1.f;
    // 7200 frames, two minutes at 1/60 s. With waits of at most 6 s between flashes, that leaves
    // room for many cycles, which the variety checks after the loop rely on.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        frames(kFrame);
        // The assignment inside insert() remembers the new delay and records it in one step. The
        // same delay drawn twice running goes unnoticed, which does no harm, because the set keeps
        // distinct values only.
        if (page->getLightsDelay() != lastDelay) delays.insert(lastDelay = page->getLightsDelay());
        EXPECT_EQ(sign->getChildByTag(5)->getOpacity(), 0) << "light 5 never lights";
        for (int tag = 1; tag <= 4; ++tag) {
            if (sign->getChildByTag(tag)->getOpacity() == 0) continue;
            litLights.insert(tag);
            ++flashFrames;
            EXPECT_EQ(sign->getChildByTag(6)->getOpacity(), 0) << "light 6 is dark while light " << tag << " flashes";
        }
    }
    for (float delay : delays) {
        // Comparing floats exactly is fine here, as whole numbers this small have an exact float
        // form.
        EXPECT_EQ(delay, std::floor(delay)) << "a whole number of seconds";
        EXPECT_GE(delay, 1.f);
        EXPECT_LE(delay, 6.f);
    }
    // Random draws need not hit every value, so three different delays out of the six possible are
    // enough, and likewise three of the four lights.
    EXPECT_GE(delays.size(), 3u) << "the delays vary";
    EXPECT_GE(litLights.size(), 3u) << "several of lights 1 to 4 take their turn";
    EXPECT_GT(flashFrames, 0);
    // After its flashes light 6 pulses again.
    frames(0.7f);
    // The wait of 0.7 s outlasts the longest run of flashes, 3 x 0.1 s, in case the loop stopped
    // in the middle of one.
    EXPECT_NE(sign->getChildByTag(6)->getActionByTag(GameSelectorPageLayer::LIGHT_PULSE_TAG), nullptr);
}

// Its flashes of 0.1 s follow one another at once, so the light stays lit for two or three tenths.
TEST_F(GameSelectorPageLayerTest, ALightTakesTheSixthsPlaceForTwoOrThreeTenthsOfASecond) {
    GameSelectorPageLayer* page = start();
    KORVO_Button* sign = page->getPuzzleButton();
    // The cycle draws the next cycle's numbers as its flashes start (they show a frame later):
    // read them two frames before.
    int guard = 0, blinks = page->getBlinkCount(), index = page->getLightIndex();
    // Two pairs make a short delay line. Each pass moves the newer pair into the older one, reads
    // the page again and then steps a frame. When the light is first seen lit, blinks and index
    // hold what was read two frames earlier, before the page drew numbers for its next cycle.
    int nextBlinks = blinks, nextIndex = index;
    do {
        blinks = nextBlinks;
        index = nextIndex;
        nextBlinks = page->getBlinkCount();
        nextIndex = page->getLightIndex();
        frames(kFrame);
    } while (sign->getChildByTag(index)->getOpacity() == 0 && ++guard < 60 * 10);
    // The guard allows 600 frames, 10 s, well above the longest delay of 6 s. It reaches 600 only
    // if no light came on, and then index and blinks would mean nothing.
    ASSERT_LT(guard, 600);
    EXPECT_GE(index, 1);
    EXPECT_LE(index, 4);
    ASSERT_TRUE(blinks == 2 || blinks == 3) << blinks;
    int litFrames = 1;
    // The cap of 60 ends the loop if the light never goes dark, and the count then fails the check
    // below, which accepts 19 at most.
    while (sign->getChildByTag(index)->getOpacity() != 0 && litFrames < 60) {
        EXPECT_EQ(sign->getChildByTag(6)->getOpacity(), 0);
        frames(kFrame);
        ++litFrames;
    }
    // A flash of 0.1 s is 6 frames, so two blinks give 12 and three give 18. The count starts at 1
    // and also steps on the frame that finds the light dark, so it can end one above the frames
    // lit, which the margin of 1 covers.
    EXPECT_NEAR(litFrames, blinks * 6, 1) << "frames of 1/60 s";
}

TEST_F(GameSelectorPageLayerTest, TheClockSeedIsTheUnsignedProductOfSecondsAndMicroseconds) {
    EXPECT_EQ(ClockSeed::of(10.000002), 20u);
    // 1767225600 x 123456 overflows 32 bits: it wraps, the same bits a signed multiply would give.
    EXPECT_EQ(ClockSeed::of(1767225600.123456), static_cast<uint32_t>(1767225600ull * 123456ull));
    // A whole second has zero microseconds, which makes the product 0 whatever the seconds are.
    EXPECT_EQ(ClockSeed::of(5.0), 0u);
    EXPECT_EQ(ClockSeed::of(-3.5), 0u) << "no time before the epoch";
}

TEST_F(GameSelectorPageLayerTest, TheBonesButtonBreathesAlongXWithoutGrowing) {
    GameSelectorPageLayer* page = start({1280.f, 800.f});
    KORVO_Button* bones = page->getBonesButton();
    const float x = bones->getScaleX(), y = bones->getScaleY();
    float firstMax = 0.f, lastMax = 0.f, lastMin = 1e9f;
    // Guards against a scale that builds on itself: if every breath multiplied the current scale
    // by 1.08, twenty of them would reach about 4.66 times the start. Each pass watches 360
    // frames, 6 s, and keeps that window's extremes.
    for (int cycle = 0; cycle < 20; ++cycle) {
        float cycleMax = 0.f, cycleMin = 1e9f;
        for (int frame = 0; frame < 360; ++frame) {
            frames(kFrame);
            cycleMax = std::max(cycleMax, bones->getScaleX());
            cycleMin = std::min(cycleMin, bones->getScaleX());
            ASSERT_NEAR(bones->getScaleY(), y, 1e-6) << "the y scale never changes";
        }
        if (cycle == 0) firstMax = cycleMax;
        lastMax = cycleMax;
        lastMin = cycleMin;
    }
    EXPECT_NEAR(firstMax, 1.08f * x, 1e-4);
    EXPECT_NEAR(lastMax, 1.08f * x, 1e-4) << "twenty breaths later it is no bigger";
    // Once under way the breath swings between 1.03 and 1.08 of the starting x scale, and does not
    // return to 1.0.
    EXPECT_NEAR(lastMin, 1.03f * x, 1e-3);
}

TEST_F(GameSelectorPageLayerTest, TheGearWobblesBackAndForth) {
    GameSelectorPageLayer* page = start();
    KORVO_KidsControlButton2* gear = page->getSettingsButton();
    float most = 0.f;
    // 240 frames are 4 s, one full wobble of 2 s out and 2 s back, so the skew read after the loop
    // should be near zero again.
    for (int frame = 0; frame < 240; ++frame) {
        frames(kFrame);
        most = std::max(most, gear->getSkewX());
        // The gear leans to one side only. The small negative limit leaves room for float rounding
        // at the end of the swing.
        ASSERT_GE(gear->getSkewX(), -1e-4f);
    }
    EXPECT_NEAR(most, 5.f, 0.1f) << "5 degrees over 2 s, then back";
    EXPECT_NEAR(gear->getSkewX(), 0.f, 0.1f);
    EXPECT_EQ(gear->getSkewY(), 0.f);
}

TEST_F(GameSelectorPageLayerTest, TheProfessorGivesAThumbsUpWhenShownAndRestartsItAtEveryTouch) {
    GameSelectorPageLayer* page = start();
    EXPECT_EQ(currentAnimation(page), "idle");
    // Slightly over the one second delay, so the animation has surely begun but has hardly
    // advanced.
    frames(1.05f);
    EXPECT_EQ(currentAnimation(page), "anim_pollice") << "a second after the page is shown";
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"main_prof_sound.mp3"}));
    frames(0.3f);
    const skeleton::TrackEntry* first = page->getProfessor()->getSkeleton()->getCurrent(0);
    // Shows that the first run is well under way. Without it, the small track time after the
    // restart would prove nothing.
    ASSERT_GT(first->trackTime(), 0.2f);

    page->runAnimPolliceProfessor(page->getProfessor());
    // Fetched again because the restart may have replaced the track's entry, so the earlier
    // pointer is not used beyond this point.
    const skeleton::TrackEntry* again = page->getProfessor()->getSkeleton()->getCurrent(0);
    EXPECT_EQ(again->animation().name(), "anim_pollice");
    EXPECT_LT(again->trackTime(), 0.05f) << "from the beginning";
    EXPECT_EQ(soundsPlayed().size(), 2u);

    const float length = again->animation().duration();
    // No frame has passed since the restart, so the full duration counts from here. The extra 0.1
    // s carries the track past its end and into idle, which loops.
    frames(length + 0.1f);
    EXPECT_EQ(currentAnimation(page), "idle") << "idle again after the last thumbs-up";
    EXPECT_TRUE(page->getProfessor()->getSkeleton()->getCurrent(0)->getLoop());
}

// --- Buttons --------------------------------------------------------------------------------------------

TEST_F(GameSelectorPageLayerTest, TheSignsLeadToThePuzzlesAndTheExpedition) {
    struct Case {
        const char* button;
        int to, transition;
    };
    for (const Case& c : {Case{"puzzleButton", GameManager::SceneMain, KORVO_PageLayer::TransitionSlideFromRight},
                          Case{"bonesButton", GameManager::SceneArch, KORVO_PageLayer::TransitionSlideFromBottom}}) {
        SCOPED_TRACE(c.button);
        // Both cases run in one test, so the director and the recorded events are cleared for
        // each. Otherwise the second case would also see the first one's scene switch and count
        // two.
        engine::Director::reset();
        trace_.clearLines();
        GameSelectorPageLayer* page = start();
        frames(1.f);
        tap(find(page, c.button));
        const auto switches = trace_.events("runScene");
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0]["to"], c.to);
        EXPECT_EQ(switches[0]["transition"], c.transition);
        EXPECT_EQ(switches[0]["animateOnEnter"], false);
    }
}

TEST_F(GameSelectorPageLayerTest, WhileTheInformationPanelIsOpenTheSignsDoNothing) {
    GameSelectorPageLayer* page = start();
    // A plain node is enough, as the page recognises an open panel by its tag and not by its type.
    engine::Node* panel = engine::Node::create();
    page->addChild(panel, KORVO_PageLayer::INFO_LAYER_Z, KORVO_PageLayer::INFO_LAYER_TAG);
    // Handlers are called directly, which leaves out touch handling and tests the page's own
    // check. The sender is null, so they must not depend on it.
    page->puzzlesButtonClick(nullptr);
    page->bonesButtonClick(nullptr);
    page->infoButtonClick(nullptr);
    EXPECT_TRUE(trace_.events("runScene").empty());
    EXPECT_TRUE(trace_.events("showInfoLayer").empty());
    panel->removeFromParent();
    // The same call that did nothing before now switches scene, which shows that the panel was
    // what held it back.
    page->bonesButtonClick(nullptr);
    EXPECT_EQ(trace_.events("runScene").size(), 1u);
}

TEST_F(GameSelectorPageLayerTest, TheOtherGamesButtonFollowsItsSetting) {
    // Written before start() because the page takes its first visibility from it. The setting is
    // negative: true hides the button. A later change shows only after
    // onMoreGamesSettingsChanged() has run, as below.
    engine::Settings::getInstance().setBool("MOREGAMES_DISABLED", true);
    GameSelectorPageLayer* page = start();
    EXPECT_FALSE(page->getOtherGamesButton()->isVisible());
    engine::Settings::getInstance().setBool("MOREGAMES_DISABLED", false);
    page->onMoreGamesSettingsChanged(nullptr);
    EXPECT_TRUE(page->getOtherGamesButton()->isVisible());
    page->otherGamesButtonClick(nullptr);
    bool reported = false;
    // Other analytics events may be recorded too, so one match anywhere is enough. The "" defaults
    // let events without these fields simply not match.
    for (const auto& event : trace_.events("analytics"))
        reported |= event.value("category", "") == "Store" && event.value("action", "") == "Main";
    EXPECT_TRUE(reported);
}

// --- The back key -----------------------------------------------------------------------------------------

TEST_F(GameSelectorPageLayerTest, TheBackKeyAsksOnceAndAgainAfterTheBoxHasClosed) {
    GameSelectorPageLayer* page = start();
    backKey();
    backKey();
    EXPECT_EQ(count(page, "KORVO_MessageBox"), 1) << "two quick presses, one box";
    KORVO_MessageBox* box = page->getExitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), KORVO_Layer::MESSAGE_BOX_Z);
    EXPECT_TRUE(box->getManageKeyBack());

    frames(1.5f);
    backKey();  // the box has come to rest: the key is its no
    frames(1.5f);
    EXPECT_EQ(count(page, "KORVO_MessageBox"), 0);
    // The game is not ending, so the back key answered no rather than yes.
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());

    backKey();
    EXPECT_EQ(count(page, "KORVO_MessageBox"), 1) << "a new box once the old one has gone";
    EXPECT_NE(page->getExitBox(), box);
    // A new box also needs time to come to rest before its buttons are tapped.
    frames(1.5f);
    tap(page->getExitBox()->getYesButton());
    EXPECT_TRUE(engine::Director::getInstance()->isEnding()) << "yes leaves the game";
}

// The information panel behind the gate: its right answer opens the panel, and the panel then
// holds the back key although the gate hands nothing back to the page.
class GameSelectorGateTest : public GameSelectorPageLayerTest {
protected:
    // Returns null if the tap opened no gate, so callers assert before using it. The 1.2 s wait
    // lets the gate settle before a number is tapped, and is skipped when there is none.
    KORVO_KidsControlPopUp* openGate(GameSelectorPageLayer* page) {
        frames(1.f);
        tap(page->getSettingsButton());
        auto* gate = dynamic_cast<KORVO_KidsControlPopUp*>(page->getChildByTag(KORVO_KidsControlButton2::GATE_TAG));
        if (gate) frames(1.2f);
        return gate;
    }
    // Asks the gate for its answer, so the test works with whatever question was drawn. The second
    // that follows lets the gate close and the panel open. The gate has left the page by then, so
    // its pointer must not be used afterwards.
    void answer(KORVO_KidsControlPopUp* gate) {
        tap(gate->getNumberButton(gate->getAnswer()));
        frames(1.f);
    }
};

TEST_F(GameSelectorGateTest, AfterTheGateTheBackKeyClosesThePanel) {
    GameSelectorPageLayer* page = start();
    KORVO_KidsControlPopUp* gate = openGate(page);
    ASSERT_NE(gate, nullptr);
    answer(gate);
    // The cast gives null both when no child has the tag and when the child is something else, so
    // the assert covers both.
    auto* panel = dynamic_cast<KORVO_InfoLayer*>(page->getChildByTag(KORVO_PageLayer::INFO_LAYER_TAG));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), KORVO_PageLayer::INFO_LAYER_Z);
    EXPECT_EQ(page->getChildByTag(KORVO_KidsControlButton2::GATE_TAG), nullptr) << "the gate has gone";
    // Just one of the two holds the back key at a time. If the page kept it as well, one press
    // could close the panel and raise the exit question together.
    EXPECT_TRUE(panel->isKeyBackButtonEnabled());
    EXPECT_FALSE(page->isKeyBackButtonEnabled());

    // The signs do nothing while the panel is open.
    page->puzzlesButtonClick(nullptr);
    EXPECT_TRUE(trace_.events("runScene").empty());

    backKey();
    // Closing takes time: the panel is marked at once but leaves the page only during the next
    // second. After that its pointer is not touched again, and the test looks it up by tag.
    EXPECT_TRUE(panel->isClosing());
    frames(1.f);
    EXPECT_EQ(page->getChildByTag(KORVO_PageLayer::INFO_LAYER_TAG), nullptr);
    EXPECT_TRUE(page->isKeyBackButtonEnabled()) << "the panel hands the key back to the page";
    backKey();
    EXPECT_EQ(count(page, "KORVO_MessageBox"), 1);
}

TEST_F(GameSelectorGateTest, WithoutThePanelsPictureTheBackKeyComesBackToThePage) {
    // Must come before start(), so that the page and everything it opens use the pack that lacks
    // the picture.
    usePackWithout("back_info.png");
    GameSelectorPageLayer* page = start();
    KORVO_KidsControlPopUp* gate = openGate(page);
    ASSERT_NE(gate, nullptr);
    answer(gate);
    EXPECT_EQ(page->getChildByTag(KORVO_PageLayer::INFO_LAYER_TAG), nullptr) << "no panel is shown";
    EXPECT_EQ(page->getChildByTag(KORVO_KidsControlButton2::GATE_TAG), nullptr);
    // With the gate closed and no panel to take over, the key has to return to the page, or the
    // back key would do nothing from here on. The press below confirms it by its effect, not just
    // by the flag.
    EXPECT_TRUE(page->isKeyBackButtonEnabled());
    backKey();
    EXPECT_EQ(count(page, "KORVO_MessageBox"), 1) << "the exit question";
}

}  // namespace
