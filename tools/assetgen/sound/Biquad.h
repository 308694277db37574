// A two-pole filter (the usual audio-cookbook biquad): low-pass, high-pass and
// band-pass. Recipes retune it while running for sweeps (a wah on a dinosaur call,
// a rising whoosh); the state carries across retuning so the sweep stays smooth.
#pragma once

namespace assetgen::sound {

enum class FilterType { LowPass, HighPass, BandPass };

class Biquad {
public:
    Biquad(FilterType type, double hz, double q = 0.7071) : type_(type) { tune(hz, q); }

    void tune(double hz, double q = 0.7071);
    float process(float x);

private:
    FilterType type_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace assetgen::sound
