/*
 * Runs the wobble and hover actions on one node in a live scene and checks where the node ends up.
 * Each test starts an action through the shared factory, then steps the director's main loop by
 * hand, so game time is exact and independent of the clock. Several tests repeat this with
 * different frame steps, since an action must end on the same values whether time comes in small,
 * uneven or huge pieces. Values halfway through an effect are checked just for the fine, steady
 * steps.
 */
#include "KORVO/KORVO_FactoryAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "KORVO_StageFixture.h"
#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"

namespace {

class FactoryAnimationTest : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        node_ = engine::Node::create();
        node_->setPosition(100.f, 200.f);
        // The scene keeps the node; `node_` is a plain pointer to it.
        scene_->addChild(node_);
    }
    // Steps the frames of `pattern` over and over for `seconds` of game time.
    void run(const std::vector<double>& pattern, double seconds) {
        double elapsed = 0.0;
        // Whole frames are run until `seconds` is reached, so the time can overshoot: 2.2 s in
        // steps of 0.9 takes three frames, 2.7 s.
        for (size_t i = 0; elapsed < seconds; ++i) {
            const double dt = pattern[i % pattern.size()];
            engine::Director::getInstance()->mainLoop(dt);
            elapsed += dt;
        }
    }

    KORVO_FactoryAnimation* factory_ = KORVO_FactoryAnimation::sharedInstance();
    engine::Node* node_ = nullptr;
};

// Frame steps that have broken action timing before: steady, slow, odd sizes, one huge step.
const std::vector<std::vector<double>> kStepPatterns = {{1.0 / 60.0}, {1.0 / 30.0}, {0.07, 0.013, 0.11, 0.0005}, {0.9}};

// Steps small enough to look at the middle of an effect.
bool fine(const std::vector<double>& pattern) { return pattern.size() == 1 && pattern[0] <= 1.0 / 30.0; }

TEST_F(FactoryAnimationTest, OneInstance) {
    EXPECT_EQ(KORVO_FactoryAnimation::sharedInstance(), factory_);
}

TEST_F(FactoryAnimationTest, WobbleEndsUprightWhateverTheStartTiltAndFrameSteps) {
    for (const auto& pattern : kStepPatterns) {
        SCOPED_TRACE(pattern.size() == 1 ? std::to_string(pattern[0]) : "odd steps");
        // Each pattern starts tilted again, as the previous round left the node upright.
        node_->setRotation(30.f);
        factory_->runRotationLeftRight(node_, 0.5f);
        if (fine(pattern)) {
            // 0.45 s rounded up to whole frames is still under the 0.5 s delay, at 30 frames per
            // second too (14 frames, 0.467 s).
            run(pattern, 0.45);
            EXPECT_EQ(node_->getRotation(), 30.f) << "still waiting out the delay";
        }
        // Even without the first run, 2.2 s covers the 0.5 s delay and the 1.6 s wobble.
        run(pattern, 2.2);
        EXPECT_EQ(node_->getRotation(), 0.f);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << "delay + 1.6 s, then done";
    }
}

TEST_F(FactoryAnimationTest, WobbleSwingsToEightDegreesEachWay) {
    factory_->runRotationLeftRight(node_, 0.f);
    float highest = 0.f, lowest = 0.f;
    // 100 frames are 1.67 s, just over the 1.6 s of a wobble without delay, so both extremes are
    // seen.
    for (int i = 0; i < 100; ++i) {
        engine::Director::getInstance()->mainLoop(1.0 / 60.0);
        highest = std::max(highest, node_->getRotation());
        lowest = std::min(lowest, node_->getRotation());
    }
    EXPECT_FLOAT_EQ(highest, 8.f);
    EXPECT_FLOAT_EQ(lowest, -8.f);
}

