#pragma once
// EventAcceleration: one accelerometer sample (hosts send them while the device tilts).
#include "engine/events/Acceleration.h"
#include "engine/events/Event.h"

namespace engine {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::Acceleration), acceleration_(acceleration) {}

    const Acceleration& getAcceleration() const { return acceleration_; }

private:
    Acceleration acceleration_;
};

}  // namespace engine
