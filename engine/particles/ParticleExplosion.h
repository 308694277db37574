#pragma once
// ParticleExplosion: the built-in burst. Every particle leaves at once in all directions, slows
// with the distance it has no force behind, and fades; emission stops after 0.1 s. Callers usually
// set the count, texture, colours, life and scale, keep the rest (ParticleExplosion::defaultDesc())
// and turn on auto-remove.
#include "engine/particles/ParticleSystem.h"

namespace engine {

class ParticleExplosion : public ParticleSystem {
public:
    static constexpr int DEFAULT_TOTAL_PARTICLES = 300;

    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int total);
    // The burst's description for `total` particles. Its emission rate stays that of the default
    // count, so a smaller count set later still comes out in the first frame.
    static ParticleDesc defaultDesc(int total = DEFAULT_TOTAL_PARTICLES);

    bool init(const ParticleDesc& desc) override { return ParticleSystem::init(desc); }
    std::string getDescription() const override { return "ParticleExplosion"; }

protected:
    ParticleExplosion() = default;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace engine
