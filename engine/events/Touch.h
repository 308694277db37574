#pragma once
// Touch: one finger on the screen, from the moment it goes down to the moment it is lifted or
// cancelled. The same object is handed to every event of that finger, so listeners may keep it
// (retained) to follow it. Locations are in points, origin bottom-left, like the scene graph.
// Ids are small numbers reused once a finger is lifted: the first finger down is 0, the next 1...
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    // A touch that went down at `location`: start, previous and current location are all there.
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    // The location before the last move (the start location until the first move).
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // The finger moved (or was lifted) at `location`.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
