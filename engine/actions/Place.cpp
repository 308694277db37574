/*
 * Sets a stored position in one execute() call, with no start value to read and no progress.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    return initAutoreleased(new Place(), position);
}
Place* Place::clone() const {
    return create(position_);
}

void Place::execute() {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
