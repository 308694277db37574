/*
 * Follows one finger on a sprite from landing to lifting and turns it into selector calls, with
 * subclass hooks run after them. onTouchBegan hit-tests and claims the finger by storing its id in
 * CurrTouchId, onTouchMoved clears IsPressed once that finger leaves, and finishTouch reports the
 * outcome and frees the object. The hold is a tagged delay action run on the sprite itself. The
 * listener exists from construction but is registered in onEnter, and a notification can silence a
 * touch midway through propagateEvent.
 */
#include "KORVO/KORVO_TouchObject.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

// The destructor leaves this one alone, so it hands out serials; staticCounter drops there and so
// counts the objects alive now.
int64_t KORVO_TouchObject::absoluteCounter = 0;
int32_t KORVO_TouchObject::staticCounter = 0;

KORVO_TouchObject::KORVO_TouchObject() {
    objectSerial = absoluteCounter++;
    if (objectSerial == -1) absoluteCounter = 0;
    ++staticCounter;
    touchListener = EventListenerTouchOneByOne::createFor(this);
}

KORVO_TouchObject::~KORVO_TouchObject() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener.get());
    --staticCounter;
}

bool KORVO_TouchObject::initTouchWithFile(const std::string& path) {
    if (!initWithFile(path)) return false;
    filename = path;
    return true;
}

bool KORVO_TouchObject::initTouchWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithSpriteFrame(frame)) return false;
    FromSpriteFrame = true;
    return true;
}

bool KORVO_TouchObject::initTouchWithSpriteFrameName(const std::string& name) {
    if (!initWithSpriteFrameName(name)) return false;
    FromSpriteFrame = true;
    return true;
}

KORVO_TouchObject* KORVO_TouchObject::create(const std::string& path) {
    return initAutoreleasedWith(new KORVO_TouchObject(),
                                [&](KORVO_TouchObject* object) { return object->initTouchWithFile(path); });
}

KORVO_TouchObject* KORVO_TouchObject::createWithSpriteFrame(SpriteFrame* frame) {
    return initAutoreleasedWith(new KORVO_TouchObject(),
                                [&](KORVO_TouchObject* object) { return object->initTouchWithSpriteFrame(frame); });
}

KORVO_TouchObject* KORVO_TouchObject::createWithTexture(Texture2D* texture) {
    // The null test comes first, so a missing texture fails the set-up. filename stays empty and
    // FromSpriteFrame stays false for these objects.
    return initAutoreleasedWith(new KORVO_TouchObject(),
                                [&](KORVO_TouchObject* object) { return texture && object->initWithTexture(texture); });
}

void KORVO_TouchObject::eventPressedInternal(Touch*) {}
void KORVO_TouchObject::eventReleasedInternal(Touch*) {}
void KORVO_TouchObject::eventCancelledInternal(Touch*) {}
void KORVO_TouchObject::eventSilencedInternal(Touch*) {}

void KORVO_TouchObject::setSelectorHold(const Selector& selector, float seconds) {
    // The selector is read when the timer fires but the delay when it starts, so a change during a
    // press swaps the callback and keeps the old timing.
    selectorHold = selector;
    holdDelay = seconds;
}

void KORVO_TouchObject::setNotPassThrough(bool value) {
    NotPassThrough = value;
    touchListener->setSwallowTouches(value);
}

void KORVO_TouchObject::onEnter() {
    Sprite::onEnter();
    if (!DisableDispatcher) {
        // Zero means scene-graph order, any other value a fixed priority. setPriorityTouch just
        // stores the number, so it has to be set before the object enters.
        if (PriorityTouch == 0) {
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
        } else {
            getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), PriorityTouch);
        }
        touchListener->setSwallowTouches(NotPassThrough);
    }
    NotificationCenter::getInstance()->addObserver(this, &KORVO_TouchObject::disablePropagateEvent,
                                                   NOTIFY_DISABLE_PROPAGATE_EVENT);
}

void KORVO_TouchObject::onExit() {
    Sprite::onExit();
    if (PriorityTouch != 0) getEventDispatcher()->removeEventListener(touchListener.get());
    // A touch in progress will never reach us now: forget it, or the next visit starts stuck.
    CurrTouchId = -1;
    IsPressed = false;
    stopActionByTag(HOLD_ACTION_TAG);
}

void KORVO_TouchObject::removeFromDispatcher() {
    DisableDispatcher = true;
    // The flag covers the children too, whereas addToDispatcher registers this object's listener
    // alone.
    getEventDispatcher()->removeEventListenersForTarget(this, true);
}

void KORVO_TouchObject::addToDispatcher() {
    DisableDispatcher = false;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    touchListener->setSwallowTouches(NotPassThrough);
}

void KORVO_TouchObject::updatePriorityTouch(int priority) {
    PriorityTouch = priority;
    getEventDispatcher()->setPriority(touchListener.get(), priority);
}

void KORVO_TouchObject::disablePropagateEvent(Ref*) {
    // Lasts until the next onTouchBegan on a visible object sets it back. A tracked touch that
    // ends before then goes to eventSilencedInternal.
    propagateEvent = false;
    // A hold still pending would fire under the panel that just opened.
    stopActionByTag(HOLD_ACTION_TAG);
}

