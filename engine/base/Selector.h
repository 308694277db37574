#pragma once
// A selector: a target object and one of its member functions taking the sender.
// An unset selector is skipped when called, never an error. The target is not retained:
// whoever stores a selector clears it before the target goes away.
#include "engine/base/Ref.h"

namespace engine {

using SEL_CallFuncO = void (Ref::*)(Ref* sender);

class Selector {
public:
    Selector() = default;
    template <class T>
    Selector(T* target, void (T::*method)(Ref*))
        : target_(target), method_(static_cast<SEL_CallFuncO>(method)) {}

    void operator()(Ref* sender) const {
        if (target_ && method_) (target_->*method_)(sender);
    }
    explicit operator bool() const { return target_ && method_; }
    Ref* getTarget() const { return target_; }
    bool operator==(const Selector&) const = default;

private:
    Ref* target_ = nullptr;
    SEL_CallFuncO method_ = nullptr;
};

}  // namespace engine
