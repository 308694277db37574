#pragma once
// The shared body of the concrete eases: creation, the curve, clone and reverse. A family header
// names each ease as one line: class EaseSineIn final : public PlainEase<EaseSineIn, EaseSineOut, sineIn>.
#include "engine/actions/ActionEase.h"
#include "engine/base/Log.h"

namespace engine::detail {

// An ease without a parameter; Mirror is the ease its reverse uses.
template <class Self, class Mirror, float (*Curve)(float)>
class PlainEase : public ActionEase {
public:
    static Self* create(ActionInterval* action) { return engine::initAutoreleased(new Self(), action); }

    float ease(float t) const override { return Curve(t); }
    ActionEase* clone() const override { return Self::create(inner_->clone()); }
    ActionEase* reverse() const override {
        ActionInterval* back = reverseInner();
        return back ? static_cast<ActionEase*>(Mirror::create(back)) : nullptr;
    }

protected:
    template <class T, class... Args>
    friend T* engine::initAutoreleased(T* object, Args&&... args);
};

// An ease with a parameter (a rate or a period) that must be above zero.
template <class Self, class Mirror, float (*Curve)(float, float)>
class ParameterEase : public ActionEase {
public:
    static Self* create(ActionInterval* action, float parameter) {
        return engine::initAutoreleased(new Self(), action, parameter);
    }

    float ease(float t) const override { return Curve(t, parameter_); }
    float getParameter() const { return parameter_; }
    ActionEase* clone() const override { return Self::create(inner_->clone(), parameter_); }
    ActionEase* reverse() const override {
        ActionInterval* back = reverseInner();
        return back ? static_cast<ActionEase*>(Mirror::create(back, parameter_)) : nullptr;
    }

protected:
    bool init(ActionInterval* action, float parameter) {
        if (!(parameter > 0.f)) {
            Log::error("ActionEase: rate or period ", parameter, " (must be above zero)");
            return false;
        }
        parameter_ = parameter;
        return ActionEase::init(action);
    }
    template <class T, class... Args>
    friend T* engine::initAutoreleased(T* object, Args&&... args);

    float parameter_ = 1.f;
};

}  // namespace engine::detail
