#pragma once
// Hide: makes the target invisible at once. Reverse: Show.
#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Hide() = default;
    bool init() { return true; }
    void execute() override;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
