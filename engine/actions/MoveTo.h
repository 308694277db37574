#pragma once
// MoveTo: moves the target to a position over a duration; it ends exactly there. No reverse.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    bool init(float duration, const Vec2& position);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    Vec2 end_;
    Vec2 start_;
};

}  // namespace engine
