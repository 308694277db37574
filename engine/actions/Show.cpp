/*
 * Makes the target node visible in one execute() call; clone() and reverse() return new actions
 * and leave this one unchanged.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return initAutoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::execute() {
    if (target_) target_->setVisible(true);
}

}  // namespace engine
