/*
 * Couples one std::function to the shared "acceleration" id; create() stores the callback and
 * hands back an autoreleased listener, and checkAvailable() is false while that callback is empty,
 * which makes the dispatcher refuse the listener.
 */
#pragma once
// EventListenerAcceleration: accelerometer samples, as the host delivers them.
#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static constexpr const char* LISTENER_ID = "acceleration";
    static EventListenerAcceleration* create(Callback callback);

    bool checkAvailable() const override { return static_cast<bool>(onAcceleration); }

    Callback onAcceleration;

    EventListenerAcceleration();

protected:
    void onEvent(Event* event) override;
};

}  // namespace engine
