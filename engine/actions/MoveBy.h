#pragma once
// MoveBy: moves the target by a distance over a duration, from where it stands when the action
// starts. Relative moves stack: whatever else moves the target meanwhile (another action, a page)
// is kept, and this move's offset is added on top, so two bobs add up and a bob rides along a
// flight. Reverse: the opposite move.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool init(float duration, const Vec2& delta);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;  // where this action last put the target
};

}  // namespace engine
