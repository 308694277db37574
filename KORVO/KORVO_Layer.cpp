/*
 * Gives pages and panels their shared handling of touches, the back key, message boxes and the
 * pause panel, with mostly empty handlers for subclasses to override. Listeners reach those
 * virtual handlers through callbacks bound to the layer, so the layer holds a reference to its
 * listeners and unregisters them before it dies. A message box makes a round trip: showing it adds
 * a child and remembers it, and its close selector comes back to the layer, which forgets it and
 * may leave its own parent as well. The init step must run before the back key works or touches
 * are swallowed by default.
 */
#include "KORVO/KORVO_Layer.h"

#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_PauseBox.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

using engine::Event;
using engine::KeyCode;
using engine::Touch;

// Neither counter goes down here, so addedLayer minus removedLayer is the number of layers now
// alive.
int KORVO_Layer::addedLayer = 0;
int KORVO_Layer::removedLayer = 0;

KORVO_Layer::KORVO_Layer() {
    // The increment comes first, so the first layer gets serial 1, and destroying layers does not
    // free a serial for reuse.
    layerSerial = ++addedLayer;
    // Both values are taken once, at construction: a 1024 x 768 window gives a middle of (512,
    // 384). Setting one later does not recompute the other.
    ScreenSize = engine::Director::getInstance()->getWinSize();
    screenMiddle = {ScreenSize.width * 0.5f, ScreenSize.height * 0.5f};
}

KORVO_Layer::~KORVO_Layer() {
    ++removedLayer;
    if (layerTouchListener) {
        // A fixed-priority listener is not tied to the node, so the node's own clean-up misses it.
        getEventDispatcher()->removeEventListener(layerTouchListener);
        // Balances the retain in registerTouchListener, after the dispatcher has let go of the
        // listener.
        layerTouchListener->release();
    }
    // The key callbacks hold a bare pointer to this layer, so the listener must leave the
    // dispatcher before the layer is gone.
    if (keyboardListener) {
        getEventDispatcher()->removeEventListener(keyboardListener);
        keyboardListener->release();
    }
    if (mbox) mbox->release();
}

KORVO_Layer* KORVO_Layer::create() {
    return engine::initAutoreleased(new KORVO_Layer());
}

// The back key is enabled here rather than in the constructor because the trace entry calls the
// virtual getDescription, which would not yet reach a subclass's override during construction.
bool KORVO_Layer::init() {
    if (!engine::Layer::init()) return false;
    notPassThrough = true;
    setKeyBackButtonEnabled(true);
    setmbox(nullptr);
    return true;
}

void KORVO_Layer::onEnterBackground(engine::Ref*) {}
void KORVO_Layer::onEnterForeground(engine::Ref*) {}
void KORVO_Layer::pauseBtnPlayClick(engine::Ref*) {}
void KORVO_Layer::pauseBtnBackClick(engine::Ref*) {}
void KORVO_Layer::pauseBtnReplayClick(engine::Ref*) {}
void KORVO_Layer::eventTimeoutMessageBox(engine::Ref*) {}

void KORVO_Layer::eventCloseMessageBox(engine::Ref* sender) {
    // Called from inside the box's own closing: removing this layer must not free the layer or
    // the box before that call returns.
    engine::RefPtr<KORVO_Layer> self(this);
    engine::RefPtr<engine::Node> remembered(mbox);
    auto* box = dynamic_cast<KORVO_MessageBox*>(sender);
    // A sender that is not a message box, or is null, falls back to the remembered box. If that
    // fails too, the layer stays on its parent.
    if (!box) box = dynamic_cast<KORVO_MessageBox*>(mbox);
    if (box && box->getClosePanelNeeded()) removeFromParentAndCleanup(false);
    setmbox(nullptr);
}

// The flag is stored even without a listener, and enableSingleTouch reads it later. The type check
// guards the cast, since the listener may be the multi-touch one.
void KORVO_Layer::setnotPassThrough(bool value) {
    notPassThrough = value;
    if (layerTouchListener && layerTouchListener->getType() == engine::EventListener::Type::TouchOneByOne)
        static_cast<engine::EventListenerTouchOneByOne*>(layerTouchListener)->setSwallowTouches(value);
}

void KORVO_Layer::setmbox(engine::Node* value) {
    if (value == mbox) return;
    // Retaining before releasing keeps the new node alive even if the old one held the last other
    // reference to it.
    if (value) value->retain();
    if (mbox) mbox->release();
    mbox = value;
}

// --- Touches ------------------------------------------------------------------------------------------

