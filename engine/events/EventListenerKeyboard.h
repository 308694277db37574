/*
 * Holds separate callbacks for press and release under one shared id; create() takes neither, so
 * the caller must set at least one before registering, or checkAvailable() reports false.
 */
#pragma once
// EventListenerKeyboard: key presses and releases (the back key above all).
#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode, Event*)>;

    static constexpr const char* LISTENER_ID = "keyboard";
    static EventListenerKeyboard* create();

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    EventListenerKeyboard();

protected:
    void onEvent(Event* event) override;
};

}  // namespace engine
