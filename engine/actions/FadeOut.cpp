/*
 * Fixes the end opacity at 0 and leaves starting and blending to FadeTo, so reversing needs only
 * the duration.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return initAutoreleased(new FadeOut(), duration, uint8_t{0});
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine
