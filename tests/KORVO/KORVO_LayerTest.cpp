/*
 * Checks how a layer receives touches and the back key, how it holds its message box, and how the
 * static counters follow layers as they come and go. Each test puts layers into a running scene,
 * sends input through TouchInput or the event dispatcher, and compares a shared log of handler
 * calls with the expected order. Requests for boxes and changes of the back key are read from the
 * trace instead. Objects are autoreleased, so several tests run one frame of the main loop before
 * they check that something has been destroyed.
 */
#include "KORVO/KORVO_Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::KeyCode;

namespace {

// A layer that logs, under its name, which of its handlers ran.
class LoggingLayer : public KORVO_Layer {
public:
    // The name and the log are set before initialisation, so whatever is traced or logged during
    // it already carries the layer's name.
    static LoggingLayer* create(std::string name, std::vector<std::string>* log) {
        auto* layer = new LoggingLayer();
        layer->name_ = std::move(name);
        layer->log_ = log;
        return engine::initAutoreleased(layer);
    }
    // The answer decides whether this layer owns the touch: with false it gets no "ended" and the
    // touch is not swallowed.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        log_->push_back(name_ + " began");
        return claims;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { log_->push_back(name_ + " ended"); }
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) override {
        log_->push_back(name_ + " touches began " + std::to_string(touches.size()));
    }
    void onKeyPressed(KeyCode, engine::Event*) override { log_->push_back(name_ + " key pressed"); }
    void onKeyReleased(KeyCode key, engine::Event*) override {
        log_->push_back(name_ + " key released " + std::to_string(static_cast<int>(key)));
    }
    // The trace records this text as the "layer" of an event, which is how the tests tell layers
    // apart there.
    std::string getDescription() const override { return name_; }

    bool claims = true;

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class LayerTest : public testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->setWinSize({1280.f, 800.f});
        engine::Trace::setCurrent(&trace_);
        scene_ = engine::Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    // The trace is detached before the reset, so nothing that happens while the scene is taken
    // down is written to it.
    void TearDown() override {
        engine::Trace::setCurrent(nullptr);
        Director::reset();
    }
    // The scene becomes the parent and keeps the layer alive. A higher z puts the layer further in
    // front, and so earlier in line for input.
    LoggingLayer* layer(const std::string& name, int z = 0) {
        LoggingLayer* made = LoggingLayer::create(name, &log_);
        scene_->addChild(made, z);
        return made;
    }
    static engine::EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    void tap() {
        input_.touchDown(1, {100.f, 100.f});
        input_.touchUp(1, {100.f, 100.f});
    }
    // The event lives on the stack, which is enough because the dispatcher handles it before
    // returning.
    void key(KeyCode code, bool pressed) {
        engine::EventKeyboard event(code, pressed);
        dispatcher()->dispatchEvent(&event);
    }

    engine::Trace trace_;
    engine::Scene* scene_ = nullptr;
    engine::TouchInput input_;
    std::vector<std::string> log_;
};

TEST_F(LayerTest, SetUpGivesTheWindowAndTheBackKey) {
    // The counter is static and carries over from other tests, so it is compared with its value
    // just before.
    const int before = KORVO_Layer::addedLayer;
    KORVO_Layer* made = KORVO_Layer::create();
    EXPECT_EQ(made->getLayerSerial(), before + 1);
    EXPECT_EQ(KORVO_Layer::addedLayer, before + 1);
    EXPECT_EQ(made->getScreenSize(), engine::Size(1280.f, 800.f));
    // Half of the 1280 x 800 window set in SetUp.
    EXPECT_EQ(made->getscreenMiddle(), engine::Vec2(640.f, 400.f));
    EXPECT_TRUE(made->getnotPassThrough());
    EXPECT_TRUE(made->isKeyBackButtonEnabled());
    EXPECT_FALSE(made->getClippingEnable());
    EXPECT_EQ(made->getmbox(), nullptr);
    EXPECT_EQ(made->getLayerTouchListener(), nullptr);
}

