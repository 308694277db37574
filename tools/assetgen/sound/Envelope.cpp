#include "tools/assetgen/sound/Envelope.h"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

float Envelope::held(float t) const {
    if (t < attack_) return t / attack_;
    const float d = t - attack_;
    if (decay_ <= 0.f) return sustain_;
    return sustain_ + (1.f - sustain_) * std::exp(-4.6f * d / decay_);
}

float Envelope::gain(float t, float gate) const {
    if (t < 0.f) return 0.f;
    if (t < gate) return held(t);
    const float r = t - gate;
    if (r >= release_) return 0.f;
    // Exponential fall shaped by a linear ramp, so the release lands on zero.
    const float x = r / release_;
    return held(gate) * std::exp(-3.f * x) * (1.f - x);
}

}  // namespace assetgen::sound
