// A band-limited oscillator: one phase accumulator that gives sine, triangle, saw or
// square samples at a frequency that may change every sample (sweeps, vibrato).
// Saw and square use polyBLEP corrections so bright notes do not alias into hiss.
#pragma once

namespace assetgen::sound {

enum class Wave { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : wave_(wave), phase_(phase) {}

    // The next sample in [-1, 1] at `hz`; `phaseShift` (in cycles) is added for this
    // sample only, which is how one oscillator frequency-modulates another.
    float next(double hz, double phaseShift = 0.0);
    double phase() const { return phase_; }

private:
    Wave wave_;
    double phase_;
    float triangleState_ = 0.f;
};

}  // namespace assetgen::sound
