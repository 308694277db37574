/*
 * Drives the engine's EventDispatcher with simulated touches, keys, acceleration samples and
 * custom events, and checks which listeners are called and in what order. The fixture builds a
 * small tree of named nodes, runs it as the Director's scene and offers helpers that register
 * logging listeners on those nodes. Touches enter through a TouchInput and reach the same
 * dispatcher; callbacks append to a shared log that a test compares with the expected sequence.
 * Tests that send several events either clear the log between them or compare the accumulated
 * entries. Node-bound listeners need their node in a running tree before they hear anything.
 */
#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using Log_ = std::vector<std::string>;

// A running scene with this tree (draw order C, A1, A, A2, B; front-most first B, A2, A, A1, C):
//   scene ── C (z -5)
//         ├─ A (z 0) ── A1 (z -1)
//         │          └─ A2 (z 1)
//         └─ B (z 0, added after A)
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset precedes getInstance so that director and dispatcher point at the instance
        // this test will use.
        Director::reset();
        director = Director::getInstance();
        dispatcher = director->getEventDispatcher();
        scene = Scene::create();
        // Parents must be in the map before their children, because add() looks them up with at(),
        // which throws on an unknown name.
        nodes["scene"] = scene;
        add("A", "scene", 0);
        add("A1", "A", -1);
        add("A2", "A", 1);
        add("B", "scene", 0);
        add("C", "scene", -5);
        // Running the scene enters its nodes. Listeners attached to nodes that have not entered
        // stay silent.
        director->runWithScene(scene);
    }
    // gtest calls this before it destroys the fixture, so the log that the callbacks reach through
    // this still exists during the reset.
    void TearDown() override { Director::reset(); }

    // The parent keeps the new node alive; the map holds only a raw pointer, valid as long as the
    // tree or an explicit retain holds the node.
    Node* add(const std::string& name, const std::string& parent, int z) {
        Node* node = Node::create();
        nodes.at(parent)->addChild(node, z, name);
        nodes[name] = node;
        return node;
    }

    // A one-by-one listener that logs "name" on began, "name.moved", "name.ended", "name.cancelled".
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The return value decides the claim: true makes this listener hear the finger's later
        // moves and its end, false leaves it with the began entry alone. name and claims are
        // captured by value because the listener outlives this call.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name);
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        return listener;
    }

    // With the defaults the listener neither claims nor swallows, so a tap leaves one entry and
    // passes on to the next listener. Tests use the returned pointer to replace callbacks or
    // disable the listener after it is registered.
    EventListenerTouchOneByOne* onNode(const std::string& name, bool claims = false, bool swallows = false) {
        auto* listener = touchListener(name, claims, swallows);
        dispatcher->addEventListenerWithSceneGraphPriority(listener, nodes.at(name));
        return listener;
    }

    // Presses and lifts finger 0 without a move, so a claiming listener B logs "B", "B.ended" and
    // a declining one just "B". The position hardly matters: touchListener() callbacks do no hit
    // test, so nodes without a size hear the tap too.
    void tap(Vec2 at = {10.f, 10.f}) {
        input.touchDown(0, at);
        input.touchUp(0, at);
    }

    // Sends only the release half of a key press. The event lives on the stack, so a listener must
    // not keep the pointer after the dispatch.
    void releaseKey(KeyCode key) {
        EventKeyboard event(key, false);
        dispatcher->dispatchEvent(&event);
    }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    // Not owning, and entries stay when a node is freed, so a test must not use a name after
    // destroying its node.
    std::map<std::string, Node*> nodes;
    TouchInput input;
    Log_ log;
};

// --- Ordering and swallowing across priorities ---------------------------------------------------------

struct ListenerSpec {
    // Goes into the log as it stands, with ".ended" and the like appended, so the expected
    // sequences are spelled with it.
    std::string name;
    std::string node;  // empty: fixed priority
    // Read only when node is empty. Negative values are called before the scene graph listeners,
    // positive ones after them; the fixed entries below all use nonzero values.
    int priority = 0;
    bool claims = false;
    bool swallows = false;
};

