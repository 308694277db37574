#pragma once
// Exponential eases: a very slow start (In), a very slow end (Out), or both (InOut).
// Ease...::create(action).
#include "engine/actions/Easing.h"
#include "engine/actions/detail/EaseTemplates.h"

namespace engine {

class EaseExponentialOut;
class EaseExponentialIn final : public detail::PlainEase<EaseExponentialIn, EaseExponentialOut, easing::exponentialIn> {
};
class EaseExponentialOut final
    : public detail::PlainEase<EaseExponentialOut, EaseExponentialIn, easing::exponentialOut> {};
class EaseExponentialInOut final
    : public detail::PlainEase<EaseExponentialInOut, EaseExponentialInOut, easing::exponentialInOut> {};

}  // namespace engine
