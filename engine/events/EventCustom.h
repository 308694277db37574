#pragma once
// EventCustom: an event known by its name, for listeners registered under that name. The user data
// is whatever the sender and the listeners agree on; it is not owned by the event.
#include <string>

#include "engine/events/Event.h"

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