TEST_F(LayerTest, SingleTouchSwallowsOnlyWhenNotPassingThrough) {
    for (bool notPassThrough : {true, false}) {
        SCOPED_TRACE(notPassThrough);
        log_.clear();
        // The second round must start without the first round's layers, whose listeners would
        // otherwise log as well.
        scene_->removeAllChildren();
        layer("back", 0)->enableSingleTouch(KORVO_Layer::DispatchByNode);
        LoggingLayer* front = layer("front", 1);
        front->setnotPassThrough(notPassThrough);
        front->enableSingleTouch(KORVO_Layer::DispatchByNode);
        tap();
        const std::vector<std::string> swallowed = {"front began", "front ended"};
        const std::vector<std::string> passed = {"front began", "back began", "front ended", "back ended"};
        // Both layers claim the touch. When the front one does not pass it through, the back one
        // hears nothing; otherwise each phase goes to the front first and then to the back.
        EXPECT_EQ(log_, notPassThrough ? swallowed : passed);
    }
}

TEST_F(LayerTest, FixedModeGoesAheadOfTheSceneGraphAndTheFirstListenerStays) {
    layer("front", 5)->enableSingleTouch(KORVO_Layer::DispatchByNode);
    LoggingLayer* fixed = layer("fixed", 0);
    // This layer lies behind the other, z 0 against 5, yet a fixed priority is served before scene
    // order. It also swallows the touch, so "front" logs nothing.
    fixed->enableSingleTouch(KORVO_Layer::DispatchFixed);
    engine::EventListener* first = fixed->getLayerTouchListener();
    // Once a touch listener exists, further calls change neither its mode nor its type; the
    // pointer comparison below proves it is the same object.
    fixed->enableSingleTouch(KORVO_Layer::DispatchByNode);
    fixed->enableMultiTouches(KORVO_Layer::DispatchByNode);
    EXPECT_EQ(fixed->getLayerTouchListener(), first);
    EXPECT_EQ(first->getFixedPriority(), KORVO_Layer::FIXED_TOUCH_PRIORITY);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"fixed began", "fixed ended"}));
}

TEST_F(LayerTest, MultiTouchSeesWhatNobodySwallowedAndNeverSwallows) {
    LoggingLayer* multi = layer("multi", 1);
    multi->enableMultiTouches(KORVO_Layer::DispatchByNode);
    LoggingLayer* single = layer("single", 0);
    // A claimed touch would be swallowed here and would not get to the multi-touch layer.
    single->claims = false;
    single->enableSingleTouch(KORVO_Layer::DispatchByNode);
    input_.touchDown(1, {10.f, 10.f});
    // The single-touch layer comes first although it lies behind, since one-by-one listeners are
    // served before all-at-once ones. The 1 is the number of touches delivered.
    EXPECT_EQ(log_, (std::vector<std::string>{"single began", "multi touches began 1"}));
    EXPECT_EQ(multi->getLayerTouchListener()->getType(), engine::EventListener::Type::TouchAllAtOnce);
}

TEST_F(LayerTest, TouchListenersLeaveWithTheLayer) {
    const size_t oneByOne = dispatcher()->getListenerCount(engine::EventListenerTouchOneByOne::LISTENER_ID);
    {
        KORVO_Layer* fixed = KORVO_Layer::create();
        // The layer has no parent, so the test holds a reference of its own to keep it while its
        // listener is counted.
        fixed->retain();
        fixed->enableSingleTouch(KORVO_Layer::DispatchFixed);
        EXPECT_EQ(dispatcher()->getListenerCount(engine::EventListenerTouchOneByOne::LISTENER_ID), oneByOne + 1);
        fixed->release();
    }
    // release() gave back the test's reference; the autorelease reference goes at the end of a
    // frame, and the layer and its listener with it.
    Director::getInstance()->mainLoop(1 / 60.f);
    EXPECT_EQ(dispatcher()->getListenerCount(engine::EventListenerTouchOneByOne::LISTENER_ID), oneByOne);
    tap();
    EXPECT_TRUE(log_.empty());
}

