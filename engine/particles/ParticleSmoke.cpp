/*
 * Supplies ready-made settings for endless rising smoke and creates nodes from them; the base
 * class does the emitting, moving and drawing.
 */
#include "engine/particles/ParticleSmoke.h"

#include <algorithm>

namespace engine {

ParticleDesc ParticleSmoke::defaultDesc(int total) {
    // At least one particle is kept, even for a zero or negative count. No emission rate is set
    // below, so the default of ParticleDesc applies. An average puff grows from 60 to 90 over 4 s,
    // or 7.5 a second.
    total = std::max(total, 1);
    return ParticleDesc{
        .totalParticles = total,
        .duration = ParticleDesc::DURATION_INFINITY,
        .positionType = ParticlePositionType::Free,
        .positionVariance = {20.f, 0.f},
        .angle = 90.f,
        .angleVariance = 5.f,
        .life = 4.f,
        .lifeVariance = 1.f,
        .startSize = 60.f,
        .startSizeVariance = 10.f,
        .endSize = 90.f,
        .endSizeVariance = 10.f,
        .startColor = {0.8f, 0.8f, 0.8f, 1.f},
        .startColorVariance = {0.02f, 0.02f, 0.02f, 0.f},
        .endColor = {0.5f, 0.5f, 0.5f, 0.f},
        .endColorVariance = {0.f, 0.f, 0.f, 0.f},
        .gravity = {0.f, 0.f},
        .speed = 25.f,
        .speedVariance = 10.f,
        .radialAccel = 5.f,
        .radialAccelVariance = 0.f,
        .tangentialAccel = 0.f,
        .tangentialAccelVariance = 0.f,
    };
}

ParticleSmoke* ParticleSmoke::create() {
    return createWithTotalParticles(DEFAULT_TOTAL_PARTICLES);
}

ParticleSmoke* ParticleSmoke::createWithTotalParticles(int total) {
    return createAutoreleased<ParticleSmoke>(defaultDesc(total));
}

}  // namespace engine
