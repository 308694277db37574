#pragma once
// CallFunc: calls a function once, when it is reached: a lambda, or a selector (target object and
// member function) called with the action's target node as the sender. The selector's object is not
// retained; whoever runs the action stops it before that object goes away. Reverse: the same call.
#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Selector.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // nullptr (with a log line) for an empty function or an unset selector.
    static CallFunc* create(std::function<void()> function);
    static CallFunc* create(const Selector& selector);
    template <class T>
    static CallFunc* create(T* object, void (T::*method)(Ref*)) {
        return create(Selector(object, method));
    }

    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

protected:
    CallFunc() = default;
    bool init(std::function<void()> function, const Selector& selector);
    void execute() override;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    std::function<void()> function_;
    Selector selector_;
};

}  // namespace engine
