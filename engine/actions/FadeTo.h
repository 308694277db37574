#pragma once
// FadeTo: changes the target's opacity to a value over a duration. No reverse (FadeIn and FadeOut
// reverse each other).
#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool init(float duration, uint8_t opacity);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

}  // namespace engine
