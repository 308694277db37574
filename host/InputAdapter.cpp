/*
 * Passes host input on in two ways: the points of one touch report go to touches_ as a single
 * batch, while keys and acceleration samples become short-lived events sent through the director's
 * dispatcher.
 */
#include "host/InputAdapter.h"

#include "engine/events/EventAcceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace host {
namespace {
// The event lives on the caller's stack and is gone when that function returns, so a listener must
// not keep its address.
void dispatch(engine::Event& event) { engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event); }
}  // namespace

void InputAdapter::touches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    std::vector<engine::TouchInput::Point> feed;
    feed.reserve(points.size());
    for (const TouchPoint& point : points) feed.push_back({point.id, point.at});
    switch (phase) {
        case TouchPhase::Began: touches_.handleTouchesBegin(feed); break;
        case TouchPhase::Moved: touches_.handleTouchesMove(feed); break;
        case TouchPhase::Ended: touches_.handleTouchesEnd(feed); break;
        case TouchPhase::Cancelled: touches_.handleTouchesCancel(feed); break;
    }
}

void InputAdapter::key(engine::KeyCode code, bool pressed) {
    engine::EventKeyboard event(code, pressed);
    dispatch(event);
}

void InputAdapter::backKey() {
    // Both events go out within this one call, with no frame between press and release.
    key(engine::KeyCode::Back, true);
    key(engine::KeyCode::Back, false);
}

void InputAdapter::acceleration(double x, double y, double z, double timestamp) {
    engine::EventAcceleration event(engine::Acceleration{x, y, z, timestamp});
    dispatch(event);
}

}  // namespace host
