#pragma once
// KORVO_TouchObject: the touchable picture every page builds on (buttons, dig pits, puzzle and bone
// pieces, scenery that answers a tap). A sprite with its own one-by-one touch listener that decides
// by itself whether a touch is for it (visible, inside its rectangle, not on a transparent pixel
// when asked, one finger at a time) and reports pressed, hold, released and cancelled through
// selectors, with the object as the sender. Subclasses hook the same moments through the three
// *Internal operations, which run after the page's selectors.
//
// A disabled object under the finger still takes (and by default swallows) the touch and reports
// nothing, so nothing beneath it reacts. It never moves by itself.
#include <cstdint>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selector.h"
#include "engine/sprite/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class KORVO_TouchObject : public engine::Sprite {
public:
    static constexpr const char* NOTIFY_DISABLE_PROPAGATE_EVENT = "NOTIFY_DisablePropagateEvent";
    static constexpr int HOLD_ACTION_TAG = 1034;
    static constexpr float DEFAULT_HOLD_DELAY = 1.3f;

    static KORVO_TouchObject* create(const std::string& path);
    static KORVO_TouchObject* createWithSpriteFrame(engine::SpriteFrame* frame);
    static KORVO_TouchObject* createWithTexture(engine::Texture2D* texture);
    ~KORVO_TouchObject() override;

    static int64_t getAbsoluteCounter() { return absoluteCounter; }
    static int32_t getStaticCounter() { return staticCounter; }

    // --- Hooks for subclasses ---------------------------------------------------------------------------
    virtual void eventPressedInternal(engine::Touch* touch);
    virtual void eventReleasedInternal(engine::Touch* touch);
    virtual void eventCancelledInternal(engine::Touch* touch);
    // The tracked touch ended while events were silenced (a panel opened meanwhile): nothing is
    // reported, but a subclass puts its look back to rest.
    virtual void eventSilencedInternal(engine::Touch* touch);

    // --- Touch handlers (the listener calls these) ------------------------------------------------------
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // --- Events -----------------------------------------------------------------------------------------
    template <class T>
    void setSelectorPressed(T* target, void (T::*method)(engine::Ref*)) { setSelectorPressed(engine::Selector(target, method)); }
    template <class T>
    void setSelectorHold(T* target, void (T::*method)(engine::Ref*), float seconds = DEFAULT_HOLD_DELAY) {
        setSelectorHold(engine::Selector(target, method), seconds);
    }
    template <class T>
    void setSelectorRelease(T* target, void (T::*method)(engine::Ref*)) { setSelectorRelease(engine::Selector(target, method)); }
    template <class T>
    void setSelectorCancelled(T* target, void (T::*method)(engine::Ref*)) {
        setSelectorCancelled(engine::Selector(target, method));
    }
    virtual void setSelectorPressed(const engine::Selector& selector) { selectorPressed = selector; }
    virtual void setSelectorHold(const engine::Selector& selector, float seconds);
    virtual void setSelectorHold(const engine::Selector& selector) { setSelectorHold(selector, DEFAULT_HOLD_DELAY); }
    virtual void setSelectorRelease(const engine::Selector& selector) { selectorRelease = selector; }
    virtual void setSelectorCancelled(const engine::Selector& selector) { selectorCancelled = selector; }

    // --- Properties ---------------------------------------------------------------------------------------
    virtual int getIdObject() const { return IdObject; }
    virtual void setIdObject(int value) { IdObject = value; }
    virtual int getPriorityTouch() const { return PriorityTouch; }
    virtual void setPriorityTouch(int value) { PriorityTouch = value; }
    virtual bool getEnabled() const { return Enabled; }
    virtual void setEnabled(bool value) { Enabled = value; }
    virtual bool getDiscardTouchOnAlphaChannel() const { return DiscardTouchOnAlphaChannel; }
    virtual void setDiscardTouchOnAlphaChannel(bool value) { DiscardTouchOnAlphaChannel = value; }
    virtual bool getNotPassThrough() const { return NotPassThrough; }
    virtual void setNotPassThrough(bool value);
    virtual bool getDisableDispatcher() const { return DisableDispatcher; }
    virtual void setDisableDispatcher(bool value) { DisableDispatcher = value; }
    virtual bool getDisableCheckTouchInside() const { return DisableCheckTouchInside; }
    virtual void setDisableCheckTouchInside(bool value) { DisableCheckTouchInside = value; }
    virtual bool getNoStopAction() const { return NoStopAction; }
    virtual void setNoStopAction(bool value) { NoStopAction = value; }
    virtual const std::string& getfilename() const { return filename; }
    virtual void setfilename(const std::string& value) { filename = value; }
    virtual bool getFromSpriteFrame() const { return FromSpriteFrame; }
    virtual void setFromSpriteFrame(bool value) { FromSpriteFrame = value; }
    virtual bool getLocked() const { return Locked; }
    virtual void setLocked(bool value) { Locked = value; }
    virtual engine::Action* getTouchObjAction() const { return TouchObjAction.get(); }
    virtual void setTouchObjAction(engine::Action* action) { TouchObjAction = action; }
    virtual bool getIsPressed() const { return IsPressed; }
    virtual void setIsPressed(bool value) { IsPressed = value; }
    virtual bool getIsLastTouchOnAlphaChannel() const { return IsLastTouchOnAlphaChannel; }
    virtual const engine::Vec2& getInitialPosition() const { return InitialPosition; }
    virtual void setInitialPosition(const engine::Vec2& value) { InitialPosition = value; }
    virtual const engine::Vec2& getFinalPosition() const { return FinalPosition; }
    virtual void setFinalPosition(const engine::Vec2& value) { FinalPosition = value; }
    virtual int getCurrTouchId() const { return CurrTouchId; }
    virtual void setCurrTouchId(int value) { CurrTouchId = value; }
    bool getPropagateEvent() const { return propagateEvent; }
    float getHoldDelay() const { return holdDelay; }

    // --- Listener control ---------------------------------------------------------------------------------
    // Sets DisableDispatcher and silences this object and every listener below it.
    void removeFromDispatcher();
    // Clears DisableDispatcher and registers the listener in scene-graph order.
    void addToDispatcher();
    // Gives the listener a new fixed priority; only listeners registered with one move.
    void updatePriorityTouch(int priority);
    void disablePropagateEvent(engine::Ref* sender);

    // --- Hit testing --------------------------------------------------------------------------------------
    // World point inside the content rectangle (edges included); also updates IsLastTouchOnAlphaChannel.
    bool containsTouchLocation(const engine::Vec2& worldPoint);
    // What the object draws at a point of its own space, straight RGBA; (1, 1, 1, 1) when it cannot tell.
    engine::Color4B getColorForPoint(const engine::Vec2& nodePoint);

    void holdEventManagment();
    void holdEventOccur();

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "KORVO_TouchObject"; }

