#pragma once
// Back eases: In pulls back a little before going, Out overshoots and settles, InOut does both.
// Ease...::create(action).
#include "engine/actions/Easing.h"
#include "engine/actions/detail/EaseTemplates.h"

namespace engine {

class EaseBackOut;
class EaseBackIn final : public detail::PlainEase<EaseBackIn, EaseBackOut, easing::backIn> {};
class EaseBackOut final : public detail::PlainEase<EaseBackOut, EaseBackIn, easing::backOut> {};
class EaseBackInOut final : public detail::PlainEase<EaseBackInOut, EaseBackInOut, easing::backInOut> {};

}  // namespace engine
