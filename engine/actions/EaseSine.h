#pragma once
// Sine eases: the gentlest curves; EaseSineInOut suits fades. Ease...::create(action).
#include "engine/actions/Easing.h"
#include "engine/actions/detail/EaseTemplates.h"

namespace engine {

class EaseSineOut;
class EaseSineIn final : public detail::PlainEase<EaseSineIn, EaseSineOut, easing::sineIn> {};
class EaseSineOut final : public detail::PlainEase<EaseSineOut, EaseSineIn, easing::sineOut> {};
class EaseSineInOut final : public detail::PlainEase<EaseSineInOut, EaseSineInOut, easing::sineInOut> {};

}  // namespace engine
