#pragma once
// JumpBy: moves the target by a distance in a number of parabolic hops of a given height over a
// duration; each hop lands back on the straight line, the last one at the end. Reverse: the
// opposite jump. A negative number of jumps is refused.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    bool init(float duration, const Vec2& delta, float height, int jumps);
    // The height above the straight line at progress t.
    float hopHeight(float t) const;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    Vec2 delta_;
    float height_ = 0.f;
    int jumps_ = 1;
    Vec2 start_;
};

}  // namespace engine
