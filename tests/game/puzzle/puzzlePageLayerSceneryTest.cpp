/*
 * Drives the puzzle page's scenery with tilt samples, taps and direct calls of its actions, then
 * runs frames and compares positions, opacities, running actions and the sounds played. The tilt
 * tests check that mountains, volcano and trees drift in a fixed ratio and stop together at the
 * trees' limits. The tests of the animated figures mostly follow one pattern: start an animation,
 * ask for it again while it runs, expect a single sound, then wait until the figure is back in its
 * resting state. The page has to be built before any helper here is used, as they all work on it
 * or on its nodes.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "KORVO/KORVO_FactoryAnimation.h"
#include "PuzzlePageFixture.h"
#include "engine/events/EventAcceleration.h"
#include "engine/particles/ParticleSystem.h"
#include "game/puzzle/puzzlePageLayer.h"

namespace {

constexpr float W = 1280.f;

class PuzzleSceneryTest : public PuzzlePageFixture {
protected:
    // One sample is enough for a long drift: the page goes on acting on it frame after frame until
    // another arrives, so the tests send a tilt once and then only step. It goes through the
    // dispatcher, so the page's own listener is tested too.
    void tilt(double x) {
        engine::EventAcceleration sample(engine::Acceleration{x, 0.0, -0.8, 0.0});
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&sample);
    }
    engine::Node* layer(int tag) const { return page_->getChildByTag(tag); }
    // The layers rest with their x at the middle of the page, 640, so a layer at 700 has an offset
    // of 60. Ratios between layers hold for these offsets, not for the raw positions.
    float offset(int tag) const { return layer(tag)->getPositionX() - W / 2.f; }
    // A tap on a scenery node, at its centre on screen.
    void tapNode(engine::Node* node) {
        // The content size is in the node's own unscaled space, and the conversion applies the
        // scale and the parents' transforms; a 100 x 60 node is tapped at its local (50, 30),
        // wherever that shows on screen.
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
        press(at, 3);
        release(at, 3);
    }
    bool busy(engine::Node* node) const { return node->getNumberOfRunningActions() > 0; }
};

// --- Tilt drift ------------------------------------------------------------------------------------------

struct DriftCase {
    const char* name;
    std::vector<std::pair<double, int>> tilts;  // (x in g, frames held)
    bool frozen;                                // the trees are at a limit at the end
};
// GoogleTest finds this by the argument's type and prints the case's name instead of its bytes
// when a test fails.
void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

class PuzzleDriftTest : public PuzzleSceneryTest, public testing::WithParamInterface<DriftCase> {};

TEST_P(PuzzleDriftTest, LayersDriftInRatioAndStopTogether) {
    const DriftCase& c = GetParam();
    build();
    bool limitHit = false;
    for (const auto& [x, count] : c.tilts) {
        tilt(x);
        for (int i = 0; i < count; ++i) {
            const float trees = offset(puzzlePageLayer::TREES_TAG);
            step(1);
            // Stays set once the trees have touched a limit, so the ratio is not compared again in
            // that case, even after a tilt back.
            limitHit |= !page_->getParallaxActive();
            // The trees stay strictly inside 40 % to 60 % of the width.
            EXPECT_GT(layer(puzzlePageLayer::TREES_TAG)->getPositionX(), 0.4f * W);
            EXPECT_LT(layer(puzzlePageLayer::TREES_TAG)->getPositionX(), 0.6f * W);
            if (!limitHit) {
                const float moved = offset(puzzlePageLayer::TREES_TAG);
                // Trees moved by 10 mean mountains at 25 and volcano at 12.5; the tolerance takes
                // up the rounding of many small float steps.
                EXPECT_NEAR(offset(puzzlePageLayer::MOUNTAINS_TAG), 2.5f * moved, 1e-2f);
                EXPECT_NEAR(offset(puzzlePageLayer::VOLCANO_TAG), 1.25f * moved, 1e-2f);
                // A flat tilt gives no movement to look for, and the first frame after a new tilt
                // is let off because the drift may not have moved anything yet.
                if (x != 0.0 && i > 0) {
                    EXPECT_NE(moved, trees) << "a step every frame";
                }
            }
        }
    }
    EXPECT_EQ(page_->getParallaxActive(), !c.frozen);
    if (c.frozen) {
        const float mountains = offset(puzzlePageLayer::MOUNTAINS_TAG);
        const float volcano = offset(puzzlePageLayer::VOLCANO_TAG);
        const float trees = offset(puzzlePageLayer::TREES_TAG);
        // The tilt still pushes towards the limit during these 30 frames, so the exact comparisons
        // below show that the layers are held and not just slow.
        step(30);
        EXPECT_EQ(offset(puzzlePageLayer::MOUNTAINS_TAG), mountains);
        EXPECT_EQ(offset(puzzlePageLayer::VOLCANO_TAG), volcano);
        EXPECT_EQ(offset(puzzlePageLayer::TREES_TAG), trees);
        EXPECT_FALSE(page_->isMountainsDrifting());
        EXPECT_FALSE(page_->isVolcanoDrifting());
    }
    // Whatever happened, no layer drifts past the offset its ratio gives at the trees' limits.
    EXPECT_LE(std::fabs(offset(puzzlePageLayer::MOUNTAINS_TAG)), 2.5f * 0.1f * W + 1e-2f);
    // The trees' limit lies 128 points from the middle (0.1 x 1280), which allows the mountains
    // 320 points and the volcano 160.
    EXPECT_LE(std::fabs(offset(puzzlePageLayer::VOLCANO_TAG)), 1.25f * 0.1f * W + 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Tilts, PuzzleDriftTest,
                         testing::Values(DriftCase{"flat", {{0.0, 120}}, false},
                                         DriftCase{"steady right", {{0.3, 60}}, false},
                                         DriftCase{"steady left", {{-0.25, 90}}, false},
                                         DriftCase{"held to the right limit", {{1.0, 120}}, true},
                                         DriftCase{"held to the left limit", {{-1.0, 120}}, true},
                                         DriftCase{"to the limit and back", {{1.0, 60}, {-0.5, 60}}, false}),
                         [](const testing::TestParamInfo<DriftCase>& param) {
                             std::string name;
                             for (const char* ch = param.param.name; *ch; ++ch)
                                 name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                             return name;
                         });

// Unlike the "flat" case above, no sample is sent at all: the page must not drift of its own
// accord before the first one.
TEST_F(PuzzleSceneryTest, FlatMeansStill) {
    build();
    const float trees = layer(puzzlePageLayer::TREES_TAG)->getPositionX();
    step(90);
    EXPECT_EQ(layer(puzzlePageLayer::TREES_TAG)->getPositionX(), trees);
    EXPECT_EQ(offset(puzzlePageLayer::MOUNTAINS_TAG), 0.f);
    EXPECT_EQ(offset(puzzlePageLayer::VOLCANO_TAG), 0.f);
}

TEST_F(PuzzleSceneryTest, ATiltFlickeringAcrossALimitKeepsOneDriftPerLayer) {
    build();
    tilt(1.0);
    step(120);  // held at the right limit
    ASSERT_FALSE(page_->getParallaxActive());
    // On a 120 Hz screen a drift step spans two frames.
    for (int i = 0; i < 240; ++i) {
        // The sign flips on every frame of 1/120 s, so each new tilt arrives while the step begun
        // under the opposite one may still be running.
        tilt(i % 2 ? 1.0 : -1.0);
        engine::Director::getInstance()->mainLoop(1.0 / 120.0);
        // A second action on a layer would add its movement to the first, and the layer would
        // leave its ratio to the trees.
        EXPECT_LE(layer(puzzlePageLayer::MOUNTAINS_TAG)->getNumberOfRunningActions(), 1u) << i;
        EXPECT_LE(layer(puzzlePageLayer::VOLCANO_TAG)->getNumberOfRunningActions(), 1u) << i;
    }
    // Tilting back from the limit, all three drift again, at one step a frame.
    tilt(-0.5);
    // A few frames let the drift get under way before the measurement starts.
    step(3);
    const float mountains = offset(puzzlePageLayer::MOUNTAINS_TAG);
    step(10);
    // Ten steps of 9.81 x -0.5 = -4.905 make -49.05 points; two drifts left running side by side
    // would give twice that.
    EXPECT_NEAR(offset(puzzlePageLayer::MOUNTAINS_TAG) - mountains, 10 * 9.81f * -0.5f, 1e-2f);
    EXPECT_TRUE(page_->isMountainsDrifting());
    EXPECT_TRUE(page_->isVolcanoDrifting());
}

// --- Taps --------------------------------------------------------------------------------------------

TEST_F(PuzzleSceneryTest, TheProfessorJumpsUpOnceATime) {
    buildReady();
    KORVO_TouchObject* prof = page_->getProfessor();
    ASSERT_NE(prof, nullptr);
    const engine::Vec2 home = prof->getPosition();
    tapNode(prof);
    // The second tap comes during the jump and must neither add a sound nor restart the movement,
    // or the heights and times below would not hold.
    tapNode(prof);
    EXPECT_EQ(sounds(), std::vector<std::string>{"prof_anim.mp3"});
    frames(0.5f);
    EXPECT_NEAR(prof->getPositionY(), home.y + 100.f, 0.5f);
    frames(1.6f);
    // By now 2.1 s have passed since the tap. The position has to be exactly the old one, as any
    // remainder would add up from jump to jump.
    EXPECT_EQ(prof->getPosition(), home);
    tapNode(prof);
    EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(PuzzleSceneryTest, APiecePickedUpOverTheSceneryKeepsItsTouch) {
    buildReady();
    KORVO_TouchObject* prof = page_->getProfessor();
    ASSERT_NE(prof, nullptr);
    const engine::Size size = prof->getContentSize();
    const engine::Vec2 onProfessor = prof->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
    // The piece now covers the professor's middle, so both could claim the same touch and only
    // their order decides.
    piece(2)->setPosition(onProfessor);
    press(onProfessor);
    EXPECT_EQ(page_->getDraggedPiece(), piece(2));
    release(onProfessor + engine::Vec2{1.f, 0.f});
    EXPECT_EQ(sounds(), std::vector<std::string>{"piecetap.mp3"}) << "the professor stays put";
    // The piece is moved off the professor, so that the next tap can reach him; this shows that
    // the touch before was withheld and that he was able to react.
    piece(2)->setPosition({1200.f, 60.f});
    tapNode(prof);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"piecetap.mp3", "prof_anim.mp3"}));
}

TEST_F(PuzzleSceneryTest, TheEggHatchesOnceThenEveryTapReplaysTheBlink) {
    buildReady();
    KORVO_TouchObject* egg = page_->getEgg();
    ASSERT_NE(egg, nullptr);
    tapNode(egg);
    frames(0.5f);
    tapNode(egg);  // during the hatching
    EXPECT_EQ(sounds(), std::vector<std::string>{"uovo_rotto_anim.mp3"});
    EXPECT_EQ(egg->getChildByTag(2)->getOpacity(), 255) << "cracked";
    frames(1.6f);  // 2.1 s: the hatchling is out and blinks by itself
    EXPECT_EQ(egg->getChildByTag(3)->getOpacity(), 255);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"uovo_rotto_anim.mp3", "uovo_occhi_anim2.mp3"}));
    // The hatchling's own blink has to be over before the trace is cleared, otherwise the taps
    // below could fall into it and be ignored.
    frames(3.f);
    trace_.clearLines();
    tapNode(egg);
    tapNode(egg);
    // Two taps, one sound: a blink under way is not restarted either.
    EXPECT_EQ(sounds(), std::vector<std::string>{"uovo_occhi_anim2.mp3"}) << "the blink, once, never the crack";
    frames(0.5f);
    EXPECT_EQ(egg->getChildByTag(4)->getOpacity(), 255) << "eyes open";
    EXPECT_EQ(egg->getChildByTag(6)->getOpacity(), 0) << "the shell top is gone";
}

TEST_F(PuzzleSceneryTest, TheCoconutsShakeFallAndComeBack) {
    buildReady();
    KORVO_TouchObject* coconut = page_->getCoconut1();
    ASSERT_NE(coconut, nullptr);
    const engine::Vec2 home1 = coconut->getPosition(), home2 = page_->getCoconut2()->getPosition();
    // The action is called directly, so this test does not depend on what a touch at the coconut's
    // place would hit.
    page_->coccoAction(coconut);
    page_->coccoAction(coconut);
    EXPECT_EQ(sounds(), std::vector<std::string>{"cocco_anim.mp3"});
    frames(1.6f + 1.f);  // 8 shakes of 0.2 s and the fall
    EXPECT_NEAR(coconut->getPositionY(), 0.f, 1e-3f);
    frames(3.3f);
    // 5.9 s after the start both coconuts are compared with the places noted beforehand, though
    // only the first was handed to the action.
    EXPECT_EQ(coconut->getPosition(), home1);
    EXPECT_EQ(page_->getCoconut2()->getPosition(), home2);
    EXPECT_EQ(coconut->getOpacity(), 255);
    // Being at home is not enough, as a coconut could just be passing through; no action may be
    // left running.
    EXPECT_FALSE(busy(coconut) || busy(page_->getCoconut2()));
}

TEST_F(PuzzleSceneryTest, TheChameleonTogglesItsSkinAndSpinsItsEyes) {
    buildReady();
    KORVO_TouchObject* lizard = page_->getLizard();
    ASSERT_NE(lizard, nullptr);
    engine::Node* skin = lizard->getChildren().front();
    page_->lucertolaAction(lizard);
    frames(1.f);
    // This call must be ignored: a second toggle would bring the skin back, and the opacity
    // expected below is 0.
    page_->lucertolaAction(lizard);  // the eyes still spin
    EXPECT_EQ(sounds(), std::vector<std::string>{"camaleont_anim.mp3"});
    EXPECT_EQ(skin->getOpacity(), 0);
    EXPECT_FALSE(page_->getLizardVisible());
    frames(0.7f);
    // After 1.7 s each eye has made two full turns, in opposite directions. The rotation is
    // compared as it stands, not reduced to 0 to 360.
    EXPECT_NEAR(page_->getLizardEyeRight()->getRotation(), 720.f, 1e-3f);
    EXPECT_NEAR(page_->getLizardEyeLeft()->getRotation(), -720.f, 1e-3f);
    page_->lucertolaAction(lizard);
    frames(1.f);
    EXPECT_EQ(skin->getOpacity(), 255);
    EXPECT_TRUE(page_->getLizardVisible());
}

TEST_F(PuzzleSceneryTest, ThePterodactylHoversFliesAwayAndComesHome) {
    buildReady();
    KORVO_TouchObject* ptero = page_->getPterodactyl();
    ASSERT_NE(ptero, nullptr);
    EXPECT_NE(ptero->getActionByTag(KORVO_FactoryAnimation::HOVER_TAG), nullptr);
    page_->pterodattiloAction(ptero);
    EXPECT_TRUE(ptero->getLocked());
    frames(1.f);
    page_->pterodattiloAction(ptero);
    EXPECT_EQ(sounds(), std::vector<std::string>{"ptero_anim2.mp3"});
    frames(1.05f);
    // The hover goes on during the flight and shifts the position, hence the tolerance of 15
    // points here and at home.
    EXPECT_TRUE(ptero->getPosition().fuzzyEquals({-200.f, 800.f}, 15.f)) << "away, the hover riding along";
    frames(3.1f);
    EXPECT_FALSE(ptero->getLocked());
    EXPECT_TRUE(ptero->getPosition().fuzzyEquals(page_->getPteroHome(), 15.f));
    // The flight must leave the tagged hover action alone; stopping everything on the node would
    // bring the creature home motionless.
    EXPECT_NE(ptero->getActionByTag(KORVO_FactoryAnimation::HOVER_TAG), nullptr) << "still hovering";
}

TEST_F(PuzzleSceneryTest, TheVolcanoErupts) {
    buildReady();
    KORVO_TouchObject* lava = page_->getEruption();
    ASSERT_NE(lava, nullptr);
    const engine::Vec2 home = lava->getPosition();
    page_->vulcanoAction(lava);
    frames(0.6f);
    page_->vulcanoAction(lava);
    EXPECT_EQ(sounds(), std::vector<std::string>{"vulcano_anim.mp3"});
    // Checked after the second call, so the rise of a third of the lava's height also shows that
    // the call did not lift it again.
    EXPECT_EQ(lava->getPositionY(), home.y + lava->getBoundingBox().size.height / 3.f);
    EXPECT_EQ(lava->getOpacity(), 255);
    frames(3.5f);
    EXPECT_EQ(lava->getPosition(), home);
    EXPECT_EQ(lava->getChildByTag(1)->getOpacity(), 0);
    EXPECT_EQ(lava->getChildByTag(2)->getOpacity(), 0);
}

TEST_F(PuzzleSceneryTest, ACloudIsDrawnFromTheClockAndRestartsAfterItsShow) {
    build();
    ASSERT_EQ(page_->getClouds().size(), 5u);
    KORVO_TouchObject* cloud = page_->getClouds()[2];
    cloud->setScale(2.f);
    const double now = engine::Director::getInstance()->getWallClockTime();
    const auto seconds = static_cast<uint64_t>(now);
    // The test repeats the seed startNuvola is expected to take from the clock: whole seconds
    // times the microseconds of the fraction, cut to unsigned. A clock of 1800000000.25 gives
    // 1800000000 x 250000 before the cut. No frame may run between reading the clock and the call,
    // or the seeds would differ.
    std::srand(static_cast<unsigned>(seconds * static_cast<uint64_t>((now - static_cast<double>(seconds)) * 1e6)));
    // These draws have to follow the order in which startNuvola makes them. The height comes out
    // at 400 to 799, k at 0 to 3 and the crossing at 14 to 39 seconds.
    const int y = 400 + std::rand() % 400;
    const int k = std::rand() % 4;
    const int crossing = std::rand() % 26 + 14;
    const float delay = static_cast<float>(std::rand() % 4 + 1) + static_cast<float>(std::rand() % 10) / 10.f;
    // Measured before the call, because startNuvola places the cloud by the width it still has and
    // then gives it a new scale.
    const float oldWidth = cloud->getBoundingBox().size.width;
    page_->startNuvola(cloud);

    EXPECT_EQ(cloud->getPosition(), (engine::Vec2{-oldWidth, static_cast<float>(y)}));
    // The larger k, the smaller the cloud and the further back it lies: k = 0 gives a scale of 20
    // / 6 = 3.33 at order -3, k = 3 gives 20 / 12 = 1.67 at order -6.
    EXPECT_FLOAT_EQ(cloud->getScale(), 800.f / 40.f / static_cast<float>(2 * (k + 3)));
    EXPECT_EQ(cloud->getLocalZOrder(), -3 - k);
    EXPECT_EQ(cloud->getPriorityTouch(), k == 0 ? 2 : k == 3 ? 7 : 5);
    EXPECT_EQ(cloud->getAnchorPoint(), (engine::Vec2{0.5f, 0.75f}));
    frames(delay - 0.05f);
    EXPECT_EQ(cloud->getPositionX(), -oldWidth) << "waits out its delay";
    // Together with the wait above this ends 0.05 s past the middle of the crossing; for a
    // crossing of 20 s that is 10.1 s more.
    frames(static_cast<float>(crossing) / 2.f + 0.1f);
    EXPECT_GT(cloud->getPositionX(), 0.f) << "crossing";

    // Each cloud's show, lightning or puff, ends with a new crossing from the left, in full view.
    std::set<std::string> shows;
    for (KORVO_TouchObject* tapped : page_->getClouds()) {
        trace_.clearLines();
        page_->nuvolaAction(tapped);
        EXPECT_TRUE(tapped->getLocked());
        page_->nuvolaAction(tapped);
        ASSERT_EQ(sounds().size(), 1u) << "one show at a time";
        shows.insert(sounds()[0]);
        frames(3.2f);
        EXPECT_FALSE(tapped->getLocked()) << "a new crossing";
        EXPECT_LT(tapped->getPositionX(), 0.f) << "from the left edge";
        EXPECT_EQ(tapped->getOpacity(), 255);
        frames(0.37f);
    }
    // The five clouds between them have to show both kinds, and nothing else. Which cloud shows
    // which is left open.
    EXPECT_EQ(shows, (std::set<std::string>{"fulmine_anim.mp3", "nuvola_anim.mp3"}));
}

TEST_F(PuzzleSceneryTest, SmokeRisesFromTheCrater) {
    build();
    engine::ParticleSystem* smoke = page_->getSmoke();
    ASSERT_NE(smoke, nullptr);
    // As a child of the volcano the smoke drifts along with it, and the position below is in the
    // volcano's space, not the page's.
    EXPECT_EQ(smoke->getParent(), page_->getVolcano());
    EXPECT_EQ(smoke->getLocalZOrder(), -2);
    EXPECT_EQ(smoke->getTotalParticles(), 100);
    EXPECT_EQ(smoke->getScale(), 3.f);
    EXPECT_EQ(smoke->getPosition(), (engine::Vec2{440.f, 619.f}));
}

}  // namespace
