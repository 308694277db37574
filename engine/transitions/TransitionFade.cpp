/*
 * Paints one quad of the fade colour over the window after the base class's visit has drawn the
 * scenes. The switch from one scene to the other falls at t = 0.5, exactly where coverAt peaks at
 * 1, so the solid colour hides the cut.
 */
#include "engine/transitions/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::init(duration, scene)) return false;
    color_ = color;
    return true;
}

float TransitionFade::coverAt(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
}

void TransitionFade::drawOverlay(Renderer& renderer, const AffineTransform& transform, float t) {
    const float cover = coverAt(t);
    if (cover <= 0.f) return;
    const auto a = static_cast<uint8_t>(std::lround(cover * 255.f));
    // The blend mode expects channels already scaled by alpha, and adding 127 rounds to nearest.
    // At t = 0.25 the cover is 0.5 and a is 128, so a channel of 201 gives 25855 / 255 = 101
    // instead of 100.
    auto premul = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    const Color4B c{premul(color_.r), premul(color_.g), premul(color_.b), a};
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 bl = transform.apply(Vec2{0.f, 0.f}), br = transform.apply(Vec2{w, 0.f});
    const Vec2 tl = transform.apply(Vec2{0.f, h}), tr = transform.apply(Vec2{w, h});
    const Vertex quad[4] = {
        {bl.x, bl.y, c, 0.f, 1.f}, {br.x, br.y, c, 1.f, 1.f}, {tl.x, tl.y, c, 0.f, 0.f}, {tr.x, tr.y, c, 1.f, 0.f}};
    renderer.drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), quad, 1);
}

}  // namespace engine
