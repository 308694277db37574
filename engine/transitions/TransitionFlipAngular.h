#pragma once
// TransitionFlipAngular: the window turns over like a card about one of its diagonals. The
// outgoing scene narrows to a line across the diagonal during the first half; the incoming scene
// opens out of it during the second. Right-over turns about the diagonal from the bottom-left to
// the top-right corner, left-over about the other one.
#include "engine/transitions/TransitionScene.h"

namespace engine {

enum class FlipOrientation { RightOver, LeftOver };

class TransitionFlipAngular : public TransitionScene {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene,
                                         FlipOrientation orientation = FlipOrientation::RightOver);

    bool init(float duration, Scene* scene) override { return init(duration, scene, FlipOrientation::RightOver); }
    bool init(float duration, Scene* scene, FlipOrientation orientation);
    FlipOrientation getOrientation() const { return orientation_; }
    std::string getDescription() const override { return "TransitionFlipAngular"; }

protected:
    TransitionFlipAngular() = default;
    AffineTransform effectTransform(Which which, float t) const override;
    bool isShown(Which which, float t) const override { return which == Which::Out ? t < 0.5f : t >= 0.5f; }

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    FlipOrientation orientation_ = FlipOrientation::RightOver;
};

}  // namespace engine
