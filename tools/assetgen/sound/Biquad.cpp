/*
 * Filters one sample at a time from the last two inputs and outputs. tune() computes the
 * coefficients and leaves that history alone, so it may be called between samples.
 */
#include "tools/assetgen/sound/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {

void Biquad::tune(double hz, double q) {
    // Staying below half the sample rate keeps sin(w), and so alpha, above zero, which the filter
    // needs to be stable.
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double a0 = 1.0 + alpha;
    switch (type_) {
        case FilterType::LowPass:
            b0_ = (1.0 - cw) / 2.0;
            b1_ = 1.0 - cw;
            b2_ = b0_;
            break;
        case FilterType::HighPass:
            b0_ = (1.0 + cw) / 2.0;
            b1_ = -(1.0 + cw);
            b2_ = b0_;
            break;
        case FilterType::BandPass:
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
    }
    // Dividing by a0 here spares process() a division per sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or x1_ would be lost.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

}  // namespace assetgen::sound
