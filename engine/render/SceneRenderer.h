#pragma once
// Draws one frame of a scene with a renderer: begin the frame, clear the screen's colour, visit the
// scene from the world's origin, send the last batch. Hosts install it as the director's draw hook:
//     SceneRenderer sceneRenderer(renderer);
//     director->setRenderer(&renderer);
//     director->setDrawHook([&](Scene& scene) { sceneRenderer.draw(scene); });
// It holds a reference to the renderer, which must outlive it; swapping buffers is the host's job.
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Scene;

class SceneRenderer {
public:
    explicit SceneRenderer(Renderer& renderer) : renderer_(renderer) {}

    void setClearColor(Color4F color) { clearColor_ = color; }
    Color4F getClearColor() const { return clearColor_; }

    void draw(Scene& scene);

    // Statistics of the last frame drawn.
    const RenderStats& getLastFrameStats() const { return renderer_.getLastFrameStats(); }

private:
    Renderer& renderer_;
    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};
};

}  // namespace engine
