#pragma once
// EventTouch: touches that began, moved, ended or were cancelled together, in one event.
// The touches are not retained by the event; the input feed keeps them alive while it dispatches.
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/Touch.h"

namespace engine {

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };

    EventTouch(Code code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}

    Code getCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Code code_;
    std::vector<Touch*> touches_;
};

}  // namespace engine
