/*
 * Builds one matrix per scene that rotates and scales it about the window's centre, with the angle
 * derived from the scale.
 */
#include "engine/transitions/TransitionRotoZoom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

TransitionRotoZoom* TransitionRotoZoom::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionRotoZoom>(duration, scene);
}

AffineTransform TransitionRotoZoom::effectTransform(Which which, float t) const {
    t = std::clamp(t, 0.f, 1.f);
    // 1 at the start and end of the whole effect, 0 at its middle.
    const float scale = which == Which::Out ? std::max(0.f, 1.f - 2.f * t) : std::max(0.f, 2.f * t - 1.f);
    // At t = 0.25 the outgoing scene has scale 0.5 and angle pi, half a turn; the incoming one
    // matches it at t = 0.75.
    const float radians = (1.f - scale) * 2.f * std::numbers::pi_v<float>;
    const float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
    return aboutCentre(AffineTransform{c, s, -s, c, 0.f, 0.f});
}

}  // namespace engine
