/*
 * Blends the target's colour from the one it has at the start to a fixed end colour.
 * startWithTarget() has to run before update(), because it captures the start_ colour used there.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/detail/Lerp.h"
#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    return initAutoreleased(new TintTo(), duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    if (!initWithDuration(duration)) return false;
    end_ = color;
    return true;
}

TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    using detail::lerpExact, detail::toChannel;
    // A channel going from 100 to 200 is 125 at t = 0.25.
    target_->setColor({toChannel(lerpExact(start_.r, end_.r, t)), toChannel(lerpExact(start_.g, end_.g, t)),
                       toChannel(lerpExact(start_.b, end_.b, t))});
}

}  // namespace engine
