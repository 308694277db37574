#pragma once
// InputAdapter: hands the host's raw input to the engine: fingers by id through the engine's touch
// feed (TouchInput, which keeps one Touch per finger and numbers them), the back key as a press and
// a release, and accelerometer samples, each dispatched to the director's event dispatcher.
// Points are in points, origin bottom-left. Main thread only.
#include <vector>

#include "engine/events/EventKeyboard.h"
#include "engine/events/TouchInput.h"
#include "host/ScriptCommand.h"
#include "host/ScriptTarget.h"

namespace host {

class InputAdapter {
public:
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points);
    // Pressed then released, as a device's back key reports it.
    void backKey();
    void key(engine::KeyCode code, bool pressed);
    void acceleration(double x, double y, double z, double timestamp);
    // Cancels every finger still down (the window lost focus, the run ends).
    void cancelAll() { touches_.cancelAll(); }

    size_t fingersDown() const { return touches_.getActiveCount(); }

private:
    engine::TouchInput touches_;
};

}  // namespace host
