#pragma once
// One frame of a frame animation: the sprite frame to show and how long, in units of the
// animation's delay per unit. Reference counted; retains its sprite frame.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class AnimationFrame : public Ref {
public:
    // nullptr for a null sprite frame or a negative duration.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float units) { delayUnits_ = units; }

private:
    bool init(SpriteFrame* spriteFrame, float delayUnits);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
    AnimationFrame() = default;

    RefPtr<SpriteFrame> spriteFrame_;
    float delayUnits_ = 1.f;
};

}  // namespace engine
