#include "host/InputAdapter.h"

#include "engine/events/EventAcceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/scene/Director.h"

namespace host {
namespace {

engine::EventTouch::Code codeFor(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return engine::EventTouch::Code::Began;
        case TouchPhase::Moved: return engine::EventTouch::Code::Moved;
        case TouchPhase::Ended: return engine::EventTouch::Code::Ended;
        case TouchPhase::Cancelled: return engine::EventTouch::Code::Cancelled;
    }
    return engine::EventTouch::Code::Cancelled;
}

void dispatch(engine::Event& event) { engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event); }

// Dispatches with the touches kept alive for the whole call, whatever listeners release.
void dispatchTouches(engine::EventTouch::Code code, const std::vector<engine::RefPtr<engine::Touch>>& touches) {
    if (touches.empty()) return;
    std::vector<engine::Touch*> raw;
    raw.reserve(touches.size());
    for (const auto& touch : touches) raw.push_back(touch.get());
    engine::EventTouch event(code, std::move(raw));
    dispatch(event);
}

}  // namespace

InputAdapter::~InputAdapter() { down_.clear(); }

void InputAdapter::touches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    std::vector<engine::RefPtr<engine::Touch>> changed;
    if (phase == TouchPhase::Began) {
        std::vector<engine::RefPtr<engine::Touch>> stale;
        for (const TouchPoint& point : points) {
            if (auto it = down_.find(point.id); it != down_.end()) {
                stale.push_back(it->second);
                down_.erase(it);
            }
        }
        dispatchTouches(engine::EventTouch::Code::Cancelled, stale);
        for (const TouchPoint& point : points) {
            auto* touch = new engine::Touch(point.id, point.at);
            engine::RefPtr<engine::Touch> held(touch);
            touch->release();  // the RefPtr holds the only reference
            down_[point.id] = held;
            changed.push_back(held);
        }
    } else {
        for (const TouchPoint& point : points) {
            auto it = down_.find(point.id);
            if (it == down_.end()) continue;
            it->second->moveTo(point.at);
            changed.push_back(it->second);
            if (phase != TouchPhase::Moved) down_.erase(it);
        }
    }
    dispatchTouches(codeFor(phase), changed);
}

void InputAdapter::cancelAll() {
    std::vector<engine::RefPtr<engine::Touch>> all;
    for (auto& [id, touch] : down_) all.push_back(touch);
    down_.clear();
    dispatchTouches(engine::EventTouch::Code::Cancelled, all);
}

void InputAdapter::key(engine::KeyCode code, bool pressed) {
    engine::EventKeyboard event(code, pressed);
    dispatch(event);
}

void InputAdapter::backKey() {
    key(engine::KeyCode::Back, true);
    key(engine::KeyCode::Back, false);
}

void InputAdapter::acceleration(double x, double y, double z, double timestamp) {
    engine::EventAcceleration event(engine::Acceleration{x, y, z, timestamp});
    dispatch(event);
}

}  // namespace host
