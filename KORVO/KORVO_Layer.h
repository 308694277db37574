#pragma once
// KORVO_Layer: the base of every layer of the game (pages, panels, boxes). It registers the
// layer's own touch listener on request, owns the back-key listener, and is the entry point of
// the message box and the pause panel.
//
// Touches: enableSingleTouch/enableMultiTouches make one listener (the first call wins) whose
// events reach the virtual touch handlers below; it is removed when the layer dies.
// Back key: setKeyBackButtonEnabled(true) registers a keyboard listener ordered by the scene
// graph; a released back key (KeyCode::Back, code 6) reaches onKeyReleased of the front-most such
// layer only. Every change of the back key is recorded in the trace ("back key").
// Message box and pause panel: showMessageBox and showPausePanel add a KORVO_MessageBox or a
// KORVO_PauseBox routed to this layer's handlers (or nothing, after the box's own error report,
// when it cannot be made). mbox, the box shown, is retained while it is remembered, so a box that
// removed itself never leaves a dangling pointer; it is forgotten when the box closes, when a new
// one replaces it and when the layer leaves the stage.
// Errors: none of these fail; misuse of the dispatcher asserts there.
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListener;
class EventListenerKeyboard;
class Touch;
}  // namespace engine

class KORVO_Layer : public engine::Layer {
public:
    enum DispatchPriorityMode { DispatchByNode = 0, DispatchFixed = 1 };

    static constexpr const char* MESSAGE_BOX_PICTURE = "popupmessage.png";
    static constexpr int MESSAGE_BOX_Z = 103;
    static constexpr int MESSAGE_BOX_TAG = 8416;
    static constexpr int PAUSE_PANEL_Z = 93;
    static constexpr int PAUSE_PANEL_TAG = 3221;
    // Ahead of every listener ordered by the scene graph.
    static constexpr int FIXED_TOUCH_PRIORITY = -1;

    // Class-wide: layers constructed and layers destroyed since the start of the process.
    static int addedLayer;
    static int removedLayer;

    static KORVO_Layer* create();
    bool init() override;
    ~KORVO_Layer() override;

    virtual void onEnterBackground(engine::Ref* sender);
    virtual void onEnterForeground(engine::Ref* sender);
    virtual void pauseBtnPlayClick(engine::Ref* sender);
    virtual void pauseBtnBackClick(engine::Ref* sender);
    virtual void pauseBtnReplayClick(engine::Ref* sender);
    virtual void eventCloseMessageBox(engine::Ref* sender);
    virtual void eventTimeoutMessageBox(engine::Ref* sender);

    virtual bool getClippingEnable() const { return ClippingEnable; }
    virtual void setClippingEnable(bool value) { ClippingEnable = value; }
    virtual engine::Rect getClippingArea() const { return ClippingArea; }
    virtual void setClippingArea(const engine::Rect& value) { ClippingArea = value; }
    virtual engine::Size getScreenSize() const { return ScreenSize; }
    virtual void setScreenSize(const engine::Size& value) { ScreenSize = value; }
    virtual engine::Vec2 getscreenMiddle() const { return screenMiddle; }
    virtual void setscreenMiddle(const engine::Vec2& value) { screenMiddle = value; }
    virtual bool getnotPassThrough() const { return notPassThrough; }
    // Also changes whether an existing single-touch listener swallows.
    virtual void setnotPassThrough(bool value);
    virtual engine::Node* getmbox() const { return mbox; }
    // Retains the new box, releases the old one.
    virtual void setmbox(engine::Node* value);

    // --- Touches ----------------------------------------------------------------------------------------
    // One touch at a time; it swallows the touches it claims while notPassThrough is true.
    void enableSingleTouch(DispatchPriorityMode mode);
    // All touches of an event together; never swallows.
    void enableMultiTouches(DispatchPriorityMode mode);
    engine::EventListener* getLayerTouchListener() const { return layerTouchListener; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    // --- Back key -------------------------------------------------------------------------------------
    // The same value twice changes nothing, so no duplicate listener is ever registered.
    void setKeyBackButtonEnabled(bool enabled);
    bool isKeyBackButtonEnabled() const { return keyBackEnabled; }
    virtual void onKeyPressed(engine::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- Message box and pause panel --------------------------------------------------------------------
    // With autoCloseSeconds >= 1 the box has no button and times out; otherwise it has an OK button.
    // closePanelNeeded: this layer leaves its parent too when the box closes.
    void showMessageBox(const std::string& text, int autoCloseSeconds, const std::string& timeoutText,
                        bool closePanelNeeded, bool okAfterTimeout, int tag = MESSAGE_BOX_TAG);
    void removeMessageBox();
    void showPausePanel();

    int getLayerSerial() const { return layerSerial; }
    void onExit() override;
    std::string getDescription() const override { return "KORVO_Layer"; }

protected:
    KORVO_Layer();

private:
    void registerTouchListener(engine::EventListener* listener, DispatchPriorityMode mode);

    int layerSerial = 0;
    engine::EventListener* layerTouchListener = nullptr;        // retained
    engine::EventListenerKeyboard* keyboardListener = nullptr;  // retained
    bool keyBackEnabled = false;

    bool ClippingEnable = false;
    engine::Rect ClippingArea;
    engine::Size ScreenSize;
    engine::Vec2 screenMiddle;
    bool notPassThrough = false;
    engine::Node* mbox = nullptr;  // a KORVO_MessageBox, retained
};
