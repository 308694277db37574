/*
 * Drives touch objects through a running scene with simulated fingers and compares the exact
 * sequence of callbacks with an expected list. The recorder receives the selectors while the
 * hooked objects report their internal hooks, and both append to the one log held by the fixture's
 * recorder, so the order between the two kinds is checked too. Touches go in through the fixture's
 * input object, and anything that depends on time needs the director's loop to be stepped by hand.
 * Tests with several phases clear the log between them, because expectations compare it as a whole
 * or look at its first entry.
 */
#include "KORVO/KORVO_TouchObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec2;

// Logs every event of the objects it listens to, as "name.event".
class Recorder : public engine::Ref {
public:
    void pressed(engine::Ref* sender) { log.push_back(name(sender) + ".pressed"); }
    void hold(engine::Ref* sender) { log.push_back(name(sender) + ".hold"); }
    void released(engine::Ref* sender) { log.push_back(name(sender) + ".released"); }
    void cancelled(engine::Ref* sender) { log.push_back(name(sender) + ".cancelled"); }
    // The cast is unchecked, so a sender must be a Node. That holds here because the recorder is
    // registered just on touch objects.
    static std::string name(engine::Ref* sender) { return static_cast<engine::Node*>(sender)->getName(); }
    std::vector<std::string> log;
};

// Records its internal hooks into the same log.
class HookedObject : public KORVO_TouchObject {
public:
    // Two-step creation: an object whose initialisation fails was never shared and is deleted
    // directly. A successful one is autoreleased, so the caller must add it to a parent or retain
    // it before the next frame, or it is gone.
    static HookedObject* create(engine::Texture2D* texture, std::vector<std::string>* log) {
        auto* object = new HookedObject();
        object->log_ = log;
        if (!object->initWithTexture(texture)) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }
    // The overrides write to the log and do not call the base versions, so what a test sees is
    // when a hook runs, not what the base hook does.
    void eventPressedInternal(engine::Touch*) override { log_->push_back(getName() + ".pressedInternal"); }
    void eventReleasedInternal(engine::Touch*) override { log_->push_back(getName() + ".releasedInternal"); }
    void eventCancelledInternal(engine::Touch*) override { log_->push_back(getName() + ".cancelledInternal"); }
    void eventSilencedInternal(engine::Touch*) override { log_->push_back(getName() + ".silencedInternal"); }

private:
    // Not owned. The log must outlive the object, since each hook writes through this pointer.
    std::vector<std::string>* log_ = nullptr;
};

class TouchObjectTest : public GLTestContext {
protected:
    // The base set-up goes first because creating a texture needs a GL context.
    void SetUp() override {
        GLTestContext::SetUp();
        // 20 x 10: the left half opaque red, the right half fully transparent.
        engine::Image image(20, 10);
        // Paints just columns 0 to 9. The other ten are left as the new image has them, which the
        // tests rely on being fully transparent.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) image.setPixel(x, y, {255, 0, 0, 255});
        texture_ = engine::Texture2D::create(image);
        ASSERT_NE(texture_, nullptr);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }
    // Builds an object wired to the recorder and puts it in the scene, or under the given parent.
    // The zero anchor makes the position its lower left corner: at (10, 10) the 20 x 10 picture
    // covers (10, 10) to (30, 20). No hold selector is set, so tests about holding add their own.
    // The returned pointer carries no reference for the caller.
    HookedObject* add(const std::string& name, Vec2 position, engine::Node* parent = nullptr) {
        HookedObject* object = HookedObject::create(texture_.get(), &recorder_.log);
        object->setName(name);
        object->setAnchorPoint({0.f, 0.f});
        object->setPosition(position);
        object->setSelectorPressed(&recorder_, &Recorder::pressed);
        object->setSelectorRelease(&recorder_, &Recorder::released);
        object->setSelectorCancelled(&recorder_, &Recorder::cancelled);
        (parent ? parent : scene_)->addChild(object);
        return object;
    }
    // Presses and lifts with no frame in between, so no scheduled hold can fire during a tap.
    void tap(Vec2 at) {
        input_.touchDown(1, at);
        input_.touchUp(1, at);
    }
    void frames(float seconds) {
        // Rounds to the nearest whole frame, so float error cannot drop one: 0.1 seconds gives
        // 6.5, cut to 6 frames, and 1.25 seconds gives 75.5, cut to 75.
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i)
            engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    std::vector<std::string>& log() { return recorder_.log; }

    engine::RefPtr<engine::Texture2D> texture_;
    engine::Scene* scene_ = nullptr;
    // A plain member, alive as long as the fixture. The objects made by the tests keep pointers to
    // it and to its log.
    Recorder recorder_;
    engine::TouchInput input_;
};

