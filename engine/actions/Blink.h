#pragma once
// Blink: hides and shows the target a number of times over a duration (each blink: hidden for the
// first half of its slice, shown for the second). The target's visibility from before the action
// is restored when it ends or is stopped. Reverse: the same blinking.
#include "engine/actions/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    // At least one blink.
    static Blink* create(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink() = default;
    bool init(float duration, int blinks);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    int blinks_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
