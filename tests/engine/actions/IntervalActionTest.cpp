/*
 * Checks the actions that change a node over a duration: moves, turns, scales, skews, fades,
 * tints, jumps, curves, blinks and delays. A table describes how to prepare a node, build an
 * action and test its end state; the first test runs the table against several durations and the
 * shared step patterns. The others pin down single behaviours by stepping frames and reading the
 * node in between: progress, the start value being read at run time, relative actions adding up,
 * reversal and cloning. The end state is mostly compared exactly, since an action must land on its
 * end value and not merely near it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ActionTestFixture.h"
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SkewBy.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// One interval action: how the node starts, the action, and the exact state it must end in.
struct IntervalCase {
    const char* name;
    // Called on a new node before the action is run, so the start value is in place when the
    // action reads it.
    std::function<void(Node&)> prepare;
    // Takes the duration as a parameter, so that one table entry serves every duration tried.
    std::function<FiniteTimeAction*(float duration)> make;
    std::function<void(const Node&)> expectEnd;
};

// Neither coordinate is zero, so an action that took an offset for a position, or the reverse,
// would end in the wrong place.
const Vec2 kStart{10.f, 20.f};

std::vector<IntervalCase> intervalCases() {
    // The point is captured by value: the inner callback runs long after this call has returned.
    auto at = [](Vec2 p) { return [p](Node& n) { n.setPosition(p); }; };
    return {
        {"MoveTo", at(kStart),
         [](float d) {
             return MoveTo::create(d, {-35.5f, 140.25f});
         },
         [](const Node& n) {
             EXPECT_EQ(n.getPosition(), (Vec2{-35.5f, 140.25f}));
         }},
        {"MoveBy", at(kStart),
         [](float d) {
             return MoveBy::create(d, {0.3f, -0.7f});
         },
         [](const Node& n) {
             // The expected value is the float sum of start and offset, so rounding is the same on
             // both sides and exact comparison holds.
             EXPECT_EQ(n.getPosition(), (kStart + Vec2{0.3f, -0.7f}));
         }},
        {"ScaleTo", [](Node& n) { n.setScale(1.7f); }, [](float d) { return ScaleTo::create(d, 0.1f, 2.3f); },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.1f);
             EXPECT_EQ(n.getScaleY(), 2.3f);
         }},
        {"ScaleBy", [](Node& n) { n.setScale(2.f, 3.f); }, [](float d) { return ScaleBy::create(d, 1.5f, 0.3f); },
         [](const Node& n) {
             // ScaleBy multiplies the scale the node has: 2 × 1.5 = 3 across, and 3 × 0.3 upwards.
             EXPECT_EQ(n.getScaleX(), 2.f * 1.5f);
             EXPECT_EQ(n.getScaleY(), 3.f * 0.3f);
         }},
        {"RotateTo", [](Node& n) { n.setRotation(370.f); }, [](float d) { return RotateTo::create(d, -10.1f); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), -10.1f); }},
        {"RotateBy", [](Node& n) { n.setRotation(12.f); }, [](float d) { return RotateBy::create(d, 33.3f); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 12.f + 33.3f); }},
        {"SkewBy",
         [](Node& n) {
             n.setSkewX(2.5f);
             n.setSkewY(-1.f);
         },
         [](float d) { return SkewBy::create(d, 5.f, -0.75f); },
         [](const Node& n) {
             EXPECT_EQ(n.getSkewX(), 2.5f + 5.f);
             // Skew is added on each axis by itself: -1 - 0.75 = -1.75.
             EXPECT_EQ(n.getSkewY(), -1.f - 0.75f);
         }},
        {"FadeTo", [](Node& n) { n.setOpacity(255); }, [](float d) { return FadeTo::create(d, 77); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 77); }},
        {"FadeIn", [](Node& n) { n.setOpacity(3); }, [](float d) { return FadeIn::create(d); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [](Node& n) { n.setOpacity(200); }, [](float d) { return FadeOut::create(d); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"TintTo",
         [](Node& n) {
             n.setColor({255, 255, 255});
         },
         [](float d) { return TintTo::create(d, 10, 200, 31); },
         [](const Node& n) {
             EXPECT_EQ(n.getColor(), (Color3B{10, 200, 31}));
         }},
        {"TintBy",
         [](Node& n) {
             n.setColor({200, 100, 0});
         },
         [](float d) { return TintBy::create(d, -101, 55, 7); },
         [](const Node& n) {
             // The change is added per channel: 200 - 101 = 99, 100 + 55 = 155, 0 + 7 = 7. None of
             // them leaves 0 to 255, so no limit comes into play.
             EXPECT_EQ(n.getColor(), (Color3B{99, 155, 7}));
         }},
        {"JumpTo", at(kStart),
         [](float d) {
             return JumpTo::create(d, {100.1f, 50.7f}, 40.f, 3);
         },
         [](const Node& n) {
             // The jump height must have dropped out completely by the end; any remainder of the
             // 40 would show in y.
             EXPECT_EQ(n.getPosition(), (Vec2{100.1f, 50.7f}));
         }},
        {"JumpBy", at(kStart),
         [](float d) {
             return JumpBy::create(d, {-7.3f, 0.9f}, 25.f, 2);
         },
         [](const Node& n) {
             EXPECT_EQ(n.getPosition(), (kStart + Vec2{-7.3f, 0.9f}));
         }},
        {"BezierTo", at(kStart),
         [](float d) {
             return BezierTo::create(d, {{0.f, 300.f}, {200.f, -50.f}, {77.7f, 3.3f}});
         },
         [](const Node& n) {
             // The third point is where the curve ends; the first two just bend the path.
             EXPECT_EQ(n.getPosition(), (Vec2{77.7f, 3.3f}));
         }},
        {"BezierBy", at(kStart),
         [](float d) {
             return BezierBy::create(d, {{5.f, 9.f}, {-4.f, 2.f}, {1.1f, -2.2f}});
         },
         [](const Node& n) {
             // For the relative curve the points are offsets from the start, so the last one is
             // added to kStart.
             EXPECT_EQ(n.getPosition(), (kStart + Vec2{1.1f, -2.2f}));
         }},
        {"Blink", [](Node& n) { n.setVisible(true); }, [](float d) { return Blink::create(d, 7); },
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"Blink of a hidden node", [](Node& n) { n.setVisible(false); }, [](float d) { return Blink::create(d, 2); },
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"DelayTime", at(kStart), [](float d) { return DelayTime::create(d); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kStart); }},
    };
}

class IntervalActionTest : public ActionTest {};

// Every action ends exactly on its end value, on the frame at which the steps reach its duration,
// whatever the steps are.
TEST_F(IntervalActionTest, EndsExactlyOnTheFrameThatReachesTheDuration) {
    for (float duration : {0.3f, 1.f, 2.45f}) {
        for (const IntervalCase& c : intervalCases()) {
            for (const StepPattern& pattern : stepPatterns()) {
                SCOPED_TRACE(std::string(c.name) + ", " + pattern.name + ", " + std::to_string(duration) + " s");
                // A new node for each combination, so no state or running action of an earlier one
                // can affect the result.
                Node* node = Node::create();
                scene_->addChild(node);
                c.prepare(*node);
                node->runAction(c.make(duration));

                const Run run = runUntilIdle(node, pattern.steps);
                c.expectEnd(*node);
                // Finds the step that the last frame used, in the same cyclic way as runUntilIdle.
                // After 7 frames of a four-step pattern, (7 - 1) % 4 = 2 gives the third step.
                const float lastStep = pattern.steps[static_cast<size_t>(run.frames - 1) % pattern.steps.size()];
                // The slack absorbs float rounding. Three steps of 0.1f add up to slightly less
                // than 0.3f, and yet the action has to end on the third frame.
                EXPECT_GE(run.seconds, duration * (1.0 - 1e-5)) << "finished early";
                // Without its last step the run must still be short of the duration; otherwise the
                // action should have ended a frame sooner. One step of 50 s passes, as 50 - 50 =
                // 0.
                EXPECT_LT(run.seconds - lastStep, duration * (1.0 - 1e-5)) << "finished a frame late";
                node->removeFromParent();
            }
        }
    }
}

TEST_F(IntervalActionTest, SixtyFramesOfASixtiethFinishAOneSecondActionOnFrameSixty) {
    node_->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    for (int i = 0; i < 59; ++i) frame(1.f / 60.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // After 59 of 60 frames the node is near 59, so finishing early by a generous tolerance would
    // be noticed.
    EXPECT_LT(node_->getPositionX(), 60.f);
    frame(1.f / 60.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getPositionX(), 60.f);
}

TEST_F(IntervalActionTest, ProgressIsLinearInTime) {
    node_->setPosition(0.f, 0.f);
    node_->runAction(MoveTo::create(2.f, {100.f, -40.f}));
    frame(0.5f);
    // 0.5 s of 2 s is a quarter of the way: 25 of 100, and -10 of -40.
    EXPECT_NEAR(node_->getPositionX(), 25.f, 1e-4);
    EXPECT_NEAR(node_->getPositionY(), -10.f, 1e-4);
    frame(1.f);
    EXPECT_NEAR(node_->getPositionX(), 75.f, 1e-4);
}

TEST_F(IntervalActionTest, AToActionStartsFromWhereTheNodeIsWhenItStarts) {
    node_->setOpacity(100);
    FadeTo* fade = FadeTo::create(1.f, 200);
    node_->setOpacity(0);  // after create, before run: the run reads this
    node_->runAction(fade);
    frame(0.5f);
    // Halfway from 0 to 200. Had the start been read at creation, it would be halfway from 100 to
    // 200, which is 150.
    EXPECT_EQ(node_->getOpacity(), 100);
}

TEST_F(IntervalActionTest, RotateToTurnsTheShortWayAndEndsOnTheAngleGiven) {
    // The halfway angles show that the start is shifted by whole turns until it lies within 180
    // degrees of the target, which itself stays as given. From 350 to 10 the start counts as -10,
    // with its middle at 0; from 10 to 350 it counts as 370, with its middle at 360.
    const struct {
        float from, to, halfway;
    } cases[] = {
        {350.f, 10.f, 0.f},    // through 0, not back through 180
        {10.f, 350.f, 360.f},  // the other way round: 20 degrees anticlockwise
        {370.f, 10.f, 10.f},   // already there
        {-720.f, 90.f, 45.f}, {0.f, -90.f, -45.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        node_->setRotation(c.from);
        node_->runAction(RotateTo::create(1.f, c.to));
        frame(0.5f);
        EXPECT_NEAR(node_->getRotation(), c.halfway, 1e-3);
        frame(0.5f);
        // Exact, and not merely the same direction: 350 must not come out as -10.
        EXPECT_EQ(node_->getRotation(), c.to);
    }
}

TEST_F(IntervalActionTest, RelativeMovesAndTurnsStackWithWhateverElseMovesTheNode) {
    // Two relative actions on one node add up.
    node_->setPosition(kStart);
    node_->setRotation(5.f);
    node_->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    node_->runAction(MoveBy::create(1.f, {0.f, -4.f}));
    node_->runAction(RotateBy::create(1.f, 30.f));
    node_->runAction(RotateBy::create(1.f, -10.f));
    frame(0.5f);
    // Half of each move has been added: 5 across and -2 down from the start.
    EXPECT_EQ(node_->getPosition(), (kStart + Vec2{5.f, -2.f}));
    // 5 + 15 - 5 = 15, as both turns are halfway; at the end it is 5 + 30 - 10 = 25.
    EXPECT_FLOAT_EQ(node_->getRotation(), 15.f);
    frame(0.5f);
    EXPECT_EQ(node_->getPosition(), (kStart + Vec2{10.f, -4.f}));
    EXPECT_FLOAT_EQ(node_->getRotation(), 25.f);

    // A jump made by someone else mid-move is kept: the move's offset rides on top of it.
    node_->setPosition({0.f, 0.f});
    node_->runAction(MoveBy::create(1.f, {0.f, 8.f}));
    frame(0.5f);
    // The move has brought y to 4 by now, so this shifts the node by 100 in x alone. The move's
    // remaining 4 must come on top; writing start plus offset afresh would pull x back to 0.
    node_->setPosition({100.f, 4.f});
    frame(0.5f);
    EXPECT_EQ(node_->getPosition(), (Vec2{100.f, 8.f}));
}

TEST_F(IntervalActionTest, JumpsRiseToTheirHeightAndLandOnTheLine) {
    node_->setPosition(0.f, 0.f);
    node_->runAction(JumpBy::create(1.f, {90.f, 0.f}, 40.f, 3));
    float highest = 0.f;
    int landings = 0;
    // A landing is counted when y drops below 0.5 after having been above it, so several low
    // frames in a row count once.
    bool wasUp = false;
    for (int i = 0; i < 600; ++i) {
        frame(1.f / 600.f);
        const float y = node_->getPositionY();
        highest = std::max(highest, y);
        if (wasUp && y < 0.5f) ++landings;
        wasUp = y >= 0.5f;
    }
    // Frames sample the path and may miss the exact top, hence the tolerance.
    EXPECT_NEAR(highest, 40.f, 0.1f);
    EXPECT_EQ(landings, 3);
    EXPECT_EQ(node_->getPosition(), (Vec2{90.f, 0.f}));
}

TEST_F(IntervalActionTest, BlinkHidesAndShowsOncePerBlink) {
    node_->runAction(Blink::create(1.f, 4));
    int shows = 0;
    // Taken from the node before the first frame, so that the loop counts just the changes from
    // hidden to shown.
    bool visible = node_->isVisible();
    for (int i = 0; i < 100; ++i) {
        frame(0.01f);
        // Each of the four blinks covers 25 frames and hides first, so its second half brings one
        // such change.
        if (node_->isVisible() && !visible) ++shows;
        visible = node_->isVisible();
    }
    EXPECT_EQ(shows, 4);
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(IntervalActionTest, StoppedBlinkRestoresTheVisibility) {
    node_->runAction(Blink::create(1.f, 1));
    frame(0.1f);  // the hidden half of the blink
    ASSERT_FALSE(node_->isVisible());
    // The blink is cut off while the node is hidden. Without the restore, stopping it would leave
    // the node invisible for good.
    node_->stopAllActions();
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(IntervalActionTest, ReversesUndoTheirAction) {
    node_->setPosition(kStart);
    node_->setRotation(5.f);
    node_->setScale(2.f);
    node_->setSkewX(3.f);
    node_->setColor({100, 100, 100});
    // The tint passes through 150, 40 and 200, inside the channel range, so nothing is cut off
    // that the reverse could not bring back.
    auto* there =
        Sequence::create(MoveBy::create(0.5f, {30.f, -12.f}), RotateBy::create(0.5f, 80.f), ScaleBy::create(0.5f, 4.f),
                         TintBy::create(0.5f, 50, -60, 100), JumpBy::create(0.5f, {3.f, 4.f}, 10.f, 2),
                         BezierBy::create(0.5f, {{1, 9}, {5, 7}, {2, 2}}), SkewBy::create(0.5f, 5.f, -2.f));
    ASSERT_NE(there, nullptr);
    auto* back = there->reverse();
    ASSERT_NE(back, nullptr);
    // The second half begins where the first left the node, so each reversed child must undo
    // exactly one step, the last one first.
    node_->runAction(Sequence::create(there, back));
    // Steps of 0.07 s do not divide the 0.5 s children evenly, so frames run across the borders
    // between them.
    runUntilIdle(node_, {0.07f});
    // Offsets added and taken away in float leave small remainders, so closeness is asked for
    // here.
    EXPECT_TRUE(node_->getPosition().fuzzyEquals(kStart, 1e-4f));
    EXPECT_NEAR(node_->getRotation(), 5.f, 1e-4);
    EXPECT_NEAR(node_->getScale(), 2.f, 1e-5);
    EXPECT_NEAR(node_->getSkewX(), 3.f, 1e-5);
    EXPECT_NEAR(node_->getSkewY(), 0.f, 1e-5);
    EXPECT_EQ(node_->getColor(), (Color3B{100, 100, 100}));
}

TEST_F(IntervalActionTest, ToActionsHaveNoReverse) {
    Log::Capture log;
    EXPECT_EQ(MoveTo::create(1.f, {})->reverse(), nullptr);
    EXPECT_EQ(JumpTo::create(1.f, {}, 1.f, 1)->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(1.f, {})->reverse(), nullptr);
    // A relative action can normally be reversed, but scaling by 0 would need a factor of 1 / 0 to
    // undo.
    EXPECT_EQ(ScaleBy::create(1.f, 0.f)->reverse(), nullptr);
    // One line for each of the four refusals.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(IntervalActionTest, CloneRunsTheSameActionOnAnotherNode) {
    Node* other = Node::create();
    scene_->addChild(other);
    auto* move = MoveBy::create(1.f, {5.f, 6.f});
    node_->runAction(move);
    // The clone is taken after the original was started on another node, and must bind to its own
    // target.
    other->runAction(move->clone());
    // Watches node_ alone, but every frame steps the whole scene, so the equally long action on
    // the other node finishes as well.
    runUntilIdle(node_, {0.25f});
    EXPECT_EQ(node_->getPosition(), (Vec2{5.f, 6.f}));
    EXPECT_EQ(other->getPosition(), (Vec2{5.f, 6.f}));
}

TEST_F(IntervalActionTest, BadArgumentsGiveNullAndOneLogLine) {
    // NaN has a case of its own because every ordered comparison with it is false: a plain test
    // for a duration below zero would let it through.
    expectRefused({
        {"negative duration", [] { return MoveBy::create(-1.f, {}); }, "duration"},
        {"NaN duration", [] { return FadeTo::create(std::nanf(""), 0); }, "duration"},
        {"tint out of range", [] { return TintBy::create(1.f, 300, 0, 0); }, "TintBy"},
        {"negative jumps", [] { return JumpBy::create(1.f, {}, 1.f, -1); }, "jumps"},
        {"no blinks", [] { return Blink::create(1.f, 0); }, "blinks"},
    });
}

TEST_F(IntervalActionTest, AZeroDurationActionEndsAtItsFirstFrame) {
    node_->runAction(MoveTo::create(0.f, {3.f, 4.f}));
    // Elapsed time and duration are both zero here, so progress cannot come from dividing them;
    // the action has to go straight to its end value.
    frame(0.f);
    EXPECT_EQ(node_->getPosition(), (Vec2{3.f, 4.f}));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
