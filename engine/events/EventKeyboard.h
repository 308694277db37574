#pragma once
// EventKeyboard: one key pressed or released. Hosts map their keys onto KeyCode; the pages only
// react to Back (the device's back key; Escape and Backspace on a desktop).
#include "engine/events/Event.h"

namespace engine {

// Back keeps the value 6 because the game's pages name the back key by that number.
enum class KeyCode {
    None = 0,
    Back = 6,
    Menu,
    Enter,
    Space,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Other,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}

    KeyCode getKeyCode() const { return key_; }
    // True for a press, false for a release.
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

}  // namespace engine
