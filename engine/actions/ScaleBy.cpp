/*
 * Multiplies the scale read at start by a stored factor for each axis and blends towards that
 * product.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return initAutoreleased(new ScaleBy(), duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    if (!initWithDuration(duration)) return false;
    factorX_ = factorX;
    factorY_ = factorY;
    return true;
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

// A factor of 4 reverses to 0.25. One zero axis is enough to refuse, since its inverse would not
// be finite.
ScaleBy* ScaleBy::reverse() const {
    if (factorX_ == 0.f || factorY_ == 0.f) {
        Log::error("ScaleBy: a scale by zero has no reverse");
        return nullptr;
    }
    return create(duration_, 1.f / factorX_, 1.f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// From scale 2 with factor 3 the end is 6, and halfway gives 4. The product uses the scale at
// start, so steps do not compound, and an axis starting at 0 stays there.
void ScaleBy::update(float t) {
    if (!target_) return;
    target_->setScale(detail::lerpExact(startX_, startX_ * factorX_, t),
                      detail::lerpExact(startY_, startY_ * factorY_, t));
}

}  // namespace engine
