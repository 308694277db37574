/*
 * Keeps the selected and enabled flags and the callback of a pressable node, and tests points
 * against its content rectangle.
 */
#include "engine/menu/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItem* MenuItem::create(const Selector& selector) {
    // The item is built without a callback, then the selector is wrapped into one.
    MenuItem* item = create(Callback{});
    if (item) item->setSelector(selector);
    return item;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its menu): keep it alive until the call returns.
    retain();
    // A copy is called, so the callback may replace callback_ while it is running.
    Callback callback = callback_;
    callback(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The virtual call lets subclasses refresh what they show.
    if (!enabled_ && selected_) unselected();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    if (contentSize_.empty()) return false;
    // Testing in the item's own space takes its rotation and scale into account.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2{}, contentSize_).containsPoint(local);
}

}  // namespace engine
