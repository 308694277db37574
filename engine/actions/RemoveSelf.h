#pragma once
// RemoveSelf: removes the target from its parent with cleanup, which also stops its actions:
// whatever follows in the same sequence does not run. No reverse.
#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override;

protected:
    RemoveSelf() = default;
    bool init() { return true; }
    void execute() override;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
