/*
 * Flips the target's visibility on each execute(), so two runs restore the first state and the
 * reverse is simply another toggle.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    return initAutoreleased(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}

}  // namespace engine
