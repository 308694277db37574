/*
 * Places both scenes from a single eased offset, exactly one window apart along the chosen axis,
 * so they stay edge to edge without a gap or an overlap.
 */
#include "engine/transitions/TransitionSlideIn.h"

#include <algorithm>

namespace engine {

TransitionSlideIn* TransitionSlideIn::create(float duration, Scene* scene, SlideEdge from) {
    return createAutoreleased<TransitionSlideIn>(duration, scene, from);
}

bool TransitionSlideIn::init(float duration, Scene* scene, SlideEdge from) {
    if (!TransitionScene::init(duration, scene)) return false;
    edge_ = from;
    return true;
}

float TransitionSlideIn::easedAt(float t) {
    t = std::clamp(t, 0.f, 1.f);
    // Quadratic ease-out: t = 0.5 gives 1 - 0.25 = 0.75, so three quarters of the way is covered
    // in half the time.
    return 1.f - (1.f - t) * (1.f - t);
}

AffineTransform TransitionSlideIn::effectTransform(Which which, float t) const {
    const float w = contentSize_.width, h = contentSize_.height;
    // Where the incoming scene starts: one window beyond its edge.
    Vec2 start;
    switch (edge_) {
        case SlideEdge::Left:
            start = {-w, 0.f};
            break;
        case SlideEdge::Right:
            start = {w, 0.f};
            break;
        case SlideEdge::Bottom:
            start = {0.f, -h};
            break;
        case SlideEdge::Top:
            start = {0.f, h};
            break;
    }
    const Vec2 offset = start * (1.f - easedAt(t));
    // From the left with w = 800 and t = 0.5, start is -800 and offset -200: the incoming scene
    // sits at x = -200, the outgoing one at 600.
    const Vec2 at = which == Which::In ? offset : offset - start;
    return AffineTransform::translation(at.x, at.y);
}

}  // namespace engine
