#pragma once
// Menu: a layer of menu items that answers touches. A finger that goes down on an enabled item
// selects it (the touch is claimed and swallowed; a touch on no item goes on to the listeners
// below); while the finger moves the selection follows it, so dragging off an item unselects it;
// lifting the finger on the selected item activates it; a cancelled touch only unselects. One
// finger at a time: others are not claimed while one is tracked.
//
// The menu's origin is the middle of the window (items at (0, 0) are centred); it fills the
// window. Items are its children; other children are drawn but never touched. The touch listener
// is a one-by-one, swallowing listener with scene-graph priority, registered on the director's
// event dispatcher; subclasses may override the four touch handlers and call these ones.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };
    static constexpr float DEFAULT_PADDING = 5.f;

    static Menu* create() { return createWithArray({}); }
    // Items in order; null entries are skipped, so a list may end with nullptr.
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        return createWithArray({first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override { return initWithArray({}); }
    virtual bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // Stacks the items top to bottom (first on top), centred on the menu's origin.
    void alignItemsVertically(float padding = DEFAULT_PADDING);
    // Lines the items up left to right (first on the left), centred on the menu's origin.
    void alignItemsHorizontally(float padding = DEFAULT_PADDING);

    // A disabled menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;
    std::string getDescription() const override { return "Menu"; }

protected:
    Menu() = default;
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;
    // Unselects the tracked item (if any) and goes back to waiting.
    void stopTracking();

    State state_ = State::Waiting;
    MenuItem* selectedItem_ = nullptr;  // one of the children, not retained

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
};

}  // namespace engine
