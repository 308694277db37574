/*
 * Drives actions through whole director frames and checks what the manager does when actions are
 * added, removed, paused or replaced, often from a callback that fires while it is stepping.
 * WatchedNode shows when a target is destroyed, and Probe counts steps and stops, so a test can
 * tell an action that was skipped from one that was properly ended. Each frame drains the
 * autorelease pool, so an object inspected after a frame has to be held by a RefPtr, the scene or
 * the manager. Actions step in the order they were run, and many expected counts rest on that
 * order.
 */
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ActionTestFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/RefPtr.h"

namespace engine {
namespace {

// A node that reports its destruction, to check who keeps it alive.
class WatchedNode : public Node {
public:
    // The flag pointer is set before anything else can release the node, because the destructor
    // writes through it without a check. The flag must also outlive the node.
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode();
        node->destroyed_ = destroyed;
        return initAutoreleased(node);
    }
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

// An action that counts its steps and stops, and runs a hook on its first step.
class Probe : public ActionInterval {
public:
    // The ten-second duration is longer than the frames of any test here, so a probe does not
    // finish by itself and a counted stop comes from a removal.
    static Probe* create(std::function<void()> hook = {}) {
        auto* probe = new Probe();
        probe->hook_ = std::move(hook);
        return initAutoreleased(probe, 10.f);
    }
    // Copies the hook as it stands now, so a clone taken after the first step has none.
    Probe* clone() const override { return create(hook_); }
    void step(float dt) override {
        // Counted before the hook runs, so a probe that gets stopped by its own hook still shows
        // the step.
        ++steps;
        // The exchange empties hook_ before the call, so the hook runs once even if it leads back
        // into step(). The callable lives in a temporary until the call returns, so nothing done
        // to the member can destroy it while it runs.
        if (hook_) std::exchange(hook_, {})();
        ActionInterval::step(dt);
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    int steps = 0;
    int stops = 0;

private:
    // Lets the creation helper reach the private init(). The signature matches because 10.f is a
    // temporary and deduces float; passing a named variable would deduce float& and need another
    // friend declaration.
    friend Probe* initAutoreleased<Probe, float>(Probe*, float&&);
    bool init(float duration) { return initWithDuration(duration); }
    std::function<void()> hook_;
};

class ActionManagerTest : public ActionTest {
protected:
    ActionManager& manager() { return *Director::getInstance()->getActionManager(); }
};

TEST_F(ActionManagerTest, TheManagerKeepsATargetAliveWhileItHasActions) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    scene_->addChild(node);
    RefPtr<Probe> watch = Probe::create();
    node->runAction(watch.get());
    // Drains the pool, so from here the node is held by its parent and by the manager.
    frame(0.1f);
    node->removeFromParentAndCleanup(false);  // the parent lets go; the (now paused) action holds on
    frame(0.1f);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Removing the last action drops the manager's hold and the node dies at once, without waiting
    // for a frame. The node pointer must not be used after this call.
    node->stopAllActions();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(watch->stops, 1);
}

TEST_F(ActionManagerTest, NodesHeldOnlyByTheirActionsAreFreedWithTheDirector) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    node->runAction(DelayTime::create(5.f));  // never in a scene: paused, held by the manager alone
    // After this drain no reference from creation is left, so the manager is the last owner. The
    // fixture's TearDown resets the director again, so two resets in a row have to work.
    frame(0.1f);
    EXPECT_FALSE(destroyed);
    Director::reset();  // its destructor reaches the scheduler and dispatcher: they must still exist
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, RemovedNodeWithCleanupStopsItsActions) {
    RefPtr<Probe> probe = Probe::create();
    node_->runAction(probe.get());
    frame(0.1f);
    // This may free node_, as the scene was its owner, so the checks below read only the probe.
    node_->removeFromParent();
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->getTarget(), nullptr);
    frame(0.1f);
    EXPECT_EQ(probe->steps, 1);
}

