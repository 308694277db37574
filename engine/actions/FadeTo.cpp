/*
 * Stores an end opacity, reads the start opacity when the action starts, and blends between the
 * two as progress comes in.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return initAutoreleased(new FadeTo(), duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    if (!initWithDuration(duration)) return false;
    end_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

// Read at start rather than at creation, so the fade begins from the opacity an earlier action
// left.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(detail::toChannel(detail::lerpExact(start_, end_, t)));
}

}  // namespace engine
