/*
 * Fixes the end opacity at 255 and leaves starting and blending to FadeTo, so copies carry only
 * the duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return initAutoreleased(new FadeIn(), duration, uint8_t{255});
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace engine
