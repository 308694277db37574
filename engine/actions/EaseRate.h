#pragma once
// Polynomial eases of a rate (> 0): EaseIn follows t^rate, EaseOut its mirror, EaseInOut both
// halves. Rate 1 is linear; 2 is a soft start or stop, 3 and more a marked one.
// Ease...::create(action, rate).
#include "engine/actions/Easing.h"
#include "engine/actions/detail/EaseTemplates.h"

namespace engine {

class EaseOut;
class EaseIn final : public detail::ParameterEase<EaseIn, EaseOut, easing::easeIn> {};
class EaseOut final : public detail::ParameterEase<EaseOut, EaseIn, easing::easeOut> {};
class EaseInOut final : public detail::ParameterEase<EaseInOut, EaseInOut, easing::easeInOut> {};

}  // namespace engine
