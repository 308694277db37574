#include "engine/events/EventListenerAcceleration.h"

#include "engine/events/EventAcceleration.h"

namespace engine {

EventListenerAcceleration::EventListenerAcceleration() : EventListener(Type::Acceleration, LISTENER_ID) {}

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    auto* listener = new EventListenerAcceleration();
    listener->onAcceleration = std::move(callback);
    listener->autorelease();
    return listener;
}

void EventListenerAcceleration::onEvent(Event* event) {
    // The listener gets its own copy, so one listener cannot change what the next one reads.
    Acceleration sample = static_cast<EventAcceleration*>(event)->getAcceleration();
    if (onAcceleration) onAcceleration(&sample, event);
}

}  // namespace engine