// One parameter of TouchOrderTest. The label also becomes the gtest case name, so it must be
// unique and contain only letters, digits or underscores.
struct OrderCase {
    std::string label;
    std::vector<ListenerSpec> listeners;
    Log_ expected;  // the log of one tap
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of OrderCase.
// Failure messages then show the label instead of a dump of the object's bytes.
void PrintTo(const OrderCase& orderCase, std::ostream* out) { *out << orderCase.label; }

// Joins the fixture with gtest's parameter interface, so the parameterised test can use both
// GetParam() and helpers such as tap().
class TouchOrderTest : public EventDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

// Registers the listeners in the order the case lists them, which settles the result for equal
// fixed priorities and for several listeners on one node, then compares the log of a single tap.
TEST_P(TouchOrderTest, OneTapReachesListenersInOrder) {
    for (const ListenerSpec& wanted : GetParam().listeners) {
        auto* listener = touchListener(wanted.name, wanted.claims, wanted.swallows);
        if (wanted.node.empty())
            dispatcher->addEventListenerWithFixedPriority(listener, wanted.priority);
        else
            dispatcher->addEventListenerWithSceneGraphPriority(listener, nodes.at(wanted.node));
    }
    tap();
    EXPECT_EQ(log, GetParam().expected);
}

// Swallowing takes effect only together with a claim. In SwallowingClaimStopsLowerListeners B
// claims without swallowing, so A2 is asked too; A2 claims and swallows, so A and "f+1" hear
// nothing, and lifting the finger gives "B.ended", "A2.ended". In
// DecliningSwallowerDoesNotStopOthers B has swallowing on but returns false, so A is still asked
// and gets the touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchOrderTest,
    ::testing::Values(
        OrderCase{"FrontMostNodeFirst",
                  {{"C", "C"}, {"A1", "A1"}, {"A", "A"}, {"A2", "A2"}, {"B", "B"}},
                  {"B", "A2", "A", "A1", "C"}},
        OrderCase{"FixedNegativeBeforeSceneGraphPositiveAfter",
                  {{"f+3", "", 3}, {"f-2", "", -2}, {"B", "B"}, {"f-7", "", -7}, {"f+1", "", 1}},
                  {"f-7", "f-2", "B", "f+1", "f+3"}},
        OrderCase{"EqualFixedPrioritiesInRegistrationOrder",
                  {{"first", "", 2}, {"second", "", 2}, {"third", "", 2}},
                  {"first", "second", "third"}},
        OrderCase{
            "ListenersOfOneNodeInRegistrationOrder", {{"A#1", "A"}, {"A#2", "A"}, {"B", "B"}}, {"B", "A#1", "A#2"}},
        OrderCase{"SwallowingClaimStopsLowerListeners",
                  {{"B", "B", 0, true, false}, {"A2", "A2", 0, true, true}, {"A", "A", 0, true, true}, {"f+1", "", 1}},
                  {"B", "A2", "B.ended", "A2.ended"}},
        OrderCase{"ClaimWithoutSwallowLetsOthersClaim",
                  {{"B", "B", 0, true, false}, {"A", "A", 0, true, false}},
                  {"B", "A", "B.ended", "A.ended"}},
        OrderCase{"DecliningSwallowerDoesNotStopOthers",
                  {{"B", "B", 0, false, true}, {"A", "A", 0, true, true}},
                  {"B", "A", "A.ended"}},
        OrderCase{"NegativeFixedSwallowerHidesTheSceneGraph",
                  {{"B", "B", 0, true, true}, {"f-1", "", -1, true, true}},
                  {"f-1", "f-1.ended"}},
        OrderCase{"SceneGraphSwallowerHidesPositiveFixed",
                  {{"f+2", "", 2, true, true}, {"C", "C", 0, true, true}},
                  {"C", "C.ended"}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return param.param.label; });

TEST_F(EventDispatcherTest, ReorderingANodeReordersItsListeners) {
    onNode("A");
    onNode("B");
    tap();
    EXPECT_EQ(log, (Log_{"B", "A"}));
    // A's order of 10 now beats B's 0, so A is drawn later and is asked first.
    nodes["A"]->setLocalZOrder(10);
    log.clear();
    tap();
    EXPECT_EQ(log, (Log_{"A", "B"}));
    // Moving a node to another parent puts its listener at the new place.
    nodes["B"]->retain();
    // The retain above keeps B alive while it has no parent. Passing false keeps its listener
    // registered, so B is heard again under A2 without a new registration; the release comes only
    // after addChild has taken its own hold.
    nodes["B"]->removeFromParentAndCleanup(false);
    nodes["A2"]->addChild(nodes["B"]);
    nodes["B"]->release();
    log.clear();
    tap();
    EXPECT_EQ(log, (Log_{"B", "A"}));  // inside A2, which A draws after itself
}

TEST_F(EventDispatcherTest, SetPriorityMovesOnlyFixedListeners) {
    auto* fixed = touchListener("fixed", false, false);
    dispatcher->addEventListenerWithFixedPriority(fixed, 5);
    auto* byNode = onNode("B");
    onNode("A");
    dispatcher->setPriority(fixed, -5);
    // This call has no effect on a node-bound listener. Had the 7 been applied, B would have moved
    // behind the scene graph and logged after A.
    dispatcher->setPriority(byNode, 7);
    tap();
    EXPECT_EQ(log, (Log_{"fixed", "B", "A"}));
    EXPECT_EQ(byNode->getFixedPriority(), 0);
}

TEST_F(EventDispatcherTest, HiddenNodesStillReceiveTouches) {
    // Touch objects test their own visibility; the dispatcher must not second-guess them.
    onNode("A2");
    // A2 itself stays visible; it is hidden only through its parent.
    nodes["A"]->setVisible(false);
    tap();
    EXPECT_EQ(log, (Log_{"A2"}));
}

// --- Claimed touches and all-at-once listeners --------------------------------------------------------

TEST_F(EventDispatcherTest, ClaimedTouchGoesOnlyToItsClaimers) {
    onNode("B", true, false);
    // A declines, so it logs the began once and gets neither the move nor the end, although B
    // swallows nothing.
    onNode("A", false, false);
    input.touchDown(0, {1.f, 1.f});
    input.touchMove(0, {2.f, 2.f});
    input.touchUp(0, {3.f, 3.f});
    EXPECT_EQ(log, (Log_{"B", "A", "B.moved", "B.ended"}));
}

TEST_F(EventDispatcherTest, EachFingerIsClaimedSeparately) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<int> moved;
    // Claims by position: the finger at x = 10 is taken, the one at x = 90 is declined, so only
    // the first may show up in moved.
    listener->onTouchBegan = [](Touch* touch, Event*) { return touch->getLocation().x < 50.f; };
    listener->onTouchMoved = [&moved](Touch* touch, Event*) { moved.push_back(touch->getId()); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, nodes["B"]);
    input.handleTouchesBegin({{7, {10.f, 0.f}}, {8, {90.f, 0.f}}});
    input.handleTouchesMove({{7, {11.f, 0.f}}, {8, {91.f, 0.f}}});
    // The touch carries an id given by TouchInput, not the platform's: finger 7 comes first and
    // gets id 0.
    EXPECT_EQ(moved, (std::vector<int>{0}));
}

