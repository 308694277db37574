#pragma once
// FadeOut: fades the target to fully transparent over a duration. Reverse: FadeIn.
#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
};

}  // namespace engine
