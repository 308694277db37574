#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return initAutoreleased(new BezierBy(), duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    if (!initWithDuration(duration)) return false;
    config_ = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // From the end back to the start: every point taken relative to the end.
    const Vec2 end = config_.endPosition;
    return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

Vec2 BezierBy::pointAt(Vec2 p0, const BezierConfig& c, float t) {
    // Bernstein form: the weights of the far points vanish exactly at the ends.
    const float u = 1.f - t;
    const float w0 = u * u * u, w1 = 3.f * u * u * t, w2 = 3.f * u * t * t, w3 = t * t * t;
    return {p0.x * w0 + c.controlPoint1.x * w1 + c.controlPoint2.x * w2 + c.endPosition.x * w3,
            p0.y * w0 + c.controlPoint1.y * w1 + c.controlPoint2.y * w2 + c.endPosition.y * w3};
}

void BezierBy::update(float t) {
    if (!target_) return;
    target_->setPosition(start_ + pointAt(Vec2{}, config_, t));
}

}  // namespace engine
