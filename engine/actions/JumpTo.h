#pragma once
// JumpTo: jumps the target to a position in a number of hops of a given height; it lands exactly
// there. No reverse.
#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    Vec2 end_;
};

}  // namespace engine
