#include "engine/transitions/TransitionFlipAngular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

TransitionFlipAngular* TransitionFlipAngular::create(float duration, Scene* scene, FlipOrientation orientation) {
    return createAutoreleased<TransitionFlipAngular>(duration, scene, orientation);
}

bool TransitionFlipAngular::init(float duration, Scene* scene, FlipOrientation orientation) {
    if (!TransitionScene::init(duration, scene)) return false;
    orientation_ = orientation;
    return true;
}

AffineTransform TransitionFlipAngular::effectTransform(Which which, float t) const {
    t = std::clamp(t, 0.f, 1.f);
    // The card's turn: 0 to 90 degrees for the outgoing half, 90 to 180 for the incoming one,
    // seen from the front, so the width across the axis is |cos|.
    const float turn = t * std::numbers::pi_v<float>;
    float across = std::fabs(std::cos(turn));
    if ((which == Which::Out) != (t < 0.5f)) across = 0.f;
    const float w = contentSize_.width, h = contentSize_.height;
    float axis = std::atan2(h, w);
    if (orientation_ == FlipOrientation::LeftOver) axis = -axis;
    // Squash along the normal of the axis: rotate the axis onto x, scale y, rotate back.
    const float c = std::cos(axis), s = std::sin(axis);
    const AffineTransform toAxis{c, -s, s, c, 0.f, 0.f};    // rotation by -axis
    const AffineTransform fromAxis{c, s, -s, c, 0.f, 0.f};  // rotation by +axis
    const AffineTransform squash{1.f, 0.f, 0.f, across, 0.f, 0.f};
    return aboutCentre(fromAxis * squash * toAxis);
}

}  // namespace engine
