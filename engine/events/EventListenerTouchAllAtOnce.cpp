#include "engine/events/EventListenerTouchAllAtOnce.h"

namespace engine {

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce, "touch.allAtOnce") {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

}  // namespace engine
