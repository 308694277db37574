/*
 * Wraps a plain function or a selector in an action; both create() overloads and clone() pass
 * through init(), which refuses a pair with nothing to call, so execute() can take the selector
 * whenever the function is empty.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return initAutoreleased(new CallFunc(), std::move(function), Selector());
}

CallFunc* CallFunc::create(const Selector& selector) {
    return initAutoreleased(new CallFunc(), std::function<void()>(), selector);
}

bool CallFunc::init(std::function<void()> function, const Selector& selector) {
    if (!function && !selector) {
        Log::error("CallFunc: nothing to call (empty function or unset selector)");
        return false;
    }
    function_ = std::move(function);
    selector_ = selector;
    return true;
}

// Hands over both members, one of them empty, so no choice between the create() overloads is
// needed.
CallFunc* CallFunc::clone() const {
    return initAutoreleased(new CallFunc(), function_, selector_);
}

void CallFunc::execute() {
    if (function_) {
        // A copy: the function may stop this action and so release what it captured.
        auto function = function_;
        function();
    } else {
        selector_(target_);
    }
}

}  // namespace engine
