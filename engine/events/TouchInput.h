#pragma once
// TouchInput: the feed through which a host (desktop window, headless runner, device) hands raw
// finger events to the game. It turns the host's finger ids into Touch objects, one per finger for
// its whole life, numbered with the smallest free id (the first finger down is 0, a second 1...,
// whatever numbers the host uses), and dispatches EventTouch events.
//
// Locations are in points, origin bottom-left: the host converts from its window first.
// Unknown ids in move/end/cancel, a second down of an id already down and fingers beyond
// MAX_TOUCHES are ignored (they cannot be reported to the pages consistently).
// When the application goes to the background the host calls cancelAll().
//
// Keys and accelerometer samples need no bookkeeping: hosts dispatch EventKeyboard and
// EventAcceleration directly.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

namespace engine {

class EventDispatcher;

class TouchInput {
public:
    static constexpr int MAX_TOUCHES = 10;

    struct Point {
        int64_t id;  // the host's finger id
        Vec2 location;
    };

    // Null: the director's dispatcher, looked up at every call.
    explicit TouchInput(EventDispatcher* dispatcher = nullptr) : dispatcher_(dispatcher) {}
    ~TouchInput() = default;
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    // Fingers that changed together travel in one event.
    void handleTouchesBegin(const std::vector<Point>& points);
    void handleTouchesMove(const std::vector<Point>& points);
    void handleTouchesEnd(const std::vector<Point>& points);
    void handleTouchesCancel(const std::vector<Point>& points);

    void touchDown(int64_t id, const Vec2& location) { handleTouchesBegin({{id, location}}); }
    void touchMove(int64_t id, const Vec2& location) { handleTouchesMove({{id, location}}); }
    void touchUp(int64_t id, const Vec2& location) { handleTouchesEnd({{id, location}}); }
    void touchCancel(int64_t id, const Vec2& location) { handleTouchesCancel({{id, location}}); }

    // Cancels every finger that is down, at its last location.
    void cancelAll();

    size_t getActiveCount() const;
    // The touch of a host finger that is down, or null.
    Touch* getTouch(int64_t hostId) const;

private:
    struct Slot {
        int64_t hostId = 0;
        RefPtr<Touch> touch;
    };

    int findSlot(int64_t hostId) const;
    // Moves the known fingers to their new places and returns their touches.
    std::vector<Touch*> update(const std::vector<Point>& points);
    void finish(EventTouch::Code code, const std::vector<Point>& points);
    void dispatch(EventTouch::Code code, const std::vector<Touch*>& touches);

    EventDispatcher* dispatcher_;
    std::array<Slot, MAX_TOUCHES> slots_;
};

}  // namespace engine
