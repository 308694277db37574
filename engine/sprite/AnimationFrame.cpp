/*
 * Creates frames only from a sprite frame and a valid duration, checking both before anything is
 * allocated.
 */
#include "engine/sprite/AnimationFrame.h"

#include "engine/base/Log.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected too.
    if (!spriteFrame || !(delayUnits >= 0.f)) {
        Log::error("AnimationFrame: needs a sprite frame and a duration of at least 0 units");
        return nullptr;
    }
    return initAutoreleased(new AnimationFrame(), spriteFrame, delayUnits);
}

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits) {
    spriteFrame_ = spriteFrame;
    delayUnits_ = delayUnits;
    return true;
}

}  // namespace engine
