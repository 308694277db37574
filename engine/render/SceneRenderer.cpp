#include "engine/render/SceneRenderer.h"

#include "engine/scene/Scene.h"

namespace engine {

void SceneRenderer::draw(Scene& scene) {
    renderer_.beginFrame();
    renderer_.clear(clearColor_);
    scene.visit(renderer_, AffineTransform::identity(), 0);
    renderer_.endFrame();
}

}  // namespace engine
