#pragma once
// MenuItem: something a Menu can press. It is selected while a finger rests on it, unselected when
// the finger leaves, and activated (its callback called with the item as sender) when the finger
// is lifted on it. A disabled item is never selected or activated.
//
// The plain item has no picture: give it a content size to make it touchable. MenuItemSprite and
// MenuItemImage show a picture per state. The callback's target is not retained.
#include <functional>

#include "engine/base/Selector.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = {});
    static MenuItem* create(const Selector& selector);

    bool init() override { return initWithCallback({}); }
    bool initWithCallback(const Callback& callback);
    ~MenuItem() override;

    void setCallback(const Callback& callback) { callback_ = callback; }
    void setSelector(const Selector& selector) {
        callback_ = [selector](Ref* sender) { selector(sender); };
    }

    // Calls the callback when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Whether a point in world coordinates lies on the item (its content rectangle, transformed).
    virtual bool containsWorldPoint(const Vec2& worldPoint) const;
    // The content rectangle in the parent's space.
    Rect rect() const { return getBoundingBox(); }

    std::string getDescription() const override { return "MenuItem"; }

protected:
    MenuItem();

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