void KORVO_Layer::registerTouchListener(engine::EventListener* listener, DispatchPriorityMode mode) {
    listener->retain();
    layerTouchListener = listener;
    if (mode == DispatchFixed)
        getEventDispatcher()->addEventListenerWithFixedPriority(listener, FIXED_TOUCH_PRIORITY);
    else
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void KORVO_Layer::enableSingleTouch(DispatchPriorityMode mode) {
    if (layerTouchListener) return;
    auto* listener = engine::EventListenerTouchOneByOne::createFor(this);
    listener->setSwallowTouches(notPassThrough);
    registerTouchListener(listener, mode);
}

void KORVO_Layer::enableMultiTouches(DispatchPriorityMode mode) {
    if (layerTouchListener) return;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    using Touches = std::vector<Touch*>;
    listener->onTouchesBegan = [this](const Touches& touches, Event* event) { onTouchesBegan(touches, event); };
    listener->onTouchesMoved = [this](const Touches& touches, Event* event) { onTouchesMoved(touches, event); };
    listener->onTouchesEnded = [this](const Touches& touches, Event* event) { onTouchesEnded(touches, event); };
    listener->onTouchesCancelled = [this](const Touches& touches, Event* event) { onTouchesCancelled(touches, event); };
    registerTouchListener(listener, mode);
}

// Returning false claims no touch, so a subclass that wants the later moved and ended calls must
// override this and return true.
bool KORVO_Layer::onTouchBegan(Touch*, Event*) {
    return false;
}
void KORVO_Layer::onTouchMoved(Touch*, Event*) {}
void KORVO_Layer::onTouchEnded(Touch*, Event*) {}
void KORVO_Layer::onTouchCancelled(Touch*, Event*) {}
void KORVO_Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void KORVO_Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void KORVO_Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void KORVO_Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

// --- Back key -----------------------------------------------------------------------------------------

void KORVO_Layer::setKeyBackButtonEnabled(bool enabled) {
    if (enabled == keyBackEnabled) return;
    keyBackEnabled = enabled;
    engine::Trace::recordEvent("back key", {{"layer", getDescription()}, {"enabled", enabled}});
    // Disabling drops the listener altogether and enabling builds a new one, so keyboardListener
    // is null exactly when keyBackEnabled is false.
    if (keyboardListener) {
        getEventDispatcher()->removeEventListener(keyboardListener);
        keyboardListener->release();
        keyboardListener = nullptr;
    }
    if (!enabled) return;
    keyboardListener = engine::EventListenerKeyboard::create();
    keyboardListener->retain();
    keyboardListener->onKeyPressed = [this](KeyCode key, Event* event) { onKeyPressed(key, event); };
    keyboardListener->onKeyReleased = [this](KeyCode key, Event* event) {
        onKeyReleased(key, event);
        // The back key belongs to the front-most layer that listens for it.
        if (key == KeyCode::Back) event->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboardListener, this);
}

void KORVO_Layer::onKeyPressed(KeyCode, Event*) {}
void KORVO_Layer::onKeyReleased(KeyCode, Event*) {}

// --- Message box and pause panel ----------------------------------------------------------------------

void KORVO_Layer::showMessageBox(const std::string& text, int autoCloseSeconds, const std::string& timeoutText,
                                 bool closePanelNeeded, bool okAfterTimeout, int tag) {
    // The old box goes before the new one is made, so if creation fails below, no box is left
    // remembered.
    if (mbox) removeMessageBox();
    engine::Trace::recordEvent("showMessageBox", {{"layer", getDescription()},
                                                  {"text", text},
                                                  {"autoCloseSeconds", autoCloseSeconds},
                                                  {"timeoutText", timeoutText},
                                                  {"closePanelNeeded", closePanelNeeded},
                                                  {"okAfterTimeout", okAfterTimeout},
                                                  {"tag", tag}});
    const float width = 40.f;  // percent of the window
    KORVO_MessageBox* box = nullptr;
    // A value of 5 gives a buttonless box that times out after 5 seconds. With 0 or a negative
    // value the box gets an OK button, and timeoutText and okAfterTimeout go unused.
    if (autoCloseSeconds >= 1) {
        box = KORVO_MessageBox::create(text, MESSAGE_BOX_PICTURE, width);
        if (!box) return;  // reported by the box
        box->setAutoCloseDelay(static_cast<float>(autoCloseSeconds), timeoutText, okAfterTimeout);
        box->setTimeoutSelector(this, &KORVO_Layer::eventTimeoutMessageBox);
    } else {
        box = KORVO_MessageBox::create(text, MESSAGE_BOX_PICTURE, width, KORVO_MessageBox::OK_PICTURE, "");
        if (!box) return;
    }
    box->setClosePanelNeeded(closePanelNeeded);
    box->setClosePanelSelector(this, &KORVO_Layer::eventCloseMessageBox);
    addChild(box, MESSAGE_BOX_Z, tag);
    setmbox(box);
}

void KORVO_Layer::removeMessageBox() {
    if (!mbox) return;
    // This reference keeps the box alive once setmbox releases it, and forgetting it first means
    // code run during the removal already sees no current box.
    engine::RefPtr<engine::Node> box(mbox);
    setmbox(nullptr);
    box->removeFromParentAndCleanup(true);
}

void KORVO_Layer::showPausePanel() {
    engine::Trace::recordEvent("showPausePanel", {{"layer", getDescription()}});
    KORVO_PauseBox* box = KORVO_PauseBox::create();
    if (!box) return;  // reported by the box
    box->setPlayButtonPressedSelector(this, &KORVO_Layer::pauseBtnPlayClick);
    box->setBackButtonPressedSelector(this, &KORVO_Layer::pauseBtnBackClick);
    box->setReplayButtonPressedSelector(this, &KORVO_Layer::pauseBtnReplayClick);
    // The panel is not kept in a member, so it is found again by its tag. Its z of 93 puts it
    // below a message box at 103.
    addChild(box, PAUSE_PANEL_Z, PAUSE_PANEL_TAG);
}

void KORVO_Layer::onExit() {
    engine::Layer::onExit();
    // Drops the layer's extra reference but does not take the box out of the children.
    setmbox(nullptr);
}
