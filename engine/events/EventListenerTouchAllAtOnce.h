#pragma once
// EventListenerTouchAllAtOnce: every touch of an event together (for pinches and multi-finger
// drags), minus those a one-by-one listener swallowed. It never claims nor swallows.
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static constexpr const char* LISTENER_ID = "touch.allAtOnce";
    static EventListenerTouchAllAtOnce* create();

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    EventListenerTouchAllAtOnce();

protected:
    void onEvent(Event*) override {}
};

}  // namespace engine