TEST_F(TouchObjectTest, AnAcceptedTapReportsInOrderSelectorsBeforeHooks) {
    add("a", {10, 10});
    tap({15, 15});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}));
}

TEST_F(TouchObjectTest, WhoTakesATouch) {
    struct Case {
        const char* name;
        bool visible, enabled, discardTransparent;
        Vec2 at;
        std::vector<std::string> expected;  // "below" is an object under the tested one
    };
    // The tested object covers (10, 10) to (30, 20). So (30, 20) is its far corner, (15, 15) lies
    // 5 pixels in on the opaque half, and (25, 15) lies 15 pixels in on the transparent half. An
    // empty expectation means the touch was swallowed: the object below must not hear it either.
    const std::vector<Case> cases = {
        {"outside", true, true, false, {60, 60}, {"below.pressed", "below.pressedInternal", "below.released", "below.releasedInternal"}},
        {"invisible", false, true, false, {15, 15}, {"below.pressed", "below.pressedInternal", "below.released", "below.releasedInternal"}},
        {"edge counts as inside", true, true, false, {30, 20}, {"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}},
        {"disabled swallows and says nothing", true, false, false, {15, 15}, {}},
        {"transparent pixel passes through", true, true, true, {25, 15}, {"below.pressed", "below.pressedInternal", "below.released", "below.releasedInternal"}},
        {"transparent even when disabled", true, false, true, {25, 15}, {"below.pressed", "below.pressedInternal", "below.released", "below.releasedInternal"}},
        {"opaque pixel is taken", true, true, true, {15, 15}, {"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene. The log is cleared after the removal, so nothing
        // that removal might report can leak into the next case.
        scene_->removeAllChildren();
        log().clear();
        // Added first, so the tested object is drawn over it and is asked first. This one logs
        // just when the touch was passed on.
        add("below", {0, 0});
        HookedObject* a = add("a", {10, 10});
        a->setVisible(c.visible);
        a->setEnabled(c.enabled);
        a->setDiscardTouchOnAlphaChannel(c.discardTransparent);
        // "below" covers (0,0)-(20,10) with its opaque half at x < 10; move it under the touch.
        scene_->getChildByName("below")->setPosition(c.at.x - 5.f, c.at.y - 5.f);
        tap(c.at);
        EXPECT_EQ(log(), c.expected) << c.name;
    }
}

// Both fingers land inside the object. The first keeps it, and lifting the second must not end the
// first one's touch, so a single press and release is logged.
TEST_F(TouchObjectTest, ASecondFingerIsRefused) {
    add("a", {10, 10});
    input_.touchDown(1, {12, 12});
    input_.touchDown(2, {14, 14});
    input_.touchUp(2, {14, 14});
    input_.touchUp(1, {12, 12});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}));
}

TEST_F(TouchObjectTest, LiftingOutsideReportsNoReleaseButTheHookStillRuns) {
    add("a", {10, 10});
    input_.touchDown(1, {12, 12});
    // Far outside the object's rectangle, which ends at (30, 20).
    input_.touchMove(1, {80, 80});
    input_.touchUp(1, {80, 80});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.releasedInternal"}));

    log().clear();
    // The second half puts another object on the same spot, so the first has to go or both would
    // compete for the touch.
    scene_->getChildByName("a")->removeFromParent();
    // With the inside check off, lifting at (80, 80) counts as a normal release and the selector
    // runs as well.
    add("b", {10, 10})->setDisableCheckTouchInside(true);
    input_.touchDown(1, {12, 12});
    input_.touchUp(1, {80, 80});
    EXPECT_EQ(log(), (std::vector<std::string>{"b.pressed", "b.pressedInternal", "b.released", "b.releasedInternal"}));
}

TEST_F(TouchObjectTest, HoldFiresOnceAfterItsDelayAndNeverAfterTheFingerLeft) {
    HookedObject* a = add("a", {10, 10});
    a->setSelectorHold(&recorder_, &Recorder::hold);
    input_.touchDown(1, {12, 12});
    frames(1.25f);
    // Just the press and its hook so far: 75 frames have passed and the default delay is not over.
    EXPECT_EQ(log().size(), 2u);
    // Six more frames bring the total to 81, or 1.35 seconds, so the default delay must end
    // between 1.25 and 1.35 seconds. The two seconds that follow show that the hold does not
    // repeat.
    frames(0.1f);
    frames(2.0f);
    input_.touchUp(1, {12, 12});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.hold", "a.released", "a.releasedInternal"}));

    log().clear();
    // Setting the selector again replaces the delay with half a second. The full second of frames
    // below is twice that, so a hold that survived the excursion would show up in the log.
    a->setSelectorHold(&recorder_, &Recorder::hold, 0.5f);
    input_.touchDown(1, {12, 12});
    input_.touchMove(1, {80, 80});
    input_.touchMove(1, {12, 12});  // back inside: released, but the hold is lost
    frames(1.0f);
    input_.touchUp(1, {12, 12});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}));
}

