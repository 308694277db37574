#pragma once
// TransitionFade: the outgoing scene fades into a plain colour over the first half of the
// duration, and the incoming scene fades out of it over the second half.
#include "engine/base/Color.h"
#include "engine/transitions/TransitionScene.h"

namespace engine {

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());

    bool init(float duration, Scene* scene) override { return init(duration, scene, Color3B::black()); }
    bool init(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return color_; }
    // Opacity of the colour over the window at progress t: 0 -> 1 -> 0.
    static float coverAt(float t);
    std::string getDescription() const override { return "TransitionFade"; }

protected:
    TransitionFade() = default;
    bool isShown(Which which, float t) const override { return which == Which::Out ? t < 0.5f : t >= 0.5f; }
    void drawOverlay(Renderer& renderer, const AffineTransform& transform, float t) override;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Color3B color_;
};

}  // namespace engine
