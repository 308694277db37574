/*
 * Switches visibility off in one execute() call; with no settings to carry, copies and reverses
 * are simply fresh objects.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return initAutoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