protected:
    KORVO_TouchObject();
    // The set-ups every touchable picture shares: the sprite's, plus what the object remembers of it.
    bool initTouchWithFile(const std::string& path);
    bool initTouchWithSpriteFrame(engine::SpriteFrame* frame);
    bool initTouchWithSpriteFrameName(const std::string& name);
    // The end of the tracked touch: ended (released) or cancelled.
    void finishTouch(engine::Touch* touch, bool cancelled);

    static int64_t absoluteCounter;
    static int32_t staticCounter;

    float holdDelay = DEFAULT_HOLD_DELAY;
    bool propagateEvent = true;
    int64_t objectSerial = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Selector selectorPressed;
    engine::Selector selectorHold;
    engine::Selector selectorRelease;
    engine::Selector selectorCancelled;
    int IdObject = -1;
    int PriorityTouch = 0;
    bool Enabled = true;
    bool DiscardTouchOnAlphaChannel = false;
    bool NotPassThrough = true;
    bool DisableDispatcher = false;
    bool DisableCheckTouchInside = false;
    bool NoStopAction = false;
    std::string filename;
    bool FromSpriteFrame = false;
    bool Locked = false;
    engine::RefPtr<engine::Action> TouchObjAction;
    bool IsPressed = false;
    bool IsLastTouchOnAlphaChannel = false;
    engine::Vec2 InitialPosition;
    engine::Vec2 FinalPosition;
    int CurrTouchId = -1;
};
