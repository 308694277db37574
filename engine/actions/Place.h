#pragma once
// Place: puts the target at a position at once. No reverse.
#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;

protected:
    Place() = default;
    bool init(const Vec2& position) {
        position_ = position;
        return true;
    }
    void execute() override;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    Vec2 position_;
};

}  // namespace engine
