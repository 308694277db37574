/*
 * Checks the easing curves first as plain functions of progress, then as actions wrapped round
 * moves on a node. A table of curves drives the function tests, which sample it for exact ends,
 * shape, mirroring and finite results outside 0 to 1. A table of factories drives the action
 * tests, which run an eased move frame by frame until the node is idle. The two halves depend on
 * each other: a move can land exactly on its target because its curve returns exactly 1 at the
 * end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBack.h"
#include "engine/actions/EaseBounce.h"
#include "engine/actions/EaseElastic.h"
#include "engine/actions/EaseExponential.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/EaseSine.h"
#include "engine/actions/Easing.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Monotonic curves may not fall between samples and stay within 0 to 1. Overshoots must leave that
// range somewhere, and Rebounds must fall at some point while staying inside it.
enum class Shape { Monotonic, Overshoots, Rebounds };

struct Curve {
    const char* name;
    std::function<float(float)> f;
    Shape shape;
    // The In curve this one mirrors (out(t) = 1 - in(1 - t)), if it is an Out curve.
    std::function<float(float)> mirrorOf;
};

// The names are more than labels: a name containing "InOut" switches on the symmetry check, so a
// new entry has to follow that spelling. A curve with an empty mirrorOf skips the mirror check.
std::vector<Curve> curves() {
    using namespace easing;
    // Binds the second argument so that two-parameter curves fit the one-argument signature. The
    // inner lambda captures f and p by value, because it outlives this call inside the returned
    // table.
    auto withRate = [](float (*f)(float, float), float p) { return [f, p](float t) { return f(t, p); }; };
    return {
        {"easeIn 2", withRate(easeIn, 2.f), Shape::Monotonic, {}},
        {"easeOut 2", withRate(easeOut, 2.f), Shape::Monotonic, withRate(easeIn, 2.f)},
        {"easeInOut 2", withRate(easeInOut, 2.f), Shape::Monotonic, {}},
        {"easeIn 0.4", withRate(easeIn, 0.4f), Shape::Monotonic, {}},
        {"easeOut 3.5", withRate(easeOut, 3.5f), Shape::Monotonic, withRate(easeIn, 3.5f)},
        {"easeInOut 1", withRate(easeInOut, 1.f), Shape::Monotonic, {}},
        {"exponentialIn", exponentialIn, Shape::Monotonic, {}},
        {"exponentialOut", exponentialOut, Shape::Monotonic, exponentialIn},
        {"exponentialInOut", exponentialInOut, Shape::Monotonic, {}},
        {"sineIn", sineIn, Shape::Monotonic, {}},
        {"sineOut", sineOut, Shape::Monotonic, sineIn},
        {"sineInOut", sineInOut, Shape::Monotonic, {}},
        {"elasticIn 0.3", withRate(elasticIn, 0.3f), Shape::Overshoots, {}},
        {"elasticOut 0.4", withRate(elasticOut, 0.4f), Shape::Overshoots, withRate(elasticIn, 0.4f)},
        {"elasticInOut 0.3", withRate(elasticInOut, 0.3f), Shape::Overshoots, {}},
        {"elasticIn 10", withRate(elasticIn, 10.f), Shape::Monotonic, {}},
        {"bounceIn", bounceIn, Shape::Rebounds, {}},
        {"bounceOut", bounceOut, Shape::Rebounds, bounceIn},
        {"bounceInOut", bounceInOut, Shape::Rebounds, {}},
        {"backIn", backIn, Shape::Overshoots, {}},
        {"backOut", backOut, Shape::Overshoots, backIn},
        {"backInOut", backInOut, Shape::Overshoots, {}},
    };
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        // No tolerance here: a curve ending at 0.99999 would leave an eased move short of its
        // target.
        EXPECT_EQ(c.f(0.f), 0.f);
        EXPECT_EQ(c.f(1.f), 1.f);
    }
}

TEST(EasingTest, CurvesHaveTheirShape) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        bool monotonic = true, leaves = false;
        float previous = c.f(0.f);
        for (int i = 1; i <= 1000; ++i) {
            const float value = c.f(static_cast<float>(i) / 1000.f);
            // A NaN compares false in both range tests below, so without this check it would pass
            // as monotonic and in range.
            ASSERT_TRUE(std::isfinite(value));
            // The slack of 1e-6 absorbs float rounding between neighbouring samples, which matters
            // where a curve is nearly flat.
            if (value < previous - 1e-6f) monotonic = false;
            if (value < -1e-4f || value > 1.f + 1e-4f) leaves = true;
            previous = value;
        }
        switch (c.shape) {
            case Shape::Monotonic:
                EXPECT_TRUE(monotonic);
                EXPECT_FALSE(leaves);
                break;
            // Monotonicity is left unchecked here, since leaving the range is what defines this
            // shape.
            case Shape::Overshoots:
                EXPECT_TRUE(leaves);
                break;
            case Shape::Rebounds:
                EXPECT_FALSE(monotonic);
                EXPECT_FALSE(leaves);
                break;
        }
    }
}

TEST(EasingTest, OutCurvesAreTheirInCurvesPlayedBackwardsAndInOutIsSymmetric) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i <= 20; ++i) {
            const float t = static_cast<float>(i) / 20.f;
            if (c.mirrorOf) {
                // For rate 2 at t = 0.25 the In curve gives 0.75 squared = 0.5625, so the Out
                // curve must give 0.4375.
                EXPECT_NEAR(c.f(t), 1.f - c.mirrorOf(1.f - t), 1e-5);
            }
            // An InOut curve is its own mirror image, which also pins its value at t = 0.5 to one
            // half.
            if (std::string(c.name).find("InOut") != std::string::npos) {
                EXPECT_NEAR(c.f(t), 1.f - c.f(1.f - t), 1e-5);
            }
        }
    }
}

TEST(EasingTest, ProgressOutsideTheUnitIntervalGivesNoNaN) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        // Fractional rates such as 0.4 and 3.5 are the hard cases: std::pow of a negative base
        // with a non-integer exponent is NaN. Below 0 the base t is negative, and above 1 the base
        // 1 - t is.
        for (float t : {-0.5f, -0.01f, 1.01f, 1.5f}) EXPECT_TRUE(std::isfinite(c.f(t))) << t;
    }
}

class EaseActionTest : public ActionTest {};

// Pairs a label with a factory that wraps a given action, so a test can apply the same checks to
// every ease without knowing its extra arguments.
std::vector<std::pair<const char*, std::function<ActionInterval*(ActionInterval*)>>> easeActions() {
    return {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 3.f); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a, 10.f); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
    };
}

TEST_F(EaseActionTest, EasedMovesEndExactlyOnTheirTargetWhateverTheSteps) {
    for (const auto& [name, ease] : easeActions()) {
        for (const StepPattern& pattern : stepPatterns()) {
            SCOPED_TRACE(std::string(name) + ", " + pattern.name);
            // The node is reused and the previous round left it on the target. Without this reset
            // the next move would cover no distance and its end check would prove nothing.
            node_->setPosition(3.f, 4.f);
            ActionInterval* action = ease(MoveTo::create(0.8f, {-12.34f, 56.78f}));
            ASSERT_NE(action, nullptr);
            // The ease must take over the duration of the action it wraps.
            EXPECT_EQ(action->getDuration(), 0.8f);
            node_->runAction(action);
            runUntilIdle(node_, pattern.steps);
            EXPECT_EQ(node_->getPosition(), (Vec2{-12.34f, 56.78f}));
        }
    }
}

TEST_F(EaseActionTest, TheEaseShapesTheProgressOfTheInnerAction) {
    node_->setPosition(0.f, 0.f);
    node_->runAction(EaseIn::create(MoveTo::create(1.f, {100.f, 0.f}), 2.f));
    frame(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 25.f, 1e-4);  // 0.5 squared
    // Total progress is now 0.75, and 0.75 squared is 0.5625.
    frame(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 56.25f, 1e-4);
}

TEST_F(EaseActionTest, ReverseIsTheMirroredEaseOverTheReversedAction) {
    for (const auto& [name, ease] : easeActions()) {
        SCOPED_TRACE(name);
        // The factories return ActionInterval, but ease() and reverse() are needed here. The cast
        // is unchecked, so each table entry has to create an ActionEase.
        auto* forward = static_cast<ActionEase*>(ease(MoveBy::create(1.f, {10.f, 0.f})));
        ActionEase* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        // For EaseIn with rate 2 at t = 0.1, the reverse must give 1 - 0.9 squared = 0.19.
        for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) EXPECT_NEAR(back->ease(t), 1.f - forward->ease(1.f - t), 1e-5) << t;
        node_->setPosition(0.f, 0.f);
        node_->runAction(Sequence::create(forward, back));
        runUntilIdle(node_, {0.1f});
        // The way back is checked with a small tolerance, since adding and subtracting float
        // offsets can leave a remainder.
        EXPECT_NEAR(node_->getPositionX(), 0.f, 1e-5);
    }
}

// The callback sits halfway through the sequence. An elastic curve runs from 0 to 1 but leaves
// that range on the way, so its progress must turn back at some point, and the sequence may not
// fire the callback again because of that.
TEST_F(EaseActionTest, AnEaseOverASequenceStillFiresEachCallbackOnce) {
    int calls = 0;
    auto* sequence = Sequence::create(MoveBy::create(0.5f, {10.f, 0.f}), CallFunc::create([&] { ++calls; }),
                                      MoveBy::create(0.5f, {10.f, 0.f}));
    node_->setPosition(0.f, 0.f);
    node_->runAction(EaseElasticOut::create(sequence, 0.3f));
    runUntilIdle(node_, {1.f / 60.f});
    EXPECT_EQ(calls, 1);
    // Despite the swings, the two moves of 10 must add up to exactly 20 at the end.
    EXPECT_EQ(node_->getPositionX(), 20.f);
}

TEST_F(EaseActionTest, BadArgumentsGiveNullAndOneLogLine) {
    const struct {
        const char* name;
        std::function<Action*()> make;
    } cases[] = {
        {"null action", [] { return EaseSineIn::create(nullptr); }},
        {"zero rate", [] { return EaseIn::create(MoveBy::create(1.f, {}), 0.f); }},
        {"negative period", [] { return EaseElasticOut::create(MoveBy::create(1.f, {}), -0.3f); }},
        {"NaN rate", [] { return EaseInOut::create(MoveBy::create(1.f, {}), std::nanf("")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the count at the lines of this case alone. It has to exist
        // before make() runs, as the line is logged during creation.
        Log::Capture log;
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

}  // namespace
}  // namespace engine
