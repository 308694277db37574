#pragma once
// ParticleDesc: everything that shapes a particle emitter, with its defaults written where it is
// declared. A particle description file (docs/particle-format.md) sets any subset of these; code
// sets the rest with designated initialisers: ParticleDesc{.totalParticles = 20, .life = 0.5f}.
//
// Units: points, seconds, degrees (angles counter-clockwise from +x, spins clockwise like node
// rotation). Every "...Variance" widens its value to value ± variance, drawn once per particle.
// Colours are straight (not premultiplied) RGBA in 0..1.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"

namespace engine {

enum class EmitterMode { Gravity = 0, Radius = 1 };

// Where live particles are kept when the emitter node moves:
//  Free     - in the world: a moving emitter leaves a trail behind it
//  Relative - in the emitter's parent: they follow the parent but not the emitter itself
//  Grouped  - in the emitter: they all move with it
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleDesc {
    static constexpr float DURATION_INFINITY = -1.f;
    // A finish size of this value keeps each particle at its start size.
    static constexpr float SIZE_EQUAL_TO_START = -1.f;
    // An emission rate of this value means totalParticles / life.
    static constexpr float RATE_FROM_LIFE = -1.f;

    int totalParticles = 100;
    float duration = DURATION_INFINITY;
    float emissionRate = RATE_FROM_LIFE;
    EmitterMode emitterMode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;

    // Emission point inside the emitter node, and its spread.
    Vec2 sourcePosition{};
    Vec2 positionVariance{};

    float angle = 90.f;
    float angleVariance = 0.f;
    float life = 1.f;
    float lifeVariance = 0.f;

    float startSize = 16.f;
    float startSizeVariance = 0.f;
    float endSize = SIZE_EQUAL_TO_START;
    float endSizeVariance = 0.f;
    float startSpin = 0.f;
    float startSpinVariance = 0.f;
    float endSpin = 0.f;
    float endSpinVariance = 0.f;

    Color4F startColor{1.f, 1.f, 1.f, 1.f};
    Color4F startColorVariance{0.f, 0.f, 0.f, 0.f};
    Color4F endColor{1.f, 1.f, 1.f, 0.f};
    Color4F endColorVariance{0.f, 0.f, 0.f, 0.f};

    // Gravity mode.
    Vec2 gravity{};
    float speed = 50.f;
    float speedVariance = 0.f;
    float radialAccel = 0.f;
    float radialAccelVariance = 0.f;
    float tangentialAccel = 0.f;
    float tangentialAccelVariance = 0.f;
    // Each particle turns to face its direction of motion.
    bool rotationIsDir = false;

    // Radius mode: particles circle the emission point while the radius goes from start to end.
    float startRadius = 0.f;
    float startRadiusVariance = 0.f;
    float endRadius = 0.f;
    float endRadiusVariance = 0.f;
    float rotatePerSecond = 0.f;
    float rotatePerSecondVariance = 0.f;

    BlendFunc blend = BlendFunc::alphaPremultiplied();
    // Found through the file search paths, next to the description file first. Empty: a soft dot.
    std::string textureFile{};

    bool operator==(const ParticleDesc&) const = default;
};

}  // namespace engine
