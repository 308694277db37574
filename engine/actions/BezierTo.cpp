/*
 * Places the target on a curve from the inherited start_ through absolute points, so update() does
 * not add start_ to the result as the base class does.
 */
#include "engine/actions/BezierTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return initAutoreleased(new BezierTo(), duration, config);
}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

// Callers must be ready for the null result.
BezierBy* BezierTo::reverse() const {
    Log::error("BezierTo: a curve to a position has no reverse");
    return nullptr;
}

void BezierTo::update(float t) {
    if (target_) target_->setPosition(pointAt(start_, config_, t));
}

}  // namespace engine
