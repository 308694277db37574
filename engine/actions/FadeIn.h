#pragma once
// FadeIn: fades the target to fully opaque over a duration. Reverse: FadeOut.
#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
