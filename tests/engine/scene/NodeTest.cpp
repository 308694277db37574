/*
 * Checks how nodes order and own their children, convert coordinates, pass on opacity and colour,
 * and react to entering or leaving a running scene. Geometry and cascade tests work on loose
 * nodes, while lifecycle and timer tests hang them under a scene run by the director. Nodes are
 * created autoreleased, and a frame of mainLoop drains the pool. A node that must survive a frame
 * therefore needs a parent or an explicit retain, balanced by a release.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

class NodeTest : public testing::Test {
protected:
    void TearDown() override { Director::reset(); }
    // Outlives the nodes, which still log while the director is reset.
    std::vector<std::string> log;
};

// Records its lifecycle calls into a shared log.
class LoggingNode : public Node {
public:
    // The log pointer is not owned and has to outlive the node, since exit and cleanup write to it
    // as well.
    static LoggingNode* create(std::vector<std::string>* log, std::string label) {
        auto* node = new LoggingNode();
        node->log_ = log;
        node->label_ = std::move(label);
        return initAutoreleased(node);
    }
    // Each override logs before it calls the base class, which passes the call on to the children.
    // This is why a parent's line comes before those of its children.
    void onEnter() override {
        log_->push_back(label_ + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(label_ + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back(label_ + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(label_ + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
};

// Joins the names in child order, so with one-letter names the string shows the whole order at a
// glance.
std::string namesOf(const Node& parent) {
    std::string names;
    for (const Node* child : parent.getChildren()) names += child->getName();
    return names;
}

// The z values are b and e at -1, a and c at 0, and d at 2, which gives "beacd" with ties in order
// of arrival. Reordering a to the z it already has still moves it behind c.
TEST_F(NodeTest, ChildrenAreOrderedByZOrderThenByArrival) {
    Node* parent = Node::create();
    const struct {
        const char* name;
        int z;
    } children[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}};
    for (const auto& child : children) parent->addChild(Node::create(), child.z, child.name);
    EXPECT_EQ(namesOf(*parent), "beacd");

    // Reordering counts as a new arrival among equals.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(namesOf(*parent), "becad");
    parent->getChildByName("d")->setLocalZOrder(-5);
    EXPECT_EQ(namesOf(*parent), "dbeca");
}

// The third argument of addChild is either a number, stored as the tag, or a string, stored as the
// name. Looking up or removing something absent gives null or does nothing.
TEST_F(NodeTest, TagsAndNamesFindChildrenAndRemoveThem) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 0, 7);
    parent->addChild(Node::create(), 0, "seven");
    ASSERT_NE(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("eight"), nullptr);
    parent->removeChildByTag(7);
    parent->removeChildByName("seven");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->removeChildByTag(7);  // nothing left: harmless
}

TEST_F(NodeTest, ParentsKeepTheirChildrenAliveAcrossFrames) {
    Node* parent = Node::create();
    // No parent holds this node, so without the retain the frame below would free it and its child
    // with it.
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    Director::getInstance()->mainLoop(kFrame);  // drains the autorelease pool
    // The pool's reference is gone after the frame, so the one left is the parent's.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), parent);
    parent->release();
}

TEST_F(NodeTest, TransformsFollowPositionAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100.f, 50.f);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({10.f, 20.f});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10.f, 0.f);
    child->setRotation(90.f);
    parent->addChild(child);

    // The child's centre, local (5, 10), lies at (10, 0) in the parent, and scale 2 plus the
    // offset (100, 50) puts it at world (120, 50). Local (15, 10) is 10 to the right of the
    // centre. The clockwise turn makes that (0, -10), so the parent point is (10, -10) and the
    // world point (120, 30).
    struct Case {
        Vec2 local;
        Vec2 world;
    };
    // The child's centre sits at parent (10, 0); rotating 90 degrees clockwise maps +x to -y.
    const Case cases[] = {
        {{5.f, 10.f}, {120.f, 50.f}},
        {{15.f, 10.f}, {120.f, 30.f}},
        {{5.f, 20.f}, {140.f, 50.f}},
    };
    for (const Case& c : cases) {
        const Vec2 world = child->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3f);
        EXPECT_NEAR(world.y, c.world.y, 1e-3f);
        // Converting back must return the starting point, which ties the inverse transform to the
        // forward one.
        const Vec2 back = child->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
    // The AR variant measures from the anchor point instead of the corner. World (120, 50) is
    // where the anchor lies, so the result is zero.
    const Vec2 ar = child->convertToNodeSpaceAR({120.f, 50.f});
    EXPECT_NEAR(ar.x, 0.f, 1e-3f);
    EXPECT_NEAR(ar.y, 0.f, 1e-3f);

    // The rotated 10x20 box becomes 20 wide and 10 high around (10, 0) in the parent.
    const Rect box = child->getBoundingBox();
    // The box is in the parent's own space, so the parent's scale of 2 does not show: x runs from
    // 0 to 20 and y from -5 to 5.
    EXPECT_NEAR(box.origin.x, 0.f, 1e-3f);
    EXPECT_NEAR(box.origin.y, -5.f, 1e-3f);
    EXPECT_NEAR(box.size.width, 20.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 10.f, 1e-3f);
}

// With the anchor in the middle, half of the 40 lies left of 100 and the box starts at 80. Once
// the anchor is ignored, it starts at 100.
TEST_F(NodeTest, IgnoringTheAnchorPutsTheCornerAtThePosition) {
    Node* node = Node::create();
    node->setContentSize({40.f, 40.f});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100.f, 100.f);
    EXPECT_NEAR(node->getBoundingBox().origin.x, 80.f, 1e-4f);
    node->setIgnoreAnchorPointForPosition(true);
    EXPECT_NEAR(node->getBoundingBox().origin.x, 100.f, 1e-4f);
}

// Displayed values are products along the parent chain, while a node's own setting stays as it
// was. With the cascade on, 128 * 128 / 255 gives 64 for the child, and 64 * 128 / 255 gives 32
// for the grandchild.
TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    grandchild->setOpacity(128);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascade off

    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 32);
    EXPECT_EQ(grandchild->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    child->setColor({255, 128, 0});
    parent->setColor({128, 255, 255});
    // Colour multiplies per channel: 255 with 128 gives 128, 128 with 255 stays 128, and 0 stays
    // 0.
    EXPECT_EQ(child->getDisplayedColor().r, 128);
    EXPECT_EQ(child->getDisplayedColor().g, 128);
    EXPECT_EQ(child->getDisplayedColor().b, 0);

    // A child added later takes the cascade at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

// Each phase covers the whole subtree before the next begins, so c enters before p hears that the
// transition has finished, and both exit before either is cleaned up. Adding c to p logs nothing,
// because p is not running yet.
TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeInOrder) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    LoggingNode* parent = LoggingNode::create(&log, "p");
    parent->addChild(LoggingNode::create(&log, "c"));
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.finish", "c.finish"}));
    EXPECT_TRUE(parent->isRunning());

    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p.exit", "c.exit", "p.cleanup", "c.cleanup"}));
}

TEST_F(NodeTest, CleanupStopsCallbacksAndRemovingWithoutCleanupKeepsThem) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* node = Node::create();
    // The test's own reference keeps the node usable while it has no parent.
    node->retain();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 1);

    // Passing false leaves the timer in place, so it ticks again once the node is back in the
    // scene. The plain removeFromParent further down cleans up and drops the timer for good.
    node->removeFromParentAndCleanup(false);
    scene->addChild(node);
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 2);

    node->removeFromParent();
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

// The timer is registered at once but held back until the node enters a running scene. The frame
// before that is missed, not made up, so the count is 1 after the first frame in the scene.
// Pausing and resuming the node holds and frees the timer in the same way.
TEST_F(NodeTest, CallbacksOfNodesOutsideARunningSceneWaitForOnEnter) {
    Node* node = Node::create();
    node->retain();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 0);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(node);
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 1);
    node->pause();
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 1);
    node->resume();
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(ticks, 2);
    node->release();
}

TEST_F(NodeTest, ChildrenMayRemoveSiblingsFromOnExit) {
    // Takes a sibling out of the parent while that parent is itself removing its children, before
    // its own exit is completed.
    class Remover : public Node {
    public:
        Node* victim = nullptr;
        void onExit() override {
            if (victim) victim->removeFromParent();
            Node::onExit();
        }
    };
    // A running scene is needed, because nodes that never entered would get no onExit and the
    // nested removal would not happen.
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* parent = Node::create();
    scene->addChild(parent);
    auto* remover = initAutoreleased(new Remover());
    Node* victim = Node::create();
    // The victim is held by a plain pointer. No frame runs in this test, so the autorelease pool
    // keeps it valid even after its parent lets it go.
    remover->victim = victim;
    parent->addChild(victim);
    parent->addChild(remover);
    parent->addChild(Node::create());
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// A count of 2 is the pool's reference plus the node's. Setting another object releases the first,
// and no frame runs, so the pool's reference remains.
TEST_F(NodeTest, UserObjectIsRetainedAndReplaced) {
    Node* node = Node::create();
    Node* first = Node::create();
    node->setUserObject(first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    node->setUserObject(Node::create());
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A scale of zero squeezes the whole node into one point and has no inverse, so the conversion
// answers NaN. Comparisons with NaN are false, hence no rectangle contains the result. A fallback
// of (0, 0) would have counted as a hit.
TEST(NodeSpaceTest, ACollapsedNodeContainsNoPoint) {
    Node* node = Node::create();
    node->setContentSize({10.f, 10.f});
    node->setPosition(50.f, 50.f);
    node->setScale(0.f);
    const Vec2 local = node->convertToNodeSpace({50.f, 50.f});
    EXPECT_TRUE(std::isnan(local.x) && std::isnan(local.y));
    EXPECT_FALSE(Rect(0.f, 0.f, 10.f, 10.f).containsPoint(local));
    // This test has no fixture to do the reset, so it does its own.
    Director::reset();
}

}  // namespace
}  // namespace engine
