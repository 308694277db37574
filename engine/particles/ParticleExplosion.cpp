/*
 * Supplies ready-made settings for a short burst and creates nodes from them; emission, motion and
 * drawing come from the base class.
 */
#include "engine/particles/ParticleExplosion.h"

#include <algorithm>

namespace engine {
namespace {
constexpr float BURST_SECONDS = 0.1f;
}

ParticleDesc ParticleExplosion::defaultDesc(int total) {
    // The clamp comes first because the rate is derived from the count: 50 or 300 particles both
    // give 3000 a second, 600 gives 6000. With a life of 2 ± 1 s none dies within the 0.1 s burst,
    // so no freed slot is refilled.
    total = std::max(total, 1);
    return ParticleDesc{
        .totalParticles = total,
        .duration = BURST_SECONDS,
        .emissionRate = static_cast<float>(std::max(total, DEFAULT_TOTAL_PARTICLES)) / BURST_SECONDS,
        .positionType = ParticlePositionType::Free,
        .positionVariance = {0.f, 0.f},
        .angle = 90.f,
        .angleVariance = 360.f,
        .life = 2.f,
        .lifeVariance = 1.f,
        .startSize = 15.f,
        .startSizeVariance = 10.f,
        .endSize = ParticleDesc::SIZE_EQUAL_TO_START,
        .startColor = {0.9f, 0.6f, 0.2f, 1.f},
        .startColorVariance = {0.1f, 0.2f, 0.1f, 0.f},
        .endColor = {0.5f, 0.5f, 0.5f, 0.f},
        .endColorVariance = {0.1f, 0.1f, 0.1f, 0.f},
        .gravity = {0.f, 0.f},
        .speed = 70.f,
        .speedVariance = 40.f,
        .radialAccel = 0.f,
        .tangentialAccel = 0.f,
    };
}

ParticleExplosion* ParticleExplosion::create() {
    return createWithTotalParticles(DEFAULT_TOTAL_PARTICLES);
}

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int total) {
    return createAutoreleased<ParticleExplosion>(defaultDesc(total));
}

}  // namespace engine
