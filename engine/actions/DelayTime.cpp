/*
 * Builds delays from the duration alone, so a clone and a reverse are identical unstarted actions.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return initAutoreleased(new DelayTime(), duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace engine
