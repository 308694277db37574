/*
 * Constructs the listener with its type and id and returns it autoreleased; the caller sets the
 * callbacks before registering.
 */
#include "engine/events/EventListenerTouchAllAtOnce.h"

namespace engine {

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce, LISTENER_ID) {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

}  // namespace engine
