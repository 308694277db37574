#pragma once
// InputAdapter: turns the host's raw input (fingers by id, the back key, accelerometer samples)
// into engine events for the director's event dispatcher. It keeps one engine Touch per finger
// that is down, so listeners that hold on to a Touch see it follow the finger.
//
// A finger that goes down while already down is lifted (cancelled) first; moves and lifts of a
// finger that is not down are ignored. Points are in points, origin bottom-left. Main thread only.
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/Touch.h"
#include "host/ScriptCommand.h"
#include "host/ScriptTarget.h"

namespace host {

class InputAdapter {
public:
    InputAdapter() = default;
    ~InputAdapter();
    InputAdapter(const InputAdapter&) = delete;
    InputAdapter& operator=(const InputAdapter&) = delete;

    void touches(TouchPhase phase, const std::vector<TouchPoint>& points);
    // Pressed then released, as a device's back key reports it.
    void backKey();
    void key(engine::KeyCode code, bool pressed);
    void acceleration(double x, double y, double z, double timestamp);
    // Cancels every finger still down (the window lost focus, the run ends).
    void cancelAll();

    size_t fingersDown() const { return down_.size(); }

private:
    std::map<int, engine::RefPtr<engine::Touch>> down_;
};

}  // namespace host
