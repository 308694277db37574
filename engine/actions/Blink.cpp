/*
 * Toggles the target's visibility from the action's progress, after saving the original state at
 * the start; both the last update and stop() put that state back.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, int blinks) {
    return initAutoreleased(new Blink(), duration, blinks);
}

bool Blink::init(float duration, int blinks) {
    if (!initWithDuration(duration)) return false;
    if (blinks < 1) {
        Log::error("Blink: number of blinks ", blinks, " (must be one or more)");
        return false;
    }
    blinks_ = blinks;
    return true;
}

Blink* Blink::clone() const {
    return create(duration_, blinks_);
}
Blink* Blink::reverse() const {
    return clone();
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Restoring needs target_, so it comes before the base class's stop.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With 3 blinks, t = 0.4 gives 1.2, phase 0.2, hidden; t = 0.25 gives phase 0.75, shown.
    const float phase = std::fmod(t * static_cast<float>(blinks_), 1.f);
    target_->setVisible(phase >= 0.5f);
}

}  // namespace engine
