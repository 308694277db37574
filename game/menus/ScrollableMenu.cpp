/*
 * Lays menu items out in a column or a row, draws them clipped to a rectangle and lets one finger
 * drag them. Align first, since that measures size_ and itemStep; setScale() then multiplies
 * these, and setStartPosition() sets the place the menu springs back to. A touch is held from
 * onTouchBegan() until finishTouch(), which starts the spring-back and passes the release on to
 * the base menu.
 */
#include "game/menus/ScrollableMenu.h"

#include <cmath>

#include "engine/actions/EaseBounce.h"
#include "engine/actions/MoveTo.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using namespace engine;

ScrollableMenu* ScrollableMenu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new ScrollableMenu();
    // On success the menu is autoreleased, so the caller has to add or retain it to keep it.
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

ScrollableMenu::~ScrollableMenu() = default;

// --- Layout -------------------------------------------------------------------------------------------

void ScrollableMenu::alignVertically() {
    vertical = true;
    setAnchorPoint({0.f, 0.f});
    size_ = {0.f, 0.f};
    tapMargin = Director::getInstance()->getWinSize().height * 0.02f;
    const auto& children = getChildren();
    // Runs backwards so that the first item ends on top: three items 100 high get y = 220, 110 and
    // 0, and size_ is 330 high. The width and itemStep kept are those of the item visited last, so
    // items should be equal in size.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* item = *it;
        const Size box = item->getBoundingBox().size;
        itemStep = box.height * 1.1f;
        item->setPosition(0.f, size_.height);
        size_ = {box.width, size_.height + itemStep};
    }
}

void ScrollableMenu::alignHorizontally() {
    vertical = false;
    setAnchorPoint({0.f, 0.f});
    size_ = {0.f, 0.f};
    tapMargin = Director::getInstance()->getWinSize().width * 0.02f;
    for (Node* item : getChildren()) {
        const Size box = item->getBoundingBox().size;
        itemStep = box.width * 1.1f;
        // Places items at the middle of their steps: widths of 100 give x = 55, 165 and 275.
        item->setPosition(size_.width + itemStep / 2.f, 0.f);
        size_ = {size_.width + itemStep, box.height};
    }
}

void ScrollableMenu::setStartPosition(float x, float y) {
    startPosition = {x, y};
    setPosition(startPosition);
}

void ScrollableMenu::setScale(float scale) {
    // Scales the measures already held, so it belongs once after aligning: a step of 110 at scale
    // 0.5 becomes 55.
    size_ = {size_.width * scale, size_.height * scale};
    // The spring-back limit adds the step to ScissorRect's edge, in the parent's units.
    itemStep *= scale;
    Menu::setScale(scale);
}

// --- Drawing ------------------------------------------------------------------------------------------

void ScrollableMenu::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    renderer.pushScissor(scissorRect_);
    Menu::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}

// --- Touches ------------------------------------------------------------------------------------------

bool ScrollableMenu::isInsideScissorRect(const Vec2& location) const {
    // The same rectangle is compared with touch locations here and with the menu's position in
    // springBack(), so both must share one coordinate space.
    return scissorRect_.containsPoint(location);
}

bool ScrollableMenu::isInsideTapSquare(const Vec2& location) const {
    return std::fabs(location.x - touchStart.x) <= tapMargin && std::fabs(location.y - touchStart.y) <= tapMargin;
}

bool ScrollableMenu::onTouchBegan(Touch* touch, Event* event) {
    if (!isEnabled() || !isInsideScissorRect(touch->getLocation())) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // A second finger is taken so that nothing below hears it, and then ignored.
    if (heldTouch_) return true;

    // A spring-back still running would keep moving the menu against the finger.
    stopSpringBack();
    heldTouch_ = touch;
    nodeStart = getPosition();
    touchStart = touch->getLocation();
    isTap = true;
    // The result is ignored: a touch in the gap between items is claimed too, so a drag can start
    // there.
    Menu::onTouchBegan(touch, event);
    return true;
}

void ScrollableMenu::onTouchMoved(Touch* touch, Event*) {
    if (touch != heldTouch_.get()) return;
    const Vec2 location = touch->getLocation();
    if (isInsideTapSquare(location)) return;
    isTap = false;
    if (!scrollable_) return;
    // The item first touched stays selected: the menu's own move handling is not run.
    if (vertical)
        setPosition(getPositionX(), location.y + nodeStart.y - touchStart.y);
    else
        setPosition(location.x + nodeStart.x - touchStart.x, getPositionY());
}

void ScrollableMenu::onTouchEnded(Touch* touch, Event* event) {
    finishTouch(touch, event, true);
}

void ScrollableMenu::onTouchCancelled(Touch* touch, Event* event) {
    finishTouch(touch, event, false);
}

void ScrollableMenu::finishTouch(Touch* touch, Event* event, bool activate) {
    if (touch != heldTouch_.get()) return;
    heldTouch_ = nullptr;
    if (scrollable_) springBack();
    // When the touch began on no item the base menu is not tracking, and there is nothing to end.
    if (getState() != State::TrackingTouch) return;
    if (activate)
        Menu::onTouchEnded(touch, event);
    else
        Menu::onTouchCancelled(touch, event);
}

void ScrollableMenu::springBack() {
    auto bounceTo = [this](Vec2 target, int tag) {
        Action* move = EaseBounceInOut::create(MoveTo::create(SPRING_BACK_DURATION, target));
        move->setTag(tag);
        runAction(move);
    };
    // Both are judged on the position at the release and, when both hold, started in this order.
    const Vec2 released = getPosition();
    if (vertical) {
        // With the rectangle's bottom at 100 and a step of 110 the limit is 210, so a column let
        // go at 300 returns to 210.
        const float upperLimit = scissorRect_.getMinY() + itemStep;
        if (released.y < startPosition.y) bounceTo(startPosition, SPRING_BACK_TO_START_TAG);
        if (released.y > upperLimit) bounceTo({released.x, upperLimit}, SPRING_BACK_TO_LIMIT_TAG);
    } else {
        // A row: the start is its rightmost rest, its last item in view at ScissorRect's left edge the leftmost.
        const float lowerLimit = scissorRect_.getMinX() - (size_.width - itemStep);
        if (released.x > startPosition.x) bounceTo(startPosition, SPRING_BACK_TO_START_TAG);
        if (released.x < lowerLimit) bounceTo({lowerLimit, released.y}, SPRING_BACK_TO_LIMIT_TAG);
    }
}

void ScrollableMenu::stopSpringBack() {
    stopAllActionsByTag(SPRING_BACK_TO_START_TAG);
    stopAllActionsByTag(SPRING_BACK_TO_LIMIT_TAG);
}

void ScrollableMenu::onExit() {
    // If the touch stayed held after leaving, onTouchBegan() would ignore every later finger.
    heldTouch_ = nullptr;
    Menu::onExit();
}
