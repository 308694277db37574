#pragma once
// Show: makes the target visible at once. Reverse: Hide.
#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Show() = default;
    bool init() { return true; }
    void execute() override;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
