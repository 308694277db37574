#include "engine/actions/RemoveSelf.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return initAutoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}

ActionInstant* RemoveSelf::reverse() const {
    Log::error("RemoveSelf: a removal has no reverse");
    return nullptr;
}

void RemoveSelf::execute() {
    // The action manager holds the target until the end of the frame, so removal cannot free it here.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
