/*
 * Reads one waveform sample from a running phase counted in cycles, then moves the phase on by hz
 * over the sample rate, so calls must follow in time order. The caller's shift goes into a local
 * copy and is not stored, so modulation leaves the base pitch alone.
 */
#include "tools/assetgen/sound/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {
namespace {

// Smooths the jump of a discontinuity that falls within one sample of phase t.
double polyBlep(double t, double dt) {
    // Runs from -1 right at the jump to 0 one sample later; the branch below mirrors it, rising
    // from 0 to 1 before the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double hz, double phaseShift) {
    const double dt = std::fabs(hz) / kSampleRate;
    double p = phase_ + phaseShift;
    p -= std::floor(p);
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * p);
            break;
        case Wave::Saw:
            value = 2.0 * p - 1.0 - polyBlep(p, dt);
            break;
        case Wave::Square: {
            value = (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt);
            // The falling edge sits at p = 0.5; half a cycle on, it lands on the wrap that
            // polyBlep corrects.
            double q = p + 0.5;
            q -= std::floor(q);
            value -= polyBlep(q, dt);
            break;
        }
        case Wave::Triangle:
            value = 1.0 - 4.0 * std::fabs(p - 0.5);
            break;
    }
    phase_ += hz / kSampleRate;
    // Wrapping with floor keeps the phase in one cycle for negative frequencies too.
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

}  // namespace assetgen::sound