TEST_F(TouchObjectTest, APanelOpeningMidTouchSilencesItsEndOnly) {
    HookedObject* a = add("a", {10, 10});
    a->setSelectorHold(&recorder_, &Recorder::hold);
    input_.touchDown(1, {12, 12});
    // Posted while the finger is down, as the object listens for this notification itself.
    engine::NotificationCenter::getInstance()->postNotification(KORVO_TouchObject::NOTIFY_DISABLE_PROPAGATE_EVENT);
    frames(2.0f);  // the pending hold does not fire under the panel
    input_.touchUp(1, {12, 12});
    // The end of the touch reaches neither the release nor the cancel selector. The silenced hook
    // is the one sign of it.
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.silencedInternal"}));
    EXPECT_FALSE(a->getIsPressed());
    // -1 stands for no touch. If the old id stayed, the object would look busy and the tap below
    // could be refused.
    EXPECT_EQ(a->getCurrTouchId(), -1);

    log().clear();
    // The silence covers just the touch that was running, so the next one reports in full.
    tap({12, 12});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}));
}

TEST_F(TouchObjectTest, RemovingAParentFromTheDispatcherSilencesItsChildren) {
    HookedObject* parent = add("parent", {60, 60});
    // The child's position is relative to its parent, so both cover (60, 60) to (80, 70) in the
    // world and the taps below hit both.
    add("child", {0, 0}, parent);
    parent->removeFromDispatcher();
    tap({62, 62});
    EXPECT_TRUE(log().empty());
    parent->addToDispatcher();
    tap({70, 65});
    // Either object may answer here. The test asks just that touches arrive again.
    ASSERT_FALSE(log().empty());
}

TEST_F(TouchObjectTest, FixedPrioritiesMoveOnlyObjectsMadeWithOne) {
    // Made by hand rather than with add(), because the priority has to be set before the object
    // enters the scene for it to register with a fixed one.
    HookedObject* fixed = HookedObject::create(texture_.get(), &log());
    fixed->setName("fixed");
    fixed->setPriorityTouch(-10);
    fixed->setAnchorPoint({0, 0});
    fixed->setPosition(10, 10);
    fixed->setSelectorPressed(&recorder_, &Recorder::pressed);
    scene_->addChild(fixed);
    add("graph", {10, 10});  // drawn in front, but a negative fixed priority is asked first
    input_.touchDown(1, {12, 12});
    input_.touchUp(1, {12, 12});
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front(), "fixed.pressed");

    log().clear();
    // Negative priorities come before the scene graph and positive ones after it, so the same tap
    // now reaches the object in front first.
    fixed->updatePriorityTouch(10);  // now after the scene graph
    tap({12, 12});
    EXPECT_EQ(log().front(), "graph.pressed");
    static_cast<KORVO_TouchObject*>(scene_->getChildByName("graph"))->updatePriorityTouch(-20);
    log().clear();
    tap({12, 12});
    EXPECT_EQ(log().front(), "graph.pressed") << "a scene-graph listener ignores fixed priorities";
}

TEST_F(TouchObjectTest, TheRectangleFollowsTheObjectsAndItsParentsTransforms) {
    engine::Node* parent = engine::Node::create();
    scene_->addChild(parent);
    HookedObject* a = add("a", {10, 10}, parent);  // 20 x 10 from (10, 10) in the parent
    // Doubling the parent also doubles the offset, so the box becomes (20, 20) to (60, 40). A
    // quarter turn clockwise about the corner (10, 10) sends a local point (x, y) to (10 + y, 10 -
    // x), which gives (10, -10) to (20, 10): (15, 0) is inside and (25, 15) no longer is.
    const struct {
        const char* name;
        float parentScale, rotation;
        Vec2 world;
        bool inside;
    } cases[] = {
        {"far corner, edge included", 1.f, 0.f, {30, 20}, true},
        {"just outside", 1.f, 0.f, {30.05f, 20}, false},
        {"scaled parent doubles the box", 2.f, 0.f, {59, 39}, true},
        {"outside the doubled box", 2.f, 0.f, {61, 30}, false},
        {"turned a quarter clockwise about its corner", 1.f, 90.f, {15, 0}, true},
        {"where it was before turning", 1.f, 90.f, {25, 15}, false},
    };
    for (const auto& c : cases) {
        parent->setScale(c.parentScale);
        a->setRotation(c.rotation);
        EXPECT_EQ(a->containsTouchLocation(c.world), c.inside) << c.name;
    }
}

