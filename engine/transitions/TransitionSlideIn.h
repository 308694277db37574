#pragma once
// TransitionSlideIn: the incoming scene slides in from one edge of the window and pushes the
// outgoing scene out through the opposite edge; both move together, easing out at the end.
#include "engine/transitions/TransitionScene.h"

namespace engine {

// The edge the incoming scene enters from.
enum class SlideEdge { Left, Right, Bottom, Top };

class TransitionSlideIn : public TransitionScene {
public:
    static TransitionSlideIn* create(float duration, Scene* scene, SlideEdge from);

    bool init(float duration, Scene* scene) override { return init(duration, scene, SlideEdge::Left); }
    bool init(float duration, Scene* scene, SlideEdge from);
    SlideEdge getEdge() const { return edge_; }
    // How far along the slide is at progress t (0 to 1, easing out).
    static float easedAt(float t);
    std::string getDescription() const override { return "TransitionSlideIn"; }

protected:
    TransitionSlideIn() = default;
    AffineTransform effectTransform(Which which, float t) const override;
    bool isShown(Which, float) const override { return true; }

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    SlideEdge edge_ = SlideEdge::Left;
};

}  // namespace engine
