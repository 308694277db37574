#pragma once
// ParticleSmoke: the built-in smoke emitter. Grey puffs rise slowly from a wide base, grow a
// little and fade out; it runs until stopped. Callers usually set the texture, the particle count
// and the scale, and keep every other value (ParticleSmoke::defaultDesc()).
#include "engine/particles/ParticleSystem.h"

namespace engine {

class ParticleSmoke : public ParticleSystem {
public:
    static constexpr int DEFAULT_TOTAL_PARTICLES = 200;

    static ParticleSmoke* create();
    static ParticleSmoke* createWithTotalParticles(int total);
    // The smoke's description for `total` particles.
    static ParticleDesc defaultDesc(int total = DEFAULT_TOTAL_PARTICLES);

    bool init(const ParticleDesc& desc) override { return ParticleSystem::init(desc); }
    std::string getDescription() const override { return "ParticleSmoke"; }

protected:
    ParticleSmoke() = default;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace engine
