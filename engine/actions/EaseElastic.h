#pragma once
// Elastic eases: a spring that overshoots and oscillates, at the end for Out, at the start for In,
// at both for InOut. The period (> 0, a fraction of the duration; 0.3 by default) sets how fast it
// swings: small periods wobble often, large ones barely swing.
// Ease...::create(action) or Ease...::create(action, period).
#include "engine/actions/Easing.h"
#include "engine/actions/detail/EaseTemplates.h"

namespace engine {

inline constexpr float kDefaultElasticPeriod = 0.3f;

class EaseElasticOut;
class EaseElasticIn final : public detail::ParameterEase<EaseElasticIn, EaseElasticOut, easing::elasticIn> {
public:
    using ParameterEase::create;
    static EaseElasticIn* create(ActionInterval* action) { return create(action, kDefaultElasticPeriod); }
};
class EaseElasticOut final : public detail::ParameterEase<EaseElasticOut, EaseElasticIn, easing::elasticOut> {
public:
    using ParameterEase::create;
    static EaseElasticOut* create(ActionInterval* action) { return create(action, kDefaultElasticPeriod); }
};
class EaseElasticInOut final : public detail::ParameterEase<EaseElasticInOut, EaseElasticInOut, easing::elasticInOut> {
public:
    using ParameterEase::create;
    static EaseElasticInOut* create(ActionInterval* action) { return create(action, kDefaultElasticPeriod); }
};

}  // namespace engine