// A one-second step covers the 0.1-second move and the second callback too. If the sequence went
// on after being stopped, calls would be 2 and x would be 5.
TEST_F(ActionManagerTest, CallbackThatStopsAllActionsOfItsTargetEndsTheSequenceThere) {
    node_->setPosition(0.f, 0.f);
    RefPtr<Probe> later = Probe::create();
    int calls = 0;
    node_->runAction(Sequence::create(CallFunc::create([&] {
                                          ++calls;
                                          node_->stopAllActions();
                                      }),
                                      MoveBy::create(0.1f, {5.f, 0.f}), CallFunc::create([&] { ++calls; })));
    node_->runAction(later.get());
    frame(1.f);  // the whole sequence fits in this step, but it was stopped by its first callback
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    EXPECT_EQ(later->steps, 0);  // removed before its turn in the same frame
    EXPECT_EQ(later->stops, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    frame(1.f);
    EXPECT_EQ(calls, 1);
}

// The callback stops the outermost action from inside its own child. The loop that spends leftover
// time on further rounds has to notice this, or 5 seconds at 0.1 per round would give fifty calls.
TEST_F(ActionManagerTest, RepeatForeverStoppedByItsOwnCallbackRunsNoMoreRounds) {
    int calls = 0;
    auto* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                               ++calls;
                                                               node_->stopActionByTag(7);
                                                           })));
    forever->setTag(7);
    node_->runAction(forever);
    frame(5.f);  // fifty rounds' worth of time
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// The removed action sits before the one being stepped, the case in which erasing from the list at
// once would shift the entries still to come. The one action left at the end is the probe with the
// hook.
TEST_F(ActionManagerTest, CallbackMayRemoveActionsAlreadySteppedThisFrame) {
    RefPtr<Probe> first = Probe::create();
    node_->runAction(first.get());
    node_->runAction(Probe::create([&] { node_->stopAction(first.get()); }));
    frame(0.1f);
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(first->stops, 1);
    frame(0.1f);
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

// The other node first ran an action after node_, so its turn has not come when the hook empties
// it, and its probe is never stepped.
TEST_F(ActionManagerTest, CallbackMayRemoveActionsOfOtherTargets) {
    Node* other = Node::create();
    scene_->addChild(other);
    RefPtr<Probe> theirs = Probe::create();
    node_->runAction(Probe::create([&] { other->stopAllActions(); }));
    other->runAction(theirs.get());
    frame(0.1f);
    EXPECT_EQ(theirs->steps, 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

// Covers both ways the manager can grow while it is stepping: one more action on the target in
// hand, and a first action on a new target. The count of 2 is the probe with the hook plus the
// added one.
TEST_F(ActionManagerTest, ActionAddedDuringAFrameFirstStepsInTheNext) {
    RefPtr<Probe> added;
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(Probe::create([&] {
        added = Probe::create();
        node_->runAction(added.get());
        other->runAction(Probe::create());  // a target the manager has not seen yet
    }));
    frame(0.1f);
    EXPECT_EQ(added->steps, 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    frame(0.1f);
    EXPECT_EQ(added->steps, 1);
}

TEST_F(ActionManagerTest, CallbackMayReplaceAllActionsOfItsTarget) {
    node_->setPosition(0.f, 0.f);
    node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                          node_->stopAllActions();
                                          node_->runAction(MoveBy::create(0.5f, {10.f, 0.f}));
                                      })));
    // The delay ends exactly here and the callback swaps the actions. The new move is counted but
    // not stepped in this frame, so x stays 0.
    frame(0.1f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    // Half of the 0.5-second move, so 5 of 10 units. The time before the swap does not count
    // towards it.
    frame(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 5.f, 1e-5);
    frame(0.25f);
    EXPECT_EQ(node_->getPositionX(), 10.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// The node leaves the scene at 0.2 seconds, while its own sequence is still being stepped inside a
// one-second frame. The manager has to keep it alive until that step returns, and the callback
// behind RemoveSelf must not run.
TEST_F(ActionManagerTest, RemoveSelfInTheMiddleOfASequence) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    scene_->addChild(node);
    int after = 0;
    node->runAction(
        Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    frame(1.f);
    EXPECT_TRUE(destroyed);  // freed at the end of the frame, once the manager let go
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // only node_
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsActionsWithoutStepping) {
    node_->setPosition(0.f, 0.f);
    node_->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    frame(0.5f);
    node_->pause();
    // Time passed while paused is not made up later: the move stands at 5 and needs another full
    // half second after resume().
    frame(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 5.f, 1e-5);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->resume();
    frame(0.5f);
    EXPECT_EQ(node_->getPositionX(), 10.f);
}

TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* node = Node::create();
    node->setPosition(0.f, 0.f);
    node->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    // This frame drains the pool, so the node pointer stays valid only because the waiting action
    // keeps its target alive.
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    scene_->addChild(node);
    // The move's time starts on entering the scene, so this is 0.5 of 1 second and x is 5.
    frame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-5);
}

// The node has no action yet when it is paused, so an action run afterwards must take on the
// paused state.
TEST_F(ActionManagerTest, PauseAppliesToActionsAddedLater) {
    node_->pause();
    node_->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    frame(0.5f);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    EXPECT_TRUE(manager().isTargetPaused(node_));
}

// The pause has to be looked at between two actions of the same target, not just once before its
// first.
TEST_F(ActionManagerTest, CallbackThatPausesItsTargetStopsItsLaterActionsThisFrame) {
    RefPtr<Probe> later = Probe::create();
    node_->runAction(Probe::create([&] { node_->pause(); }));
    node_->runAction(later.get());
    frame(0.1f);
    EXPECT_EQ(later->steps, 0);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    auto tagged = [](int tag) {
        Action* action = DelayTime::create(1.f);
        action->setTag(tag);
        return action;
    };
    Action* first = node_->runAction(tagged(3));
    node_->runAction(tagged(3));
    node_->runAction(tagged(4));
    node_->runAction(tagged(3));
    // Three actions carry tag 3, and the one run earliest is found.
    EXPECT_EQ(node_->getActionByTag(3), first);
    EXPECT_EQ(node_->getActionByTag(99), nullptr);
    node_->stopActionByTag(3);  // only the first with the tag
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
    EXPECT_NE(node_->getActionByTag(3), first);
    // One of the three is gone already, so this removes the other two and leaves the action with
    // tag 4.
    node_->stopAllActionsByTag(3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node_->getActionByTag(3), nullptr);
    EXPECT_NE(node_->getActionByTag(4), nullptr);
}

TEST_F(ActionManagerTest, ActionsRemovedDuringAFrameAreNotCountedAsRunning) {
    // Starts at a count the test cannot produce, so a hook that never ran would fail the check
    // below.
    size_t seen = 99;
    Action* tagged = DelayTime::create(5.f);
    tagged->setTag(1);
    node_->runAction(tagged);
    node_->runAction(Probe::create([&] {
        node_->stopActionByTag(1);
        seen = node_->getNumberOfRunningActions();
    }));
    frame(0.1f);
    // The one still counted is the probe whose hook is running; the delay stopped a moment earlier
    // is already left out.
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(node_->getActionByTag(1), nullptr);
}

TEST_F(ActionManagerTest, TargetsAreSteppedInTheOrderTheyFirstRanAnAction) {
    std::vector<int> order;
    std::vector<Node*> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(Node::create());
        scene_->addChild(nodes.back());
    }
    // This differs from the order in which the nodes were created and added, so neither of those
    // can pass for the order of running.
    for (int i : {3, 0, 4, 1, 2})
        nodes[i]->runAction(Sequence::create(CallFunc::create([&order, i] { order.push_back(i); })));
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{3, 0, 4, 1, 2}));
}

TEST_F(ActionManagerTest, AFinishedActionCanRunAgain) {
    node_->setPosition(0.f, 0.f);
    // Held here because the manager lets go of a finished action and the frame drains the pool.
    // The second run starts from where the node is now, so x goes from 0 to 1 and then to 2.
    RefPtr<Action> move = MoveBy::create(0.5f, {1.f, 0.f});
    node_->runAction(move.get());
    frame(1.f);
    node_->runAction(move.get());
    frame(1.f);
    EXPECT_EQ(node_->getPositionX(), 2.f);
}

// The stop arrives while the spawn is still working through its children. The sibling must be
// stopped exactly once and lose its target, whether or not it had been stepped.
TEST_F(ActionManagerTest, StoppingInsideASpawnEndsEveryChild) {
    RefPtr<Probe> sibling = Probe::create();
    node_->runAction(Spawn::create(CallFunc::create([&] { node_->stopAllActions(); }), sibling.get()));
    frame(0.1f);
    EXPECT_EQ(sibling->stops, 1);
    EXPECT_EQ(sibling->getTarget(), nullptr);
}

}  // namespace
}  // namespace engine