bool KORVO_TouchObject::containsTouchLocation(const Vec2& worldPoint) {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    const bool inside = local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
    // Cleared on every call, so a result from an earlier touch cannot linger. A transparent pixel
    // still counts as inside here; onTouchBegan is what turns it down, so a release over one still
    // fires.
    IsLastTouchOnAlphaChannel = false;
    if (inside && DiscardTouchOnAlphaChannel) {
        const Color4B colour = getColorForPoint(local);
        IsLastTouchOnAlphaChannel = colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a == 0;
    }
    return inside;
}

Color4B KORVO_TouchObject::getColorForPoint(const Vec2& nodePoint) {
    // Not all zero, so when the probe cannot be made the point passes as opaque and the touch is
    // accepted.
    const Color4B unknown{1, 1, 1, 1};
    RefPtr<RenderTexture> probe = RenderTexture::create(1, 1);
    if (!probe) return unknown;

    // The live object is what gets drawn, so its transform is saved here and must be restored on
    // every path after this.
    const Vec2 position = getPosition(), anchor = getAnchorPoint();
    const float scaleX = getScaleX(), scaleY = getScaleY(), rotation = getRotation();
    const float skewX = getSkewX(), skewY = getSkewY();
    setAnchorPoint({0.f, 0.f});
    setScale(1.f);
    setRotation(0.f);
    setSkewX(0.f);
    setSkewY(0.f);
    // With the anchor at the corner and no scale, rotation or skew, this shift brings the wanted
    // point to the origin, the probe's single pixel: point (30, 12) gives position (-30, -12).
    setPosition(-nodePoint.x, -nodePoint.y);

    probe->beginWithClear({0.f, 0.f, 0.f, 0.f});
    probe->draw(this);
    probe->end();

    setScale(scaleX, scaleY);
    setRotation(rotation);
    setSkewX(skewX);
    setSkewY(skewY);
    setAnchorPoint(anchor);
    setPosition(position);

    const Color4B stored = probe->readPixel(0, 0);
    // Alpha 0 would divide by zero below and 255 needs no conversion. Otherwise red 64 at alpha
    // 128 becomes 64 * 255 / 128 = 127.
    if (stored.a == 0 || stored.a == 255) return stored;
    // Stored premultiplied; callers compare straight colours.
    auto straight = [&](uint8_t channel) { return static_cast<uint8_t>(std::min(255, channel * 255 / stored.a)); };
    return {straight(stored.r), straight(stored.g), straight(stored.b), stored.a};
}

bool KORVO_TouchObject::onTouchBegan(Touch* touch, Event*) {
    if (!isVisible()) return false;
    const bool inside = containsTouchLocation(touch->getLocation());
    propagateEvent = true;
    if (!inside || CurrTouchId != -1) return false;
    if (IsLastTouchOnAlphaChannel) return false;
    if (!Enabled) {
        propagateEvent = false;
        // CurrTouchId stays -1, so a disabled object takes the touch without tracking it, or lets
        // it go on when NotPassThrough is false.
        return NotPassThrough;
    }
    // Claimed before the callbacks, so they can read the id; IsPressed is still false while they
    // run.
    CurrTouchId = touch->getId();
    selectorPressed(this);
    eventPressedInternal(touch);
    if (selectorHold) holdEventManagment();
    IsPressed = true;
    return true;
}

void KORVO_TouchObject::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != CurrTouchId) return;
    // Once out, the press is over for good: coming back does not re-arm a pending hold.
    if (!containsTouchLocation(touch->getLocation())) IsPressed = false;
}

void KORVO_TouchObject::finishTouch(Touch* touch, bool cancelled) {
    // Tested once, before the callbacks, so a release selector that silences events does not stop
    // the hook after it.
    if (propagateEvent) {
        if (touch->getId() != CurrTouchId) return;
        if (cancelled) {
            selectorCancelled(this);
            eventCancelledInternal(touch);
        } else {
            // Leaving the object holds back the selector alone; the hook below runs either way.
            // IsPressed is not consulted, so a finger that slides out and returns before lifting
            // still releases.
            if (DisableCheckTouchInside || containsTouchLocation(touch->getLocation())) selectorRelease(this);
            eventReleasedInternal(touch);
        }
    } else if (touch->getId() == CurrTouchId) {
        eventSilencedInternal(touch);
    }
    IsPressed = false;
    CurrTouchId = -1;
    stopActionByTag(HOLD_ACTION_TAG);
}

void KORVO_TouchObject::onTouchEnded(Touch* touch, Event*) {
    finishTouch(touch, false);
}

void KORVO_TouchObject::onTouchCancelled(Touch* touch, Event*) {
    finishTouch(touch, true);
}

void KORVO_TouchObject::holdEventManagment() {
    // One timer at a time; the tag is also how the other methods cancel it.
    if (getActionByTag(HOLD_ACTION_TAG)) return;
    Action* timer = Sequence::create(DelayTime::create(holdDelay), CallFunc::create([this] { holdEventOccur(); }));
    timer->setTag(HOLD_ACTION_TAG);
    runAction(timer);
}

void KORVO_TouchObject::holdEventOccur() {
    // Sliding off clears IsPressed but leaves the timer running, so the press is checked again
    // here.
    if (selectorHold && IsPressed) selectorHold(this);
}
