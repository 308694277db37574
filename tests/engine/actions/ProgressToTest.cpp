/*
 * Runs ProgressTo actions on a 200-wide ProgressBar, steps frames until they finish, and checks
 * the percentage left behind. SetUp puts the bar in the scene; the tests choose a starting value,
 * run an action and compare the result with its target.
 */
#include "engine/actions/ProgressTo.h"

#include <gtest/gtest.h>

#include <limits>

#include "ActionTestFixture.h"
#include "engine/actions/EaseRate.h"
#include "engine/sprite/ProgressBar.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

class ProgressToTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Sprite* line = Sprite::create();
        line->setContentSize({200.f, 20.f});
        bar_ = ProgressBar::create(line);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // bar_.
        ASSERT_NE(bar_, nullptr);
        bar_->setMidpoint({0.f, 0.f});
        bar_->setBarChangeRate({1.f, 0.f});
        scene_->addChild(bar_);
    }
    ProgressBar* bar_ = nullptr;
};

TEST_F(ProgressToTest, StartsFromTheCurrentValueAndLandsExactlyOnTheTarget) {
    // A third of a hundred, three times: the float sum is not 100, the action's ends are.
    const float targets[] = {100.f / 3.f, 200.f / 3.f, 100.f};
    for (const StepPattern& pattern : stepPatterns()) {
        SCOPED_TRACE(pattern.name);
        // The previous pattern left the bar at 100, so each pattern starts again from zero.
        bar_->setPercentage(0.f);
        for (float target : targets) {
            bar_->runAction(ProgressTo::create(1.f, target));
            runUntilIdle(bar_, pattern.steps);
            EXPECT_EQ(bar_->getPercentage(), target);
        }
    }
}

TEST_F(ProgressToTest, HalfwayInTimeIsHalfwayInValue) {
    bar_->setPercentage(20.f);
    bar_->runAction(ProgressTo::create(1.f, 60.f));
    // Thirty frames of 1/60 s are half of the one-second run: 20 + (60 - 20) * 0.5 = 40, and 40 %
    // of the 200-wide bar is 80.
    for (int i = 0; i < 30; ++i) frame(1.f / 60.f);
    EXPECT_NEAR(bar_->getPercentage(), 40.f, 1e-3f);
    EXPECT_NEAR(bar_->getVisibleRect().size.width, 80.f, 1e-2f) << "the bar shows what the value says";
}

TEST_F(ProgressToTest, TargetsOutsideTheBarAreClampedAndOtherNodesAreLeftAlone) {
    EXPECT_EQ(ProgressTo::create(1.f, 250.f)->getTargetPercentage(), 100.f);
    EXPECT_EQ(ProgressTo::create(1.f, -5.f)->getTargetPercentage(), 0.f);
    EXPECT_EQ(ProgressTo::create(1.f, std::numeric_limits<float>::quiet_NaN())->getTargetPercentage(), 0.f);

    node_->setPosition({3.f, 4.f});
    node_->runAction(ProgressTo::create(0.2f, 50.f));
    runUntilIdle(node_, {1.f / 60.f});
    EXPECT_EQ(node_->getPosition(), (Vec2{3.f, 4.f}));
}

TEST_F(ProgressToTest, ClonesAndEasesKeepTheTarget) {
    bar_->setPercentage(10.f);
    auto* original = ProgressTo::create(0.5f, 90.f);
    // Only the clone runs, so reaching 90 shows that it took over the target.
    bar_->runAction(EaseInOut::create(original->clone(), 2.f));
    runUntilIdle(bar_, {1.f / 60.f});
    EXPECT_EQ(bar_->getPercentage(), 90.f);
}

}  // namespace
}  // namespace engine