TEST_F(EventDispatcherTest, SwallowedTouchesAreKeptFromAllAtOnceListeners) {
    auto* single = EventListenerTouchOneByOne::create();
    single->setSwallowTouches(true);
    // Claims and swallows only the finger at x = 10, leaving the one at x = 90 to the listener
    // below.
    single->onTouchBegan = [](Touch* touch, Event*) { return touch->getLocation().x < 50.f; };
    dispatcher->addEventListenerWithSceneGraphPriority(single, nodes["B"]);

    auto* multi = EventListenerTouchAllAtOnce::create();
    std::vector<std::string> seen;
    // Builds a callback that writes one line per call, the phase followed by the ids of the
    // touches it was handed, so an extra call with an empty list would show up as a bare "ended".
    auto record = [&seen](const char* what) {
        return [&seen, what](const std::vector<Touch*>& touches, Event*) {
            std::string line = what;
            for (Touch* touch : touches) line += " " + std::to_string(touch->getId());
            seen.push_back(line);
        };
    };
    multi->onTouchesBegan = record("began");
    multi->onTouchesMoved = record("moved");
    multi->onTouchesEnded = record("ended");
    dispatcher->addEventListenerWithSceneGraphPriority(multi, nodes["scene"]);

    input.handleTouchesBegin({{1, {10.f, 0.f}}, {2, {90.f, 0.f}}});
    input.handleTouchesMove({{1, {12.f, 0.f}}, {2, {92.f, 0.f}}});
    // Ends the swallowed finger alone. No touch is left for multi, so it is not called at all
    // rather than called with an empty list.
    input.handleTouchesEnd({{1, {12.f, 0.f}}});
    input.handleTouchesEnd({{2, {92.f, 0.f}}});
    // The 1 is the id of platform finger 2: ids are handed out from 0, so the swallowed finger 1
    // has id 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "moved 1", "ended 1"}));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](Touch*, Event* event) {
        log.push_back("stopper");
        // Since the callback returns false, nothing is claimed or swallowed; only this stop keeps
        // the touch from A and from the all-at-once listener.
        event->stopPropagation();
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(stopper, nodes["B"]);
    onNode("A");
    auto* multi = EventListenerTouchAllAtOnce::create();
    multi->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log.push_back("multi"); };
    dispatcher->addEventListenerWithFixedPriority(multi, 1);
    input.touchDown(0, {});
    EXPECT_EQ(log, (Log_{"stopper"}));
}

