/*
 * Builds a window-sized layer of items, places them in a column or row, and turns touch callbacks
 * into selection and activation. A claimed touch moves state_ from Waiting to TrackingTouch; its
 * end or cancellation, removal of the selected child, or onExit moves it back. The handlers share
 * selectedItem_, which is not retained, so it must be cleared before that item leaves the menu.
 */
#include "engine/menu/Menu.h"

#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // With the anchor ignored for placement, the position is where the menu's own origin lands: a
    // 960 x 640 window puts it at (480, 320).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(win);
    setPosition(win.width * 0.5f, win.height * 0.5f);
    for (MenuItem* item : items)
        if (item) addChild(item);

    listener_ = EventListenerTouchOneByOne::createFor(this);
    listener_->setSwallowTouches(true);
    eventDispatcher_->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

Menu::~Menu() {
    // The listener is null when initialisation failed before creating it.
    if (listener_) eventDispatcher_->removeEventListener(listener_.get());
}

// --- Layout -----------------------------------------------------------------------------------------

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Heights 40 and 20 with
    // padding 5 total 65, so the centres land at 12.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.f, y - h / 2.f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

// --- Touches ----------------------------------------------------------------------------------------

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // Walks backwards so that the later of two overlapping items wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (state_ != State::Waiting || !enabled_) return false;
    // A hidden ancestor hides the menu while its own flag still says visible, so the whole parent
    // chain is checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    state_ = State::TrackingTouch;
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* under = getItemForTouch(touch);
    if (under == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // This may become null while tracking goes on, so sliding onto another item selects that one.
    selectedItem_ = under;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* item = selectedItem_;
    // Reset before activate(), so that whatever it triggers finds the menu already waiting.
    state_ = State::Waiting;
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    stopTracking();
}

void Menu::stopTracking() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = State::Waiting;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Must precede the base call, which may release the child that unselected() is called on.
    if (child == selectedItem_) stopTracking();
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    stopTracking();
    Layer::onExit();
}

}  // namespace engine
