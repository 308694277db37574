#pragma once
// TransitionRotoZoom: the outgoing scene spins (one full turn) while it shrinks to nothing at
// the window's centre during the first half; the incoming scene spins out of the centre to full
// size during the second.
#include "engine/transitions/TransitionScene.h"

namespace engine {

class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);

    bool init(float duration, Scene* scene) override { return TransitionScene::init(duration, scene); }
    std::string getDescription() const override { return "TransitionRotoZoom"; }

protected:
    TransitionRotoZoom() = default;
    AffineTransform effectTransform(Which which, float t) const override;
    bool isShown(Which which, float t) const override { return which == Which::Out ? t < 0.5f : t >= 0.5f; }

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace engine