TEST_F(EventDispatcherTest, CurrentTargetIsTheListenersNode) {
    std::vector<Node*> targets;
    for (const char* name : {"A", "B"}) {
        auto* listener = EventListenerTouchOneByOne::create();
        // One touch passes through both listeners and the current target changes on the way, so it
        // has to be read inside the callback.
        listener->onTouchBegan = [&targets](Touch*, Event* event) {
            targets.push_back(event->getCurrentTarget());
            return false;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, nodes[name]);
    }
    input.touchDown(0, {});
    EXPECT_EQ(targets, (std::vector<Node*>{nodes["B"], nodes["A"]}));
}

// --- Changing listeners while dispatching -----------------------------------------------------------

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAgain) {
    auto* lower = onNode("A", true, false);
    auto* upper = touchListener("B", true, false);
    upper->onTouchBegan = [this, lower](Touch*, Event*) {
        log.push_back("B");
        // B is in front of A, so A is removed before its turn in the very dispatch that was about
        // to reach it. It must get neither the began nor the end.
        dispatcher->removeEventListener(lower);
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(upper, nodes["B"]);
    tap();
    EXPECT_EQ(log, (Log_{"B", "B.ended"}));
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfMidTouchGetsNoEnd) {
    auto* self = touchListener("B", true, true);
    // The entry is logged before the removal, so the callback uses nothing it captured once its
    // listener has been taken out of the dispatcher.
    self->onTouchMoved = [this, self](Touch*, Event*) {
        log.push_back("B.moved");
        dispatcher->removeEventListener(self);  // the dispatcher's reference was the only one
    };
    dispatcher->addEventListenerWithSceneGraphPriority(self, nodes["B"]);
    onNode("A", true, false);
    // Drops the reference left over from create(). Without this the pool would keep the listener
    // alive, and the test would not cover a listener losing its last owner while its own callback
    // runs.
    AutoreleasePool::current().drain();
    input.touchDown(0, {});
    input.touchMove(0, {1.f, 1.f});
    input.touchMove(0, {2.f, 2.f});
    input.touchUp(0, {2.f, 2.f});
    // Once B is gone its swallowing no longer hides the finger, but A never claimed it.
    EXPECT_EQ(log, (Log_{"B", "B.moved"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchStartsWithTheNextEvent) {
    auto* adder = touchListener("B", false, false);
    bool added = false;
    adder->onTouchBegan = [this, &added](Touch*, Event*) {
        log.push_back("B");
        // Later taps call this callback again; the flag keeps them from registering a second A.
        if (!added) {
            added = true;
            dispatcher->addEventListenerWithSceneGraphPriority(touchListener("A", false, false), nodes["A"]);
        }
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(adder, nodes["B"]);
    tap();
    // A is behind B and would still have had its turn in this tap, so its absence shows that a new
    // listener waits for the next event.
    EXPECT_EQ(log, (Log_{"B"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log_{"B", "A"}));
}

TEST_F(EventDispatcherTest, NodeDestroyedDuringDispatchTakesItsListenersAlong) {
    onNode("A2", true, false);
    onNode("A1", true, false);
    // B declines the touch, so it is not a claim that keeps A2 and A1 from hearing it but the loss
    // of their nodes.
    auto* remover = touchListener("B", false, false);
    remover->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("B");
        nodes["A"]->removeFromParent();  // A and its children are freed here
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(remover, nodes["B"]);
    // Releases the pool's references to nodes and listeners, so that removing A in the callback
    // really frees the subtree during the dispatch instead of later.
    AutoreleasePool::current().drain();
    tap();
    EXPECT_EQ(log, (Log_{"B"}));
    // Three listeners were registered; those of A2 and A1 went with their nodes and only B's is
    // left.
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
}

TEST_F(EventDispatcherTest, ReRegisteringKeepsAClaimedTouch) {
    // A touch object moved to another parent mid-drag registers its listener again on entering.
    auto* listener = onNode("B", true, true);
    input.touchDown(0, {});
    Node* b = nodes["B"];
    b->retain();
    b->removeFromParentAndCleanup(false);
    nodes["A"]->addChild(b);
    b->release();
    // The listener is still registered here, since B left its parent without cleanup. The second
    // registration must neither add a duplicate, hence the count of 1, nor drop the claim, hence
    // the "B.ended" for a finger pressed before the move.
    dispatcher->addEventListenerWithSceneGraphPriority(listener, b);
    input.touchUp(0, {});
    EXPECT_EQ(log, (Log_{"B", "B.ended"}));
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
}

// --- Pausing, running state and the disabled dispatcher ---------------------------------------------

TEST_F(EventDispatcherTest, TouchTargetsAreTheNodesWhoseTouchListenersWouldBeCalled) {
    onNode("A");
    onNode("A1");
    // Disables the listener, not the node, while C below is silenced by pausing its node; either
    // is enough to drop the node from the targets.
    onNode("B")->setEnabled(false);
    onNode("C");
    dispatcher->pauseEventListenersForTarget(nodes["C"]);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode, Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(keys, nodes["A2"]);
    onNode("A");  // a second listener on the same node names it once
    std::vector<Node*> targets = dispatcher->getTouchTargets();
    // Both lists are sorted by address, so the test does not depend on the order in which the
    // targets are returned.
    std::sort(targets.begin(), targets.end());
    std::vector<Node*> expected{nodes["A"], nodes["A1"]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(targets, expected) << "not the disabled, the paused, or a keyboard listener's node";
}

TEST_F(EventDispatcherTest, PausingANodeTreeSilencesItsListeners) {
    for (const char* name : {"A", "A1", "A2", "B"}) onNode(name);
    // With true the pause covers the whole subtree, so A, A1 and A2 fall silent and only B
    // answers.
    dispatcher->pauseEventListenersForTarget(nodes["A"], true);
    tap();
    EXPECT_EQ(log, (Log_{"B"}));

    log.clear();
    dispatcher->resumeEventListenersForTarget(nodes["A"], true);
    dispatcher->pauseEventListenersForTarget(nodes["A"]);  // only A itself
    tap();
    // Everything under A was resumed and then A alone paused, so its children still answer, in
    // front-to-back order, with A left out.
    EXPECT_EQ(log, (Log_{"B", "A2", "A1"}));

    log.clear();
    dispatcher->resumeEventListenersForTarget(nodes["A"]);
    // Pausing the node itself silences its listeners just like the dispatcher call does.
    nodes["B"]->pause();
    tap();
    EXPECT_EQ(log, (Log_{"A2", "A", "A1"}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheRunningSceneWaitForEnter) {
    Node* loose = Node::create();
    nodes["loose"] = loose;
    onNode("loose");
    tap();
    EXPECT_TRUE(log.empty());
    // Entering the running scene wakes the listener registered earlier; it is not registered
    // again.
    scene->addChild(loose, 100);
    tap();
    EXPECT_EQ(log, (Log_{"loose"}));
    log.clear();
    // The scene's hold ends with the removal, so this retain keeps the node alive through the next
    // tap.
    loose->retain();
    loose->removeFromParentAndCleanup(false);  // exit without cleanup: kept but paused
    tap();
    EXPECT_TRUE(log.empty());
    loose->release();
}

TEST_F(EventDispatcherTest, RemovalWithCleanupRemovesTheSubtreesListeners) {
    onNode("A1");
    onNode("A2");
    onNode("B");
    // A has no listener of its own; the true extends the removal to its descendants A1 and A2, so
    // one listener, B's, remains.
    dispatcher->removeEventListenersForTarget(nodes["A"], true);
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
    // Unlike removeFromParentAndCleanup(false), the plain removal cleans the node up, which
    // unregisters its listener.
    nodes["B"]->removeFromParent();
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 0u);
}

TEST_F(EventDispatcherTest, OtherRunningTreesComeAfterTheRunningScene) {
    // The scenes a transition draws are running without being children of the running scene.
    std::vector<RefPtr<Scene>> others;
    for (const char* name : {"outgoing", "incoming"}) {
        Scene* other = Scene::create();
        // The Director does not hold these scenes, so the RefPtr keeps them alive until the end of
        // the test.
        others.emplace_back(other);
        Node* front = Node::create();
        other->addChild(front, 1000);
        nodes[name] = front;
        // Entering by hand makes the tree count as running although the Director knows nothing of
        // it, which lets its listeners hear touches.
        other->onEnter();
        onNode(name);
    }
    onNode("C");
    tap();
    // C is at the very back of the running scene, yet it comes before nodes with order 1000 in the
    // other trees. Of those two, the one entered and registered later is asked first.
    EXPECT_EQ(log, (Log_{"C", "incoming", "outgoing"}));
    for (const RefPtr<Scene>& other : others) {
        // Whoever entered the scenes must also take them out. This happens while the RefPtrs still
        // hold them.
        other->onExit();
        other->cleanup();
    }
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothingAndForgetsFinishedTouches) {
    auto* listener = onNode("B", true, true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode, Event*) {};
    keys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key"); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, nodes["A"]);
    dispatcher->addCustomEventListener("ping", [this](EventCustom*) { log.push_back("ping"); });

    input.touchDown(0, {});
    Touch* held = input.getTouch(0);
    // Keeps the touch object alive past touchUp, so that hasClaimed() can be asked about it
    // afterwards.
    held->retain();
    dispatcher->setEnabled(false);
    // The finger lifts while the dispatcher is off: the listener gets no callback, but its claim
    // must still be dropped, or it would stay tied to a finished touch.
    input.touchUp(0, {});
    releaseKey(KeyCode::Back);
    dispatcher->dispatchCustomEvent("ping");
    dispatcher->setEnabled(true);
    EXPECT_FALSE(listener->hasClaimed(held));
    held->release();
    tap();
    // The first "B" is the press before the switch-off, with no end to match it. The other two
    // come from the tap, and neither the key nor the ping left an entry.
    EXPECT_EQ(log, (Log_{"B", "B", "B.ended"}));
}

TEST_F(EventDispatcherTest, TurningTheDispatcherOffMidEventStopsItThere) {
    // B is front-most: it claims, turns input off (a page switch) and does not swallow.
    auto* first = onNode("B", true, false);
    first->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("B");
        dispatcher->setEnabled(false);
        return true;
    };
    // B does not swallow, so A would be next in line; only the switch-off keeps it from hearing
    // the touch.
    onNode("A", true, false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode, Event*) {};
    keys->onKeyReleased = [this](KeyCode, Event*) {
        log.push_back("key1");
        dispatcher->setEnabled(false);
    };
    auto* laterKeys = EventListenerKeyboard::create();
    laterKeys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key2"); };
    // Priorities -1 and 1 fix the order, so the first key listener turns the dispatcher off before
    // the second one has its turn.
    dispatcher->addEventListenerWithFixedPriority(keys, -1);
    dispatcher->addEventListenerWithFixedPriority(laterKeys, 1);

    input.touchDown(0, {10.f, 10.f});
    EXPECT_EQ(log, (Log_{"B"})) << "A never hears of the touch";
    dispatcher->setEnabled(true);
    releaseKey(KeyCode::Back);
    // The log was not cleared, so "B" is still the entry of the touch; the key release added
    // "key1" alone.
    EXPECT_EQ(log, (Log_{"B", "key1"}));
}

TEST_F(EventDispatcherTest, ATouchBegunWhileOffIsIgnoredToItsEndByEveryListener) {
    onNode("B", true, false);
    auto* multi = EventListenerTouchAllAtOnce::create();
    multi->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log.push_back("all.began"); };
    multi->onTouchesMoved = [this](const std::vector<Touch*>&, Event*) { log.push_back("all.moved"); };
    multi->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { log.push_back("all.ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(multi, nodes["scene"]);

    dispatcher->setEnabled(false);
    input.touchDown(0, {10.f, 10.f});
    dispatcher->setEnabled(true);
    // The dispatcher is on again, but no listener saw this finger begin. Passing on the move or
    // the end would give them a touch without a start.
    input.touchMove(0, {11.f, 10.f});
    input.touchUp(0, {11.f, 10.f});
    EXPECT_TRUE(log.empty()) << log.size();

    tap();  // the next touch is everyone's again
    // In both phases the one-by-one listener on B precedes the all-at-once listener on the scene.
    // A tap has no move, so "all.moved" is missing.
    EXPECT_EQ(log, (Log_{"B", "all.began", "B.ended", "all.ended"}));
}

TEST_F(EventDispatcherTest, DisabledListenerIsSkipped) {
    auto* listener = onNode("B", true, true);
    onNode("A");
    // B's listener would claim and swallow the tap; A hearing it shows that a disabled listener is
    // not even asked.
    listener->setEnabled(false);
    tap();
    EXPECT_EQ(log, (Log_{"A"}));
}

TEST_F(EventDispatcherTest, DispatcherRetainsItsListeners) {
    RefPtr<EventListenerTouchOneByOne> listener = touchListener("B", false, false);
    // The listener has two references at first, the pool's from create() and the RefPtr's.
    // Draining leaves the RefPtr's, so the counts below show just what the dispatcher adds and
    // gives back.
    AutoreleasePool::current().drain();
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    dispatcher->addEventListenerWithSceneGraphPriority(listener.get(), nodes["B"]);
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    dispatcher->removeEventListener(listener.get());
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
}

// --- Keys, accelerometer and custom events ------------------------------------------------------------

TEST_F(EventDispatcherTest, BackKeyReachesFrontMostFirstAndAPanelOpenedByItWaits) {
    // A page opens a message box on the back key; the box must not close on that same release.
    auto* page = EventListenerKeyboard::create();
    page->onKeyReleased = [this](KeyCode key, Event*) {
        log.push_back(key == KeyCode::Back ? "page.back" : "page.other");
        auto* box = EventListenerKeyboard::create();
        box->onKeyReleased = [this](KeyCode, Event* event) {
            log.push_back("box.back");
            // Ends the release at the box. Otherwise it would reach the page behind, whose handler
            // would open yet another box.
            event->stopPropagation();
        };
        // B is in front of the page's node A, so from the next release on the box is asked first.
        dispatcher->addEventListenerWithSceneGraphPriority(box, nodes["B"]);
    };
    page->onKeyPressed = [this](KeyCode, Event*) { log.push_back("page.pressed"); };
    dispatcher->addEventListenerWithSceneGraphPriority(page, nodes["A"]);

    EventKeyboard press(KeyCode::Back, true);
    dispatcher->dispatchEvent(&press);
    releaseKey(KeyCode::Back);
    EXPECT_EQ(log, (Log_{"page.pressed", "page.back"}));
    log.clear();
    releaseKey(KeyCode::Back);
    EXPECT_EQ(log, (Log_{"box.back"}));
    // Pins the number itself, so a change to the enum's values shows up here.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

TEST_F(EventDispatcherTest, AccelerationListenerReadsEverySample) {
    Acceleration seen;
    int calls = 0;
    auto* listener = EventListenerAcceleration::create([&](Acceleration* sample, Event*) {
        // Copies the sample, so the checks below do not depend on a pointer handed out during the
        // dispatch.
        seen = *sample;
        ++calls;
    });
    dispatcher->addEventListenerWithSceneGraphPriority(listener, nodes["A"]);
    EventAcceleration event({0.25, -0.5, 0.75, 12.5});
    dispatcher->dispatchEvent(&event);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(seen.x, 0.25);
    EXPECT_DOUBLE_EQ(seen.y, -0.5);
    EXPECT_DOUBLE_EQ(seen.z, 0.75);
    EXPECT_DOUBLE_EQ(seen.timestamp, 12.5);
}

TEST_F(EventDispatcherTest, CustomEventsReachOnlyTheirName) {
    int value = 42;
    std::vector<std::string> seen;
    dispatcher->addCustomEventListener("one", [&](EventCustom* event) {
        // The user data is the untyped pointer given to dispatchCustomEvent(), so the cast must
        // match what the sender passed: &value is an int*, which yields "one:42".
        seen.push_back("one:" + std::to_string(*static_cast<int*>(event->getUserData())));
    });
    dispatcher->addCustomEventListener("two", [&](EventCustom* event) { seen.push_back(event->getEventName()); });
    dispatcher->dispatchCustomEvent("one", &value);
    // No listener has this name, so the event passes without effect.
    dispatcher->dispatchCustomEvent("three");
    // Removes by name: the second "one" below goes unheard, while the listener for "two" still
    // answers.
    dispatcher->removeCustomEventListeners("one");
    dispatcher->dispatchCustomEvent("one", &value);
    dispatcher->dispatchCustomEvent("two");
    EXPECT_EQ(seen, (std::vector<std::string>{"one:42", "two"}));
}

TEST_F(EventDispatcherTest, RemoveByTypeAndRemoveAll) {
    onNode("A");
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode, Event*) {};
    keys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key"); };
    dispatcher->addEventListenerWithFixedPriority(keys, -1);
    dispatcher->addCustomEventListener("x", [this](EventCustom*) { log.push_back("x"); });

    // Only the touch listener on A goes. The tap leaves no entry, while the key listener still
    // answers the release after it.
    dispatcher->removeEventListenersForType(EventListener::Type::TouchOneByOne);
    tap();
    releaseKey(KeyCode::Back);
    EXPECT_EQ(log, (Log_{"key"}));
    dispatcher->removeAllEventListeners();
    releaseKey(KeyCode::Back);
    dispatcher->dispatchCustomEvent("x");
    // Unchanged since the previous check: with all listeners removed, neither the second release
    // nor the custom event adds an entry.
    EXPECT_EQ(log, (Log_{"key"}));
}

}  // namespace
}  // namespace engine
