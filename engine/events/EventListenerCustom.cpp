/*
 * Builds listeners whose id is derived from the event name, so one for "reset" is kept under
 * "custom:reset".
 */
#include "engine/events/EventListenerCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName)
    : EventListener(Type::Custom, listenerIdFor(eventName)), eventName_(eventName) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onCustomEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

void EventListenerCustom::onEvent(Event* event) {
    // The downcast is unchecked, so only EventCustom objects may be delivered here.
    if (onCustomEvent) onCustomEvent(static_cast<EventCustom*>(event));
}

}  // namespace engine