TEST_F(FactoryAnimationTest, RepeatedWobbleNeverEnds) {
    factory_->runRotationLeftRight(node_, 0.2f, true);
    // Over ten times the length of a single wobble; the one action must still be there.
    run({1.0 / 60.0}, 18.0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(FactoryAnimationTest, HoverComesBackToWhereItStarted) {
    for (const auto& pattern : kStepPatterns) {
        node_->setPosition(100.f, 200.f);
        node_->setRotation(3.f);
        engine::Action* hover = factory_->runLittleRotationAnimation(node_, 1.9f, 12.f, 4.6f, false);
        ASSERT_NE(hover, nullptr);
        EXPECT_EQ(hover->getTag(), KORVO_FactoryAnimation::HOVER_TAG);
        if (fine(pattern)) {
            // Half of the 4.6 s, where the bob of 12 is at its top: 200 + 12 = 212.
            run(pattern, 2.3);
            EXPECT_NEAR(node_->getPositionY(), 212.f, 0.01f) << "up by dy at half time";
        }
        // Longer than a whole hover by itself, so the coarse patterns, which skip the run above,
        // finish too.
        run(pattern, 4.7);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(node_->getPositionX(), 100.f, 1e-4f);
        EXPECT_NEAR(node_->getPositionY(), 200.f, 1e-3f);
        EXPECT_NEAR(node_->getRotation(), 3.f, 1e-4f);
    }
}

TEST_F(FactoryAnimationTest, RepeatedHoverRunsUntilItsTagIsStopped) {
    factory_->runLittleRotationAnimation(node_, 1.9f, 12.f, true);
    run({1.0 / 60.0}, 30.0);
    ASSERT_NE(node_->getActionByTag(KORVO_FactoryAnimation::HOVER_TAG), nullptr);
    node_->stopActionByTag(KORVO_FactoryAnimation::HOVER_TAG);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // Taken after the stop: the hover may be cut off anywhere, and the node has to stay there.
    const engine::Vec2 stopped = node_->getPosition();
    run({1.0 / 60.0}, 1.0);
    EXPECT_EQ(node_->getPosition(), stopped);
}

TEST_F(FactoryAnimationTest, TwoHoversAddTheirMovements) {
    factory_->runLittleRotationAnimation(node_, 2.f, 10.f, 4.f, false);
    factory_->runLittleRotationAnimation(node_, 3.f, 5.f, 4.f, false);
    // A quarter of the 4 s: the sways of 2 and 3 degrees add up to 5. If each hover set the
    // rotation outright, the last one would win.
    run({1.0 / 60.0}, 1.0);
    EXPECT_NEAR(node_->getRotation(), 5.f, 1e-3f) << "both sways at their first peak";
    // At 2 s in all, the bobs of 10 and 5 give 200 + 15 = 215.
    run({1.0 / 60.0}, 1.0);
    EXPECT_NEAR(node_->getPositionY(), 215.f, 1e-3f) << "both bobs at their top";
    // 4.1 s in all, a little past the end, so both offsets are taken back in full.
    run({1.0 / 60.0}, 2.1);
    EXPECT_NEAR(node_->getPositionY(), 200.f, 1e-3f);
    EXPECT_NEAR(node_->getRotation(), 0.f, 1e-3f);
}

TEST_F(FactoryAnimationTest, RandomHoverLastsFrom4Point60To4Point90InHundredths) {
    // The fixed seed makes the draws repeatable. With 31 possible values, 2000 draws leave
    // practically no chance of one being missed.
    engine::Random::seedAll(11);
    std::set<int> hundredths;
    for (int i = 0; i < 2000; ++i) {
        const float seconds = KORVO_FactoryAnimation::randomHoverDuration();
        const int h = static_cast<int>(std::lround(seconds * 100.f));
        // The duration must be a whole number of hundredths, apart from float rounding.
        EXPECT_NEAR(seconds * 100.f, h, 1e-3f);
        hundredths.insert(h);
    }
    EXPECT_EQ(*hundredths.begin(), 460);
    EXPECT_EQ(*hundredths.rbegin(), 490);
    EXPECT_EQ(hundredths.size(), 31u);
}

TEST_F(FactoryAnimationTest, PlaysAnEffect) {
    sound("ding.mp3");
    factory_->funcPlayEffect("ding.mp3");
    EXPECT_EQ(sounds(), std::vector<std::string>{"ding.mp3"});
}

TEST_F(FactoryAnimationTest, NoNodeNoAction) {
    EXPECT_EQ(factory_->runRotationLeftRight(nullptr, 0.f), nullptr);
    EXPECT_EQ(factory_->runLittleRotationAnimation(nullptr, 1.f, 1.f, 1.f, true), nullptr);
}

}  // namespace
