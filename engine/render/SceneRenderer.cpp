#include "engine/render/SceneRenderer.h"

#include "engine/scene/Scene.h"

namespace engine {

void SceneRenderer::draw(Scene& scene) {
    renderer_.beginFrame();
    // Colour only: nothing reads depth, and every stencil clip clears its own bit before use, so
    // the depth-stencil buffer is never touched by a frame without clipping.
    renderer_.clearColor(clearColor_);
    scene.visit(renderer_, AffineTransform::identity(), 0);
    renderer_.endFrame();
}

}  // namespace engine
