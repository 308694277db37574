/*
 * Routes a key event to one of two callbacks, press or release.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::Keyboard, LISTENER_ID) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    const KeyCallback& callback = key->isPressed() ? onKeyPressed : onKeyReleased;
    // The chosen callback may be empty, since checkAvailable() accepts a listener with just one of
    // them set.
    if (callback) callback(key->getKeyCode(), event);
}

}  // namespace engine
