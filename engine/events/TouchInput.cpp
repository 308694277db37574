/*
 * Keeps a fixed table of slots, each pairing a host finger id with a Touch, and turns a batch of
 * host points into one EventTouch. A down fills a free slot, a move updates the Touch in place,
 * and an end or cancel empties the slot. The handlers all finish in dispatch(), which sends
 * nothing when no point was accepted.
 */
#include "engine/events/TouchInput.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

// Tests the touch as well as the id, because an emptied slot keeps its old hostId and a fresh one
// holds 0.
int TouchInput::findSlot(int64_t hostId) const {
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (slots_[i].touch && slots_[i].hostId == hostId) return i;
    return -1;
}

size_t TouchInput::getActiveCount() const {
    size_t count = 0;
    for (const Slot& slot : slots_)
        if (slot.touch) ++count;
    return count;
}

Touch* TouchInput::getTouch(int64_t hostId) const {
    const int slot = findSlot(hostId);
    return slot < 0 ? nullptr : slots_[slot].touch.get();
}

void TouchInput::dispatch(EventTouch::Code code, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    EventDispatcher* dispatcher = dispatcher_ ? dispatcher_ : Director::getInstance()->getEventDispatcher();
    // The event lives on the stack, so listeners must not keep its pointer after their callback
    // returns.
    EventTouch event(code, touches);
    dispatcher->dispatchEvent(&event);
}

void TouchInput::handleTouchesBegin(const std::vector<Point>& points) {
    std::vector<Touch*> touches;
    for (const Point& point : points) {
        if (findSlot(point.id) >= 0) {
            Log::debug("TouchInput: finger ", point.id, " is already down; second down ignored");
            continue;
        }
        // The slot index doubles as the touch id: with slots 0 and 2 taken, the next finger gets
        // id 1.
        int free = 0;
        while (free < MAX_TOUCHES && slots_[free].touch) ++free;
        if (free == MAX_TOUCHES) {
            Log::debug("TouchInput: more than ", MAX_TOUCHES, " fingers; finger ", point.id, " ignored");
            continue;
        }
        Touch* touch = new Touch(free, point.location);
        slots_[free].hostId = point.id;
        slots_[free].touch = touch;
        touch->release();  // the slot holds it
        touches.push_back(touch);
    }
    dispatch(EventTouch::Code::Began, touches);
}

std::vector<Touch*> TouchInput::update(const std::vector<Point>& points) {
    std::vector<Touch*> touches;
    for (const Point& point : points) {
        const int slot = findSlot(point.id);
        if (slot < 0) continue;
        Touch* touch = slots_[slot].touch.get();
        touch->moveTo(point.location);
        // A finger listed twice is reported once, at its last place.
        if (std::find(touches.begin(), touches.end(), touch) == touches.end()) touches.push_back(touch);
    }
    return touches;
}

void TouchInput::handleTouchesMove(const std::vector<Point>& points) {
    dispatch(EventTouch::Code::Moved, update(points));
}

void TouchInput::finish(EventTouch::Code code, const std::vector<Point>& points) {
    std::vector<Touch*> touches = update(points);
    // The slots give up their touches only after the event: listeners may still retain them.
    std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
    // Emptied before dispatch, so a callback that asks getTouch() already finds the finger gone;
    // `held` keeps the touches alive until the event is over.
    for (Slot& slot : slots_)
        if (slot.touch && std::find(touches.begin(), touches.end(), slot.touch.get()) != touches.end())
            slot.touch.reset();
    dispatch(code, touches);
}

void TouchInput::handleTouchesEnd(const std::vector<Point>& points) {
    finish(EventTouch::Code::Ended, points);
}

void TouchInput::handleTouchesCancel(const std::vector<Point>& points) {
    finish(EventTouch::Code::Cancelled, points);
}

void TouchInput::cancelAll() {
    // Copied out first, because finishing empties the slots. Moving a touch to its own location
    // makes its getDelta() zero.
    std::vector<Point> points;
    for (const Slot& slot : slots_)
        if (slot.touch) points.push_back({slot.hostId, slot.touch->getLocation()});
    handleTouchesCancel(points);
}

}  // namespace engine