TEST_F(TouchObjectTest, ThePixelProbeSeesThroughTransformsAndRestoresThem) {
    HookedObject* a = add("a", {40, 40});
    // Anchor, scale, rotation and skew all differ from their defaults, so a probe that forgot to
    // put one back would be caught by the checks below.
    a->setAnchorPoint({0.5f, 0.5f});
    a->setScale(3.f, 2.f);
    a->setRotation(30.f);
    a->setSkewX(5.f);
    // The probe takes points in the object's own untransformed space, where x below 10 is the red
    // half.
    EXPECT_TRUE(colorNear(a->getColorForPoint({5, 5}), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(a->getColorForPoint({15, 5}), {0, 0, 0, 0}, 0));
    EXPECT_EQ(a->getPosition().x, 40.f);
    EXPECT_EQ(a->getScaleX(), 3.f);
    EXPECT_EQ(a->getScaleY(), 2.f);
    EXPECT_EQ(a->getRotation(), 30.f);
    EXPECT_EQ(a->getSkewX(), 5.f);
    EXPECT_EQ(a->getAnchorPoint().x, 0.5f);

    a->setDiscardTouchOnAlphaChannel(true);
    // The world point over the object's transparent half, found through its own transform.
    EXPECT_TRUE(a->containsTouchLocation(a->convertToWorldSpace({15, 5})));
    EXPECT_TRUE(a->getIsLastTouchOnAlphaChannel());
    // The flag is worked out afresh by each test of a location, so an opaque point clears it.
    EXPECT_TRUE(a->containsTouchLocation(a->convertToWorldSpace({5, 5})));
    EXPECT_FALSE(a->getIsLastTouchOnAlphaChannel());
}

TEST_F(TouchObjectTest, CreationFailsCleanlyAndCountersFollowTheObjects) {
    // The counter is shared by the whole process, so the test compares with this starting value
    // rather than with zero.
    const int32_t alive = KORVO_TouchObject::getStaticCounter();
    {
        engine::Log::Capture quiet;
        EXPECT_EQ(KORVO_TouchObject::create("no-such-picture.png"), nullptr);
        EXPECT_EQ(KORVO_TouchObject::createWithTexture(nullptr), nullptr);
        EXPECT_EQ(KORVO_TouchObject::createWithSpriteFrame(nullptr), nullptr);
    }
    EXPECT_EQ(KORVO_TouchObject::getStaticCounter(), alive);
    KORVO_TouchObject* object = KORVO_TouchObject::createWithTexture(texture_.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(KORVO_TouchObject::getStaticCounter(), alive + 1);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);  // the pool lets go of it
    EXPECT_EQ(KORVO_TouchObject::getStaticCounter(), alive);
}

TEST_F(TouchObjectTest, EnteringAgainKeepsOneListenerAndOneObserver) {
    HookedObject* a = add("a", {10, 10});
    // Removal drops the parent's reference. Without this one the object would be destroyed before
    // it could be added again.
    a->retain();
    // Taken after the object entered the scene, so its own observer is already counted and
    // re-entering must leave the number as it is.
    const size_t observers = engine::NotificationCenter::getInstance()->getObserverCount();
    for (int i = 0; i < 3; ++i) {
        a->removeFromParentAndCleanup(false);
        scene_->addChild(a);
    }
    EXPECT_EQ(engine::NotificationCenter::getInstance()->getObserverCount(), observers);
    tap({12, 12});
    EXPECT_EQ(log(), (std::vector<std::string>{"a.pressed", "a.pressedInternal", "a.released", "a.releasedInternal"}));

    // An object kept off the dispatcher still hears the notification.
    a->removeFromParentAndCleanup(false);
    // Set while the object is outside the scene, so it takes effect as the object enters again.
    a->setDisableDispatcher(true);
    scene_->addChild(a);
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(a, KORVO_TouchObject::NOTIFY_DISABLE_PROPAGATE_EVENT));
    a->release();
}

TEST_F(TouchObjectTest, LeavingTheSceneMidTouchForgetsTheTouch) {
    HookedObject* a = add("a", {10, 10});
    a->retain();
    input_.touchDown(1, {12, 12});
    // Leaves with the finger still down. The object must drop the touch itself, as it can no
    // longer count on hearing the lift.
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(a->getCurrTouchId(), -1);
    EXPECT_FALSE(a->getIsPressed());
    input_.touchUp(1, {12, 12});
    scene_->addChild(a);
    // Drops the first press and whatever leaving the scene reported, so the first entry afterwards
    // belongs to the new tap.
    log().clear();
    tap({12, 12});
    EXPECT_EQ(log().front(), "a.pressed");
    a->release();
}

}  // namespace
