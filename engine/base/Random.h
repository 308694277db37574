#pragma once
// The game's one source of chance. Every random draw in the engine and the game comes from
// Random::shared(), so a host that seeds it (and the headless runner always does) gets the same
// frames from the same script. Seeding also seeds the C library's generator, for code written
// against rand().
//
// A small xorshift64* generator: the same numbers on every machine and compiler, unlike the
// standard distributions. Main thread only, like the rest of the engine.
#include <cstdint>
#include <cstdlib>

namespace engine {

class Random {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x05A7A1Eu;

    explicit Random(uint64_t seed = DEFAULT_SEED) { setSeed(seed); }

    // The process-wide source.
    static Random& shared() {
        static Random instance;
        return instance;
    }
    // Reseeds the shared source and the C library generator.
    static void seedAll(uint64_t seed) {
        shared().setSeed(seed);
        std::srand(static_cast<unsigned>(seed ^ (seed >> 32)));
    }

    void setSeed(uint64_t seed) {
        seed_ = seed;
        // Spread the seed so that 0 and small seeds still give a non-zero, well-mixed state.
        uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        state_ = (z ^ (z >> 31)) | 1u;
    }
    uint64_t getSeed() const { return seed_; }

    uint64_t nextBits() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    uint32_t nextUInt32() { return static_cast<uint32_t>(nextBits() >> 32); }
    // Uniform in [0, 1).
    float nextFloat() { return static_cast<float>(nextBits() >> 40) * (1.f / 16777216.f); }
    // Uniform in [-1, 1): the variance factor of "value ± variance" parameters.
    float nextMinus1To1() { return nextFloat() * 2.f - 1.f; }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * nextFloat(); }
    // Uniform integer in [lo, hi], both included; lo <= hi.
    int rangeInt(int lo, int hi) {
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1u;
        return static_cast<int>(lo + static_cast<int64_t>(nextBits() % span));
    }

private:
    uint64_t seed_ = DEFAULT_SEED;
    uint64_t state_ = 1;
};

}  // namespace engine
