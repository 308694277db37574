#pragma once
// ScrollViewLayer: the bone tray, a vertical scroll view along the right edge of the bones page
// with a thumbnail of every bone of one category still to be placed. A vertical finger scrolls it;
// a sideways step that starts on a thumbnail takes the bone out: the tray then reports, through
// getTouchExit, getCurrentObject and getCurrentCategory, what the finger is doing, and the page
// makes the bone it drags. The tray never moves a bone itself.
//
// Touch: its own swallowing listener, fixed priority 2, so the thumbnails and the page see each
// touch first. It tracks one finger: a touch outside ScrollRect or outside its view (after the
// tray has left the screen), or one that begins while another is tracked, is refused and leaves
// no state. A scroll of window height / 3.8 plays "pong.mp3"; the offset the tray opens at is its
// baseline.
//
// Ownership: the configuration is not owned; the character node is retained. Errors: create()
// returns null when the view cannot be made; thumbnails whose pictures are missing are left out.
#include <vector>

#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selector.h"
#include "engine/scroll/ScrollView.h"
#include "engine/scroll/ScrollViewDelegate.h"

class CharacterNode;
class modelPackConfig;

namespace engine {
class EventListenerTouchOneByOne;
}

class ScrollViewLayer : public engine::ScrollView, public engine::ScrollViewDelegate {
public:
    static constexpr int TOUCH_PRIORITY = 2;
    static constexpr const char* SCROLL_SOUND = "pong.mp3";
    static constexpr float HOLD_SECONDS = 1.3f;
    static constexpr int FRONT_Z = 10;
    static constexpr int BACK_ABOVE_Z = 11;
    static constexpr int BACK_BELOW_Z = 9;

    static ScrollViewLayer* create(modelPackConfig* config, const engine::Rect& rect, CharacterNode* character);
    ~ScrollViewLayer() override;

    // Long side over short side of a window, in double so that exact boundaries hold.
    static double windowAspectRatio(const engine::Size& window);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    virtual bool init(modelPackConfig* config, const engine::Rect& rect, CharacterNode* character);

    // Fills the tray with the thumbnails of one category of the configuration.
    void loadCategory(int categoryId);
    // Strictly between 60 and 120 degrees to the x axis.
    static bool checkAngleH(const engine::Vec2& vector);
    // Below 30 or above 150 degrees to the x axis.
    static bool checkAngleV(const engine::Vec2& vector);

    void pressedButton(engine::Ref* sender);
    void holdButton(engine::Ref* sender);
    void releaseButton(engine::Ref* sender);

    template <class T>
    void setSelectorHold(T* target, void (T::*method)(engine::Ref*)) {
        selectorHold = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorDragout(T* target, void (T::*method)(engine::Ref*)) {
        selectorDragout = engine::Selector(target, method);
    }

    virtual const engine::Rect& getScrollRect() const { return ScrollRect; }
    virtual void setScrollRect(const engine::Rect& value) { ScrollRect = value; }
    virtual int getCurrentCategory() const { return CurrentCategory; }
    virtual void setCurrentCategory(int value) { CurrentCategory = value; }
    virtual int getCurrentObject() const { return CurrentObject; }
    virtual void setCurrentObject(int value) { CurrentObject = value; }
    virtual bool getTouchExit() const { return TouchExit; }
    virtual void setTouchExit(bool value) { TouchExit = value; }
    virtual CharacterNode* getCharacter() const { return character.get(); }
    virtual void setCharacter(CharacterNode* value) { character = value; }
    virtual const std::vector<KORVO_TouchObject*>& getImages() const { return Images; }
    virtual void setImages(const std::vector<KORVO_TouchObject*>& value) { Images = value; }
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    virtual bool getHoldButtonPressed() const { return HoldButtonPressed; }
    virtual const engine::Vec2& getHoldPosition() const { return HoldPosition; }
    virtual int getHoldId() const { return HoldId; }

    int getPongDistance() const { return pongDistance; }
    int getScrolledDistance() const { return scrolledDistance; }
    // The id of the finger being tracked, or -1.
    int getTrackedTouchId() const { return trackedTouchId; }
    KORVO_TouchObject* getCurrentButton() const { return currentButton; }

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "ScrollViewLayer"; }

protected:
    ScrollViewLayer() = default;

private:
    KORVO_TouchObject* makeThumbnail(const std::string& file, int objectId);
    void finishTouch(engine::Touch* touch, bool cancelled);

    engine::Size size;
    engine::Vec2 lastTouch;
    engine::Vec2 startTouch;
    int lastOffsetY = 0;
    int scrolledDistance = 0;
    int pongDistance = 0;
    KORVO_TouchObject* currentButton = nullptr;  // one of Images
    modelPackConfig* config = nullptr;           // not owned
    engine::RefPtr<CharacterNode> character;
    engine::Selector selectorHold;
    engine::Selector selectorDragout;
    engine::Rect ScrollRect;
    int CurrentCategory = 1;
    int CurrentObject = -1;
    bool TouchExit = false;
    std::vector<KORVO_TouchObject*> Images;  // children of the container
    bool HoldButtonPressed = false;
    engine::Vec2 HoldPosition;
    int HoldId = 0;

    engine::RefPtr<engine::EventListenerTouchOneByOne> trayListener;
    int trackedTouchId = -1;
};
