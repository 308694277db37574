#pragma once
// ScaleTo: scales the target to a scale (one for both axes, or one per axis) over a duration.
// No reverse.
#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool init(float duration, float scaleX, float scaleY);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    float endX_ = 1.f, endY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

}  // namespace engine
