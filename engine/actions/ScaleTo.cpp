/*
 * Blends each axis from the scale read at start to its own stored end value.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return initAutoreleased(new ScaleTo(), duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!initWithDuration(duration)) return false;
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

// Both axes are read before the first update changes them, so an unevenly scaled target reaches
// the end values on both axes together.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // Both axes share one progress but keep separate ranges.
    if (target_) target_->setScale(detail::lerpExact(startX_, endX_, t), detail::lerpExact(startY_, endY_, t));
}

}  // namespace engine
