#pragma once
// Bounce eases: the value lands and rebounds like a dropped ball (at the end for Out, at the start
// for In, at both for InOut). Ease...::create(action).
#include "engine/actions/Easing.h"
#include "engine/actions/detail/EaseTemplates.h"

namespace engine {

class EaseBounceOut;
class EaseBounceIn final : public detail::PlainEase<EaseBounceIn, EaseBounceOut, easing::bounceIn> {};
class EaseBounceOut final : public detail::PlainEase<EaseBounceOut, EaseBounceIn, easing::bounceOut> {};
class EaseBounceInOut final : public detail::PlainEase<EaseBounceInOut, EaseBounceInOut, easing::bounceInOut> {};

}  // namespace engine
