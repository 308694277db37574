/*
 * Checks how actions that contain other actions share out frame time: sequences, spawns, repeats
 * and speed changes are run on one node, and callbacks record what fired and when. Tests either
 * step chosen frames and look at the state between them, or run a step pattern until the node is
 * idle and look at the end. The recurring rule is that time left over when a child or round ends
 * passes on to the next within the same frame, so results do not depend on frame sizes. The last
 * tests cover copies, callback senders, and arguments that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/actions/ToggleVisibility.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so log_ starts empty; a test that loops over
// several runs has to clear it itself.
class CompositeActionTest : public ActionTest {
protected:
    // A callback that appends its name to the log.
    CallFunc* mark(const std::string& name) {
        // The name is copied into the callback because it runs frames later, when the argument is
        // gone. The fixture is captured by pointer and outlives the test body.
        return CallFunc::create([this, name] { log_.push_back(name); });
    }
    std::string logText() const {
        std::string text;
        for (const auto& entry : log_) text += (text.empty() ? "" : " ") + entry;
        return text;
    }

    std::vector<std::string> log_;
};

TEST_F(CompositeActionTest, SequenceRunsItsChildrenInOrderWithEachCallbackOnceWhateverTheSteps) {
    for (const StepPattern& pattern : stepPatterns()) {
        SCOPED_TRACE(pattern.name);
        // Log and position carry over from the previous pattern, so both are put back before each
        // run.
        log_.clear();
        node_->setPosition(0.f, 0.f);
        node_->runAction(Sequence::create(mark("a"), DelayTime::create(0.5f), mark("b"), mark("c"),
                                          MoveBy::create(0.25f, {8.f, 0.f}), mark("d"),
                                          MoveTo::create(0.25f, {-1.f, 2.f}), mark("e")));
        runUntilIdle(node_, pattern.steps);
        EXPECT_EQ(logText(), "a b c d e");
        // MoveBy leaves the node at (8, 0), and MoveTo then ends on its own target whatever the
        // start, so the comparison can be exact.
        EXPECT_EQ(node_->getPosition(), (Vec2{-1.f, 2.f}));
    }
}

TEST_F(CompositeActionTest, SequenceCallbacksFireOnTheFrameTheirTimeIsReached) {
    node_->runAction(Sequence::create(mark("start"), DelayTime::create(1.f), mark("one second")));
    frame(1.f / 60.f);
    EXPECT_EQ(logText(), "start");
    // Together with the frame above this makes 59 frames, 59/60 s. The next frame reaches one
    // second, and must count as reaching it even if the float sum falls slightly short.
    for (int i = 1; i < 59; ++i) frame(1.f / 60.f);
    EXPECT_EQ(logText(), "start");
    frame(1.f / 60.f);
    EXPECT_EQ(logText(), "start one second");
}

TEST_F(CompositeActionTest, EachChildOfASequenceStartsFromWhereThePreviousOneLeftTheNode) {
    node_->setPosition(0.f, 0.f);
    node_->runAction(Sequence::create(MoveBy::create(0.5f, {10.f, 0.f}), MoveBy::create(0.5f, {0.f, 10.f})));
    // Of the 0.75 s, 0.5 finish the first move and 0.25 are half of the second, which gives y = 5.
    frame(0.75f);  // crosses into the second child: the first is finished exactly
    EXPECT_EQ(node_->getPositionX(), 10.f);
    EXPECT_NEAR(node_->getPositionY(), 5.f, 1e-5);
}

TEST_F(CompositeActionTest, NestedSequencesInOneHugeStep) {
    node_->runAction(Sequence::create(Sequence::create(mark("a"), DelayTime::create(0.1f), mark("b")),
                                      Sequence::create(DelayTime::create(0.1f), mark("c")), mark("d")));
    // The whole tree lasts 0.2 s, so this one frame must pass its leftover time down through both
    // inner sequences and still keep the callbacks in order.
    frame(100.f);
    EXPECT_EQ(logText(), "a b c d");
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatOfASequenceFiresEveryCallbackOncePerRound) {
    const struct {
        unsigned times;
        std::vector<float> steps;
    } cases[] = {
        {5, {100.f}},         // every round in one step
        {5, {0.07f, 0.31f}},  // steps that end rounds in the middle of a step
        {3, {0.25f}},         // steps that land exactly on round ends
        {1, {1.f / 60.f}},   {40, {1.f / 60.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.times) + " rounds");
        log_.clear();
        node_->setPosition(0.f, 0.f);
        // The callbacks hold references to these locals, so the action has to finish within this
        // pass of the loop; runUntilIdle sees to that.
        int starts = 0, ends = 0;
        auto* round = Sequence::create(CallFunc::create([&] { ++starts; }), MoveBy::create(0.25f, {1.f, 0.f}),
                                       CallFunc::create([&] { ++ends; }));
        node_->runAction(Repeat::create(round, c.times));
        runUntilIdle(node_, c.steps);
        EXPECT_EQ(starts, static_cast<int>(c.times));
        EXPECT_EQ(ends, static_cast<int>(c.times));
        // Each round moves the node by 1, so x counts the rounds. Small whole numbers are exact in
        // float, and a round cut short or run twice would show here.
        EXPECT_EQ(node_->getPositionX(), static_cast<float>(c.times));
    }
}

TEST_F(CompositeActionTest, ARoundStartsOnTheFrameThePreviousOneEnds) {
    int starts = 0;
    node_->runAction(Repeat::create(Sequence::create(CallFunc::create([&] { ++starts; }), DelayTime::create(0.5f)), 3));
    frame(0.25f);
    EXPECT_EQ(starts, 1);
    frame(0.25f);  // the first round ends and the second begins at the same instant
    EXPECT_EQ(starts, 2);
}

TEST_F(CompositeActionTest, RepeatOfInstantActionsFiresAllOfThemAtOnce) {
    int calls = 0;
    node_->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    // The rounds have no length, but their number is finite, so one frame can run all four. An
    // endless repeat of such a round needs a different rule, tested further down.
    frame(1.f / 60.f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    int calls = 0;
    node_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    // 1 s holds exactly four rounds of 0.25 s, and the callback sits at the end of each.
    frame(1.f);
    EXPECT_EQ(calls, 4);
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(calls, 4);
    frame(0.1f);  // 1.3 s in all: the fifth round ended at 1.25
    EXPECT_EQ(calls, 5);
    for (int i = 0; i < 600; ++i) frame(1.f / 60.f);  // ten more seconds
    // 1.3 s plus 600 frames of 1/60 s is 11.3 s, and 11.3 / 0.25 = 45.2, so 45 rounds have ended.
    // Dropping the leftover time at each round end would make the count fall behind.
    EXPECT_EQ(calls, 45);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActionTest, RepeatForeverStartsEachRoundOnTime) {
    int calls = 0;
    node_->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.25f))));
    // With the callback at the start of the round, the frame that ends round four also begins
    // round five, so the count is one higher than with the callback at the end.
    frame(1.f);  // rounds start at 0, 0.25, 0.5, 0.75 and 1
    EXPECT_EQ(calls, 5);
    frame(0.2f);
    EXPECT_EQ(calls, 5);
    frame(0.05f);
    EXPECT_EQ(calls, 6);
}

TEST_F(CompositeActionTest, RepeatForeverOfARoundWithNoLengthRunsOncePerFrame) {
    int calls = 0;
    node_->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    // A round of zero length can use up no time, so carrying the leftover on would loop without
    // end. The limit is one round per frame, even when the frame is 10 s long.
    for (int i = 0; i < 5; ++i) frame(10.f);
    EXPECT_EQ(calls, 5);
}

TEST_F(CompositeActionTest, SpawnBringsEveryChildToItsEnd) {
    for (const StepPattern& pattern : stepPatterns()) {
        SCOPED_TRACE(pattern.name);
        log_.clear();
        node_->setPosition(0.f, 0.f);
        // The previous pattern left the node faded and turned; without these resets the actions
        // would start at their own targets and prove nothing.
        node_->setOpacity(255);
        node_->setRotation(0.f);
        auto* spawn = Spawn::create(MoveTo::create(1.f, {5.f, 6.f}), FadeTo::create(0.3f, 10),
                                    RotateTo::create(0.7f, 45.f), mark("now"));
        // The spawn lasts as long as its longest child, here the one-second move.
        EXPECT_EQ(spawn->getDuration(), 1.f);
        node_->runAction(spawn);
        runUntilIdle(node_, pattern.steps);
        EXPECT_EQ(node_->getPosition(), (Vec2{5.f, 6.f}));
        EXPECT_EQ(node_->getOpacity(), 10);
        EXPECT_EQ(node_->getRotation(), 45.f);
        EXPECT_EQ(logText(), "now");
    }
}

TEST_F(CompositeActionTest, ShorterSpawnChildrenFinishAtTheirOwnEnd) {
    node_->setOpacity(255);
    node_->runAction(Spawn::create(DelayTime::create(2.f), FadeTo::create(0.5f, 0)));
    // At 0.6 s the fade is past its 0.5 s, while the delay keeps the spawn itself running until 2
    // s.
    frame(0.6f);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActionTest, VisibilityAndPlaceInstants) {
    node_->setVisible(true);
    node_->runAction(Sequence::create(Hide::create(), mark("hidden"), DelayTime::create(0.5f), Show::create(),
                                      ToggleVisibility::create(), Place::create({7.f, 8.f})));
    // Hide has no length and takes effect on the first frame, before the delay has run out.
    frame(0.1f);
    EXPECT_FALSE(node_->isVisible());
    // At 0.6 s the delay is over, and the three instants behind it run in this one frame in the
    // order written; with the toggle before Show the node would end visible.
    frame(0.5f);
    EXPECT_FALSE(node_->isVisible());  // shown, then toggled
    EXPECT_EQ(node_->getPosition(), (Vec2{7.f, 8.f}));
}

TEST_F(CompositeActionTest, SpeedScalesTheFrameSteps) {
    node_->setPosition(0.f, 0.f);
    // The pointer is kept so that the factor can be changed while the action runs.
    auto* speed = Speed::create(MoveBy::create(1.f, {100.f, 0.f}), 2.f);
    node_->runAction(speed);
    // 0.25 s at double speed is 0.5 s of the move, hence x = 50.
    frame(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 50.f, 1e-4);
    speed->setSpeed(0.f);
    frame(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 50.f, 1e-4);
    speed->setSpeed(1.f);
    // Speed 0 froze the move at its half without ending it, so the other half takes 0.5 s at
    // normal speed.
    frame(0.5f);
    EXPECT_EQ(node_->getPositionX(), 100.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, SequenceReverseRunsTheReversedChildrenBackwards) {
    node_->setPosition(0.f, 0.f);
    auto* path = Sequence::create(MoveBy::create(0.5f, {10.f, 0.f}), MoveBy::create(0.5f, {0.f, 10.f}));
    node_->runAction(Sequence::create(path, path->reverse()));
    // The way out takes 1 s and ends at (10, 10). The remaining 0.25 s are half of the reversed
    // second leg, so y falls to 5 while x stays at 10.
    frame(1.25f);  // the way back starts with the last leg: down first
    EXPECT_EQ(node_->getPositionX(), 10.f);
    EXPECT_NEAR(node_->getPositionY(), 5.f, 1e-5);
    frame(1.f);
    EXPECT_EQ(node_->getPosition(), (Vec2{0.f, 0.f}));
}

TEST_F(CompositeActionTest, CloneOfACompositeIsIndependent) {
    int calls = 0;
    auto* original = Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 2);
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(original);
    frame(0.15f);
    // The original has finished one of its two rounds here. The clone must begin with both rounds
    // ahead of it: 2 calls from each make 4, and a clone that took over the progress would give
    // fewer.
    other->runAction(original->clone());
    // Frames step the whole scene, so the original advances here as well.
    runUntilIdle(other, {0.05f});
    runUntilIdle(node_, {0.05f});
    EXPECT_EQ(calls, 4);
}

// A page-like object whose member function a selector calls.
class Listener : public Ref {
public:
    void onDone(Ref* sender) { senders.push_back(sender); }
    // Plain pointers that are compared and not followed, so the list keeps no sender alive.
    std::vector<Ref*> senders;
};

TEST_F(CompositeActionTest, SelectorCallbackGetsTheTargetAsSender) {
    Listener listener;
    node_->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create(&listener, &Listener::onDone)), 2));
    // Both rounds of 0.1 s fit into this frame, so the node is recorded twice.
    frame(1.f);
    EXPECT_EQ(listener.senders, (std::vector<Ref*>{node_, node_}));
}

TEST_F(CompositeActionTest, BadCompositesGiveNullAndOneLogLine) {
    FiniteTimeAction* missing = nullptr;
    // The position in the log counts from one: the null child is the second argument, hence
    // "action 2 of 2".
    expectRefused({
        {"sequence with a null child", [&] { return Sequence::create(DelayTime::create(1.f), missing); },
         "action 2 of 2"},
        {"empty sequence", [] { return Sequence::createWithActions({}); }, "no actions"},
        {"spawn with a null child", [&] { return Spawn::create(missing); }, "null"},
        {"repeat of nothing", [] { return Repeat::create(nullptr, 2); }, "null"},
        {"repeat zero times", [] { return Repeat::create(DelayTime::create(1.f), 0); }, "zero"},
        {"repeat forever of nothing", [] { return RepeatForever::create(nullptr); }, "null"},
        {"negative speed", [] { return Speed::create(DelayTime::create(1.f), -1.f); }, "speed"},
        {"call of nothing", [] { return CallFunc::create(std::function<void()>()); }, "nothing to call"},
        {"unset selector", [] { return CallFunc::create(Selector()); }, "nothing to call"},
    });
}

TEST_F(CompositeActionTest, ReverseOfASequenceWithAnIrreversibleChildIsNull) {
    Log::Capture log;
    // MoveBy can be reversed and MoveTo cannot, so one such child is enough to make the whole
    // reverse null.
    auto* sequence = Sequence::create(MoveBy::create(1.f, {}), MoveTo::create(1.f, {}));
    EXPECT_EQ(sequence->reverse(), nullptr);
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
}  // namespace engine
