/*
 * Simulates particles on the CPU and turns them into textured quads. A description is stored
 * first, then a reset clears the run state; each update emits into a vector, ages and moves what
 * is in it, and finally checks whether the node can leave its parent. Start values and per-second
 * changes are fixed at birth, so later changes to colours, sizes or life affect new particles
 * only, while gravity, source position and the modes are read live. Drawing reads the same vector
 * and loads the texture lazily on first use.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleDescFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/TextureCache.h"

namespace engine {
namespace {

constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.f;

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Clamping bounds the varied start and end colours, so a base of 0.9 with variance 0.2 can reach 1
// but not 1.1.
Color4F varied(const Color4F& base, const Color4F& variance, Random& random) {
    // One draw per channel, in r, g, b, a order.
    const float r = clamp01(base.r + variance.r * random.nextMinus1To1());
    const float g = clamp01(base.g + variance.g * random.nextMinus1To1());
    const float b = clamp01(base.b + variance.b * random.nextMinus1To1());
    const float a = clamp01(base.a + variance.a * random.nextMinus1To1());
    return {r, g, b, a};
}

// A white dot fading to transparent at its rim: the look of built-in emitters without a texture.
Image makeSoftDot() {
    constexpr int SIDE = 32;
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Pixel centres are mapped to -1..1, which keeps the dot symmetric: column 0 gives
            // -0.96875 and column 31 gives 0.96875.
            const float dx = (x + 0.5f) / SIDE * 2.f - 1.f, dy = (y + 0.5f) / SIDE * 2.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = clamp01(1.f - d);
            // Squaring the alpha softens the falloff: halfway to the rim it is 0.25, stored as 64,
            // instead of 0.5.
            image.setPixel(x, y, Color4B{255, 255, 255, static_cast<uint8_t>(std::lround(alpha * alpha * 255.f))});
        }
    }
    return image;
}

// "fx/fire.plist" gives "fx". A path without a slash gives an empty string, which makes
// getTexture() skip the lookup beside the description.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const ParticleDesc& desc) {
    return createAutoreleased<ParticleSystem>(desc);
}

ParticleSystem* ParticleSystem::createWithFile(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    // autorelease() is called only after success, so a failed object can be deleted here without a
    // pool still holding it.
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::init(const ParticleDesc& desc) {
    if (!Node::init()) return false;
    setDesc(desc);
    setAnchorPoint({0.5f, 0.5f});
    resetSystem();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const auto desc = ParticleDescFile::load(plistFile);
    if (!desc) return false;
    // Stored now because the texture is looked up much later, in getTexture().
    descDirectory_ = directoryOf(plistFile);
    return init(*desc);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setDesc(const ParticleDesc& desc) {
    // A new file name, or a load not yet attempted, clears the way for a fresh lookup; the same
    // file keeps its loaded texture. A texture given through setTexture() survives either way.
    if (desc.textureFile != desc_.textureFile || !textureTried_) {
        textureTried_ = false;
        if (!textureFromUser_) texture_.reset();
    }
    desc_ = desc;
    desc_.totalParticles = std::max(desc_.totalParticles, 1);
    // Lowering the limit kills the surplus at the end of the vector immediately.
    if (particles_.size() > static_cast<size_t>(desc_.totalParticles)) particles_.resize(desc_.totalParticles);
}

void ParticleSystem::setTotalParticles(int total) {
    desc_.totalParticles = std::max(total, 1);
    if (particles_.size() > static_cast<size_t>(desc_.totalParticles)) particles_.resize(desc_.totalParticles);
}

float ParticleSystem::getEmissionRate() const {
    if (desc_.emissionRate != ParticleDesc::RATE_FROM_LIFE) return std::max(desc_.emissionRate, 0.f);
    // 200 particles with a life of 4 s give 50 a second, which keeps about the full count alive. A
    // life of zero or less gives rate 0, so nothing is emitted and the division is avoided.
    return desc_.life > 0.f ? static_cast<float>(desc_.totalParticles) / desc_.life : 0.f;
}

// --- Running ----------------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // elapsed_ is left as it is, so getElapsed() still tells how long the system ran.
    emitCounter_ = 0.f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Particles and timers are kept, so the simulation resumes where it paused when the node
    // enters again.
    unscheduleUpdate();
    Node::onExit();
}

// The order and number of random draws decide what a given seed produces; moving, adding or
// removing one changes every later value.
void ParticleSystem::addParticle() {
    Random& random = Random::shared();
    Particle p;
    p.timeToLive = std::max(0.f, desc_.life + desc_.lifeVariance * random.nextMinus1To1());
    // The floor keeps the per-second divisions below finite for a zero life. Such a particle is
    // still removed in the same update, because timeToLive itself stays 0.
    const float ttl = std::max(p.timeToLive, 1e-6f);

    p.pos.x = desc_.sourcePosition.x + desc_.positionVariance.x * random.nextMinus1To1();
    p.pos.y = desc_.sourcePosition.y + desc_.positionVariance.y * random.nextMinus1To1();
    if (desc_.positionType == ParticlePositionType::Free) {
        // Records where the node's origin is at birth, so later node movement leaves this particle
        // behind. Grouped particles need no origin, as they follow the node's current transform.
        p.origin = getNodeToWorldTransform().apply(Vec2{});
    } else if (desc_.positionType == ParticlePositionType::Relative) {
        p.origin = getNodeToParentTransform().apply(Vec2{});
    }

    p.color = varied(desc_.startColor, desc_.startColorVariance, random);
    const Color4F end = varied(desc_.endColor, desc_.endColorVariance, random);
    // Changes are stored per second: alpha going from 1 to 0 over 4 s gives -0.25.
    p.deltaColor = {(end.r - p.color.r) / ttl, (end.g - p.color.g) / ttl, (end.b - p.color.b) / ttl,
                    (end.a - p.color.a) / ttl};

    p.size = std::max(0.f, desc_.startSize + desc_.startSizeVariance * random.nextMinus1To1());
    // This branch skips the end size draw, so the same seed gives different later values than with
    // an explicit end size.
    if (desc_.endSize == ParticleDesc::SIZE_EQUAL_TO_START) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, desc_.endSize + desc_.endSizeVariance * random.nextMinus1To1());
        p.deltaSize = (endSize - p.size) / ttl;
    }

    p.rotation = desc_.startSpin + desc_.startSpinVariance * random.nextMinus1To1();
    const float endSpin = desc_.endSpin + desc_.endSpinVariance * random.nextMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / ttl;

    const float angle = (desc_.angle + desc_.angleVariance * random.nextMinus1To1()) * DEG_TO_RAD;
    if (desc_.emitterMode == EmitterMode::Gravity) {
        const float speed = desc_.speed + desc_.speedVariance * random.nextMinus1To1();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = desc_.radialAccel + desc_.radialAccelVariance * random.nextMinus1To1();
        p.tangentialAccel = desc_.tangentialAccel + desc_.tangentialAccelVariance * random.nextMinus1To1();
        // The sign flips because rotation counts clockwise while atan2 counts counter-clockwise: a
        // particle heading straight up gets -90.
        if (desc_.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / DEG_TO_RAD;
    } else {
        const float startRadius = desc_.startRadius + desc_.startRadiusVariance * random.nextMinus1To1();
        const float endRadius = desc_.endRadius + desc_.endRadiusVariance * random.nextMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / ttl;
        p.angle = angle;
        // Converted to radians per second, since update() adds it to p.angle, which is in radians.
        p.degreesPerSecond =
            (desc_.rotatePerSecond + desc_.rotatePerSecondVariance * random.nextMinus1To1()) * DEG_TO_RAD;
        p.pos += Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    particles_.push_back(p);
}

// Emission runs before movement, so particles born in this call are also aged and moved by the
// full dt.
void ParticleSystem::update(float dt) {
    if (dt < 0.f) dt = 0.f;
    if (active_) {
        const float rate = getEmissionRate();
        if (rate > 0.f) {
            const float interval = 1.f / rate;
            const auto total = static_cast<size_t>(desc_.totalParticles);
            // The counter saves up time and pays one interval per particle. At 50 a second the
            // interval is 0.02 s, so a 0.05 s step emits two and carries 0.01 s over.
            if (particles_.size() < total) emitCounter_ += dt;
            while (particles_.size() < total && emitCounter_ > interval) {
                addParticle();
                emitCounter_ -= interval;
            }
            // At the limit the saved time is dropped; otherwise a backlog would burst out as soon
            // as particles die.
            if (particles_.size() >= total) emitCounter_ = 0.f;
        }
        elapsed_ += dt;
        // Checked after emitting, so even a single step longer than the duration still releases
        // its particles. A negative duration never ends.
        if (desc_.duration >= 0.f && elapsed_ > desc_.duration) stopSystem();
    }

    const Vec2 source = desc_.sourcePosition;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The last particle fills the gap, making removal constant-time at the cost of order.
            // `i` must not advance, because the particle moved in has not been updated yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (desc_.emitterMode == EmitterMode::Gravity) {
            Vec2 radial = (p.pos - source).normalized();
            // Taken from the unit radial vector, turned 90 degrees counter-clockwise, so it must
            // be computed before `radial` is scaled below.
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
            radial *= p.radialAccel;
            p.dir += (radial + tangential + desc_.gravity) * dt;
            // Uses the velocity just updated, so this step's acceleration already affects the
            // position.
            p.pos += p.dir * dt;
            if (desc_.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / DEG_TO_RAD;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from the current source rather than accumulated, so moving
            // the source carries live particles along.
            p.pos = source + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        // In gravity mode with rotationIsDir, the rotation was already set from the direction
        // above, and spin must not be added to it.
        if (!desc_.rotationIsDir || desc_.emitterMode != EmitterMode::Gravity) p.rotation += p.deltaRotation * dt;
        ++i;
    }
    finishIfDone();
}

void ParticleSystem::finishIfDone() {
    // Waits for both the end of emission and the last death; without a parent there is nothing to
    // leave.
    if (active_ || !particles_.empty() || !autoRemoveOnFinish_ || !parent_) return;
    unscheduleUpdate();
    // The parent may hold the last reference: keep this alive until the frame's pool drains.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

// --- Texture ----------------------------------------------------------------------------------------

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture;
    textureFromUser_ = texture != nullptr;
    // Passing null also permits a new load attempt, so the next getTexture() returns to the
    // description's file.
    if (!texture) textureTried_ = false;
}

Texture2D* ParticleSystem::getTexture() {
    if (texture_) return texture_.get();
    if (!textureTried_) {
        // Set before the attempt, so a failed load is not retried or logged again on each draw.
        textureTried_ = true;
        FileUtils& files = FileUtils::getInstance();
        if (!desc_.textureFile.empty()) {
            std::string path;
            if (!descDirectory_.empty() && !FileUtils::isAbsolutePath(desc_.textureFile))
                path = files.fullPathForFilename(descDirectory_ + "/" + desc_.textureFile);
            // Reached with an empty path when the name is absolute, no directory is known, or
            // nothing was found beside the description.
            if (path.empty()) path = files.fullPathForFilename(desc_.textureFile);
            if (!path.empty()) texture_ = TextureCache::getInstance().addImage(path);
            if (!texture_)
                Log::error("particles: texture '", desc_.textureFile, "' cannot be loaded; drawing soft dots");
        }
    }
    if (!texture_) {
        // The pixels are computed once and shared by all systems, while each system that falls
        // back creates its own texture from them.
        static const Image dot = makeSoftDot();
        texture_ = Texture2D::create(dot);
    }
    return texture_.get();
}

// --- Drawing ----------------------------------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, uint32_t /*flags*/) {
    if (particles_.empty()) return;
    Texture2D* texture = getTexture();
    if (!texture) return;

    // Without translation this turns and scales offsets only. Free origins already hold a world
    // position, so keeping the translation would add the node's position twice. A particle born at
    // x = 100 with offset 10 stays at 110 after an unscaled node moves to 150; a Grouped one goes
    // to 160.
    AffineTransform linear = transform;
    linear.tx = linear.ty = 0.f;
    // Cancelling the node's own transform leaves the parent's part, which places Relative origins:
    // they follow the parent but not the node's own moves.
    const AffineTransform parentToWorld = transform * getParentToNodeTransform();
    const float opacity = displayedOpacity_ / 255.f;
    const float tintR = displayedColor_.r / 255.f, tintG = displayedColor_.g / 255.f, tintB = displayedColor_.b / 255.f;

    // The buffer is a member so its capacity is reused from frame to frame. Four vertices per
    // particle must match the four writes in the loop.
    vertices_.resize(particles_.size() * 4);
    Vertex* v = vertices_.data();
    for (const Particle& p : particles_) {
        Vec2 center;
        switch (desc_.positionType) {
            case ParticlePositionType::Grouped:
                center = transform.apply(p.pos);
                break;
            case ParticlePositionType::Free:
                center = p.origin + linear.apply(p.pos);
                break;
            case ParticlePositionType::Relative:
                center = parentToWorld.apply(p.origin) + linear.apply(p.pos);
                break;
        }
        const float half = p.size * 0.5f;
        const float theta = -p.rotation * DEG_TO_RAD;  // clockwise degrees to counter-clockwise radians
        const float c = std::cos(theta) * half, s = std::sin(theta) * half;
        // The corner offsets (±half, ±half) turned by theta, then through the node's linear part.
        const Vec2 ex = linear.apply(Vec2{c, s});   // +x half-edge
        const Vec2 ey = linear.apply(Vec2{-s, c});  // +y half-edge

        const float a = clamp01(p.color.a) * opacity;
        // Colour channels are multiplied by alpha before rounding: red 0.8 at alpha 0.5 with a
        // white tint is stored as 102. The clamps matter because update() lets channels drift
        // outside 0..1.
        const Color4B color{static_cast<uint8_t>(std::lround(clamp01(p.color.r) * tintR * a * 255.f)),
                            static_cast<uint8_t>(std::lround(clamp01(p.color.g) * tintG * a * 255.f)),
                            static_cast<uint8_t>(std::lround(clamp01(p.color.b) * tintB * a * 255.f)),
                            static_cast<uint8_t>(std::lround(a * 255.f))};
        // Corners go out as bottom-left, bottom-right, top-left, top-right, with v = 1 along the
        // bottom edge.
        const Vec2 bl = center - ex - ey, br = center + ex - ey, tl = center - ex + ey, tr = center + ex + ey;
        *v++ = {bl.x, bl.y, color, 0.f, 1.f};
        *v++ = {br.x, br.y, color, 1.f, 1.f};
        *v++ = {tl.x, tl.y, color, 0.f, 0.f};
        *v++ = {tr.x, tr.y, color, 1.f, 0.f};
    }
    // The last argument counts quads, not vertices.
    renderer.drawQuads(texture, nullptr, desc_.blend, vertices_.data(), particles_.size());
}

}  // namespace engine
