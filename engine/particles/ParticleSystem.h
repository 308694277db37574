#pragma once
// ParticleSystem: a node that emits, moves and draws textured particles as its ParticleDesc says.
//
// Emission: while active, `emissionRate` particles a second (totalParticles / life when the rate is
// RATE_FROM_LIFE) up to `totalParticles` alive at once; after `duration` seconds (never for
// DURATION_INFINITY) the system stops emitting and, with auto-remove on, leaves its parent once the
// last particle has died. Each particle draws its start values (position, direction, life, size,
// spin, colour) once from Random::shared() and moves linearly between start and end values over
// its life, so the same seed gives the same particles.
//
// Gravity mode: a particle starts at `speed` along `angle`, then accelerates by gravity plus its
// radial acceleration (away from the emission point) and tangential acceleration (counter-clockwise
// around it). Radius mode: it circles the emission point at `rotatePerSecond` degrees a second
// while its radius goes from the start to the end radius.
//
// The node's scale and rotation apply to particle motion and size; the position type decides what
// particles follow when the node moves (see ParticlePositionType). The simulation runs from the
// scheduler while the node is in a running scene; tests may call update(dt) directly.
//
// Ownership: the system retains its texture; textures named by a description are shared through
// the TextureCache. Errors: createWithFile() returns nullptr for a
// description file ParticleDescFile rejects (one log line); a texture that cannot be loaded is
// reported once and the particles are drawn with the built-in soft dot.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleDesc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const ParticleDesc& desc);
    // A description file, found through the search paths; its texture is looked up next to it first.
    static ParticleSystem* createWithFile(const std::string& plistFile);

    bool init() override { return init(ParticleDesc{}); }
    virtual bool init(const ParticleDesc& desc);
    bool initWithFile(const std::string& plistFile);
    ~ParticleSystem() override;

    // --- Running ---------------------------------------------------------------------------------------
    // Starts emitting again from time 0; live particles are killed.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // Seconds since the last reset.
    float getElapsed() const { return elapsed_; }
    // With this on, the system removes itself from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // --- Description ------------------------------------------------------------------------------------
    const ParticleDesc& getDesc() const { return desc_; }
    // Replaces the whole description (a texture file change takes effect at the next draw).
    void setDesc(const ParticleDesc& desc);

    void setTotalParticles(int total);
    int getTotalParticles() const { return desc_.totalParticles; }
    void setDuration(float seconds) { desc_.duration = seconds; }
    float getDuration() const { return desc_.duration; }
    void setEmissionRate(float perSecond) { desc_.emissionRate = perSecond; }
    // The rate in use: the set one, or totalParticles / life.
    float getEmissionRate() const;
    void setPositionType(ParticlePositionType type) { desc_.positionType = type; }
    ParticlePositionType getPositionType() const { return desc_.positionType; }
    void setSourcePosition(const Vec2& position) { desc_.sourcePosition = position; }
    void setPosVar(const Vec2& variance) { desc_.positionVariance = variance; }
    const Vec2& getPosVar() const { return desc_.positionVariance; }
    void setAngle(float degrees) { desc_.angle = degrees; }
    void setAngleVar(float degrees) { desc_.angleVariance = degrees; }
    void setLife(float seconds) { desc_.life = seconds; }
    float getLife() const { return desc_.life; }
    void setLifeVar(float seconds) { desc_.lifeVariance = seconds; }
    void setStartSize(float size) { desc_.startSize = size; }
    void setStartSizeVar(float size) { desc_.startSizeVariance = size; }
    void setEndSize(float size) { desc_.endSize = size; }
    void setEndSizeVar(float size) { desc_.endSizeVariance = size; }
    void setStartSpin(float degrees) { desc_.startSpin = degrees; }
    void setStartSpinVar(float degrees) { desc_.startSpinVariance = degrees; }
    void setEndSpin(float degrees) { desc_.endSpin = degrees; }
    void setEndSpinVar(float degrees) { desc_.endSpinVariance = degrees; }
    void setStartColor(const Color4F& color) { desc_.startColor = color; }
    void setStartColorVar(const Color4F& color) { desc_.startColorVariance = color; }
    void setEndColor(const Color4F& color) { desc_.endColor = color; }
    void setEndColorVar(const Color4F& color) { desc_.endColorVariance = color; }
    void setGravity(const Vec2& gravity) { desc_.gravity = gravity; }
    void setSpeed(float speed) { desc_.speed = speed; }
    void setSpeedVar(float speed) { desc_.speedVariance = speed; }
    void setRadialAccel(float accel) { desc_.radialAccel = accel; }
    void setTangentialAccel(float accel) { desc_.tangentialAccel = accel; }
    void setBlendFunc(const BlendFunc& blend) { desc_.blend = blend; }
    const BlendFunc& getBlendFunc() const { return desc_.blend; }

    // A texture set here wins over the description's file. Null: back to the description's.
    void setTexture(Texture2D* texture);
    // Loads the description's texture on first use (needs GL); never null while GL is up.
    Texture2D* getTexture();

    // --- Node ---------------------------------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "ParticleSystem"; }

protected:
    ParticleSystem() = default;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    struct Particle {
        Vec2 pos;     // from the emission origin, in node units
        Vec2 origin;  // emission point: world (Free), parent space (Relative), unused (Grouped)
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode
        Vec2 dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };

    void addParticle();
    void finishIfDone();

    ParticleDesc desc_;
    std::string descDirectory_;  // where the description file was, for its texture
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    float emitCounter_ = 0.f;
    float elapsed_ = 0.f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;

    RefPtr<Texture2D> texture_;
    bool textureFromUser_ = false;
    std::string loadedTextureFile_;
    bool textureTried_ = false;
};

}  // namespace engine
