// The sound pack's own source of chance (noise, humanised timing, applause claps):
// a small xorshift generator, so every render draws the same numbers on every machine.
#pragma once

#include <cstdint>

namespace assetgen::sound {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    std::uint64_t nextBits() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(nextBits() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(uniform()); }
    // White noise in [-1, 1).
    float noise() { return range(-1.f, 1.f); }

private:
    std::uint64_t state_;
};

}  // namespace assetgen::sound
