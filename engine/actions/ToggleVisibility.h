#pragma once
// ToggleVisibility: flips the target's visibility at once. Reverse: the same flip.
#include "engine/actions/ActionInstant.h"

namespace engine {

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

protected:
    ToggleVisibility() = default;
    bool init() { return true; }
    void execute() override;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