TEST_F(LayerTest, BackKeyListenerIsRegisteredOnceAndGoesToTheFrontMostLayer) {
    const std::string keyboard = engine::EventListenerKeyboard::LISTENER_ID;
    LoggingLayer* back = layer("back", 0);
    LoggingLayer* front = layer("front", 1);
    // Each layer registered its listener on its own, since the back key is enabled from the start.
    EXPECT_EQ(dispatcher()->getListenerCount(keyboard), 2u);
    front->setKeyBackButtonEnabled(true);
    front->setKeyBackButtonEnabled(true);
    EXPECT_EQ(dispatcher()->getListenerCount(keyboard), 2u) << "no duplicate listener";

    // Sent as a release. The front layer consumes Back, while the key A travels on to the layer
    // behind it.
    key(KeyCode::Back, false);
    key(KeyCode::A, false);
    const std::string a = std::to_string(static_cast<int>(KeyCode::A));
    EXPECT_EQ(log_,
              (std::vector<std::string>{"front key released 6", "front key released " + a, "back key released " + a}))
        << "only the back key stops at the front-most layer";

    log_.clear();
    // With its listener gone, the front layer no longer stops Back, which now reaches the layer
    // behind.
    front->setKeyBackButtonEnabled(false);
    EXPECT_EQ(dispatcher()->getListenerCount(keyboard), 1u);
    key(KeyCode::Back, false);
    EXPECT_EQ(log_, (std::vector<std::string>{"back key released 6"}));
    back->setKeyBackButtonEnabled(false);
    EXPECT_EQ(dispatcher()->getListenerCount(keyboard), 0u);

    std::vector<std::string> changes;
    for (const auto& event : trace_.events("back key"))
        changes.push_back(event["layer"].get<std::string>() + (event["enabled"] == true ? " on" : " off"));
    // Just real changes are traced: the two repeated calls that enabled the front layer left no
    // entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"back on", "front on", "front off", "back off"}));
}

TEST_F(LayerTest, TheMessageBoxIsHeldWhileRememberedAndForgottenOnLeaving) {
    LoggingLayer* owner = layer("owner");
    engine::Node* box = engine::Node::create();
    owner->addChild(box, KORVO_Layer::MESSAGE_BOX_Z);
    owner->setmbox(box);
    // The box closes itself (a time-out): the layer's pointer stays valid.
    box->removeFromParent();
    Director::getInstance()->mainLoop(1 / 60.f);
    ASSERT_EQ(owner->getmbox(), box);
    // The parent's reference went with the removal and the autorelease one with the frame, leaving
    // the one taken by setmbox().
    EXPECT_EQ(box->getReferenceCount(), 1u) << "held by the layer alone";

    // A new box replaces the old one, which is let go.
    owner->showMessageBox("hello", 0, "", false, false);
    // The old box is dropped even though no new one comes: this fixture prepares no pictures for
    // it. The request itself is still traced, with the default tag.
    EXPECT_EQ(owner->getmbox(), nullptr);
    const auto shown = trace_.events("showMessageBox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"], "hello");
    EXPECT_EQ(shown[0]["tag"], KORVO_Layer::MESSAGE_BOX_TAG);

    engine::Node* second = engine::Node::create();
    owner->addChild(second);
    owner->setmbox(second);
    owner->removeMessageBox();
    EXPECT_EQ(owner->getmbox(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr) << "taken off the layer";

    engine::Node* third = engine::Node::create();
    owner->addChild(third);
    owner->setmbox(third);
    // The handler a closing box calls also makes the layer forget it.
    owner->eventCloseMessageBox(third);
    EXPECT_EQ(owner->getmbox(), nullptr);

    // Keeps the layer alive after its parent lets go, so that it can still be asked for its box.
    engine::RefPtr<LoggingLayer> keep(owner);
    owner->setmbox(engine::Node::create());
    owner->removeFromParent();
    EXPECT_EQ(owner->getmbox(), nullptr) << "forgotten when the layer leaves";
}

TEST_F(LayerTest, ThePausePanelIsAskedFor) {
    // The request is traced under the layer's name, whether or not a panel can be made.
    layer("page")->showPausePanel();
    const auto asked = trace_.events("showPausePanel");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["layer"], "page");
}

TEST_F(LayerTest, TheCountersFollowEveryLayer) {
    const int added = KORVO_Layer::addedLayer;
    const int removed = KORVO_Layer::removedLayer;
    for (int i = 0; i < 3; ++i) layer("l" + std::to_string(i));
    // This layer gets no parent, so the frame that follows destroys it: four added, one removed.
    KORVO_Layer::create();
    Director::getInstance()->mainLoop(1 / 60.f);
    EXPECT_EQ(KORVO_Layer::addedLayer - added, 4);
    EXPECT_EQ(KORVO_Layer::removedLayer - removed, 1) << "the one nobody kept";
    // The frame above already used up the autorelease references, so the three remaining layers
    // are destroyed right here and the difference reaches four.
    scene_->removeAllChildren();
    EXPECT_EQ(KORVO_Layer::removedLayer - removed, 4);
}

}  // namespace
