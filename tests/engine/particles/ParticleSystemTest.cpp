/*
 * Steps particle systems by hand in frames of a sixtieth of a second, with no running main loop.
 * The first tests count live particles to check emission, lifetime, stopping and removal; the
 * later ones add a system to a scene, draw one frame and read pixels back. Particle values are
 * drawn from the shared random generators, so the counting fixture seeds them before each test,
 * and the tests that compare runs seed them again themselves. Both kinds depend on update being
 * called before anything is counted or drawn.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/particles/ParticleSmoke.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Advances by whole frames. The small margin keeps rounding in the summed time from adding a
// frame: for 1 second, t is about 1 after 60 steps, and a sum just below 1 would otherwise start a
// 61st.
void run(ParticleSystem& system, float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) system.update(kFrame);
}

class ParticleSystemTest : public testing::Test {
protected:
    // Makes the random draws of each test the same whatever tests ran before it.
    void SetUp() override { Random::seedAll(1234); }
    void TearDown() override { Director::reset(); }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsTotal) {
    // A life of 100 seconds means no particle dies here, so the count shows emission alone: 30
    // after one second, then 45 and not 60 after two, because the total caps it.
    ParticleSystem* system = ParticleSystem::create({.totalParticles = 45, .emissionRate = 30.f, .life = 100.f});
    run(*system, 1.f);
    EXPECT_NEAR(static_cast<int>(system->getParticleCount()), 30, 1);
    run(*system, 1.f);
    EXPECT_EQ(system->getParticleCount(), 45u);
    // Lowering the total removes the surplus at once; no update runs before the count is read.
    system->setTotalParticles(10);
    EXPECT_EQ(system->getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, RateFromLifeKeepsTheTotalAliveInSteadyState) {
    // With no emission rate given, it is worked out as total over life, 60 / 2 = 30 a second.
    // Births then balance deaths at about 60 alive, and ten seconds cover five lifetimes.
    ParticleSystem* system = ParticleSystem::create({.totalParticles = 60, .life = 2.f});
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 30.f);
    run(*system, 10.f);
    EXPECT_NEAR(static_cast<int>(system->getParticleCount()), 60, 2);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, StopsAfterItsDurationAndParticlesLiveTheirLifeOut) {
    ParticleSystem* system =
        ParticleSystem::create({.totalParticles = 1000, .duration = 1.f, .emissionRate = 60.f, .life = 0.5f});
    run(*system, 1.f);
    EXPECT_TRUE(system->isActive());
    const size_t alive = system->getParticleCount();
    // At 60 a second and half a second of life, about 30 are alive, far below the total of 1000,
    // so the cap plays no part.
    EXPECT_NEAR(static_cast<int>(alive), 30, 2);
    // The system still counts as active at the one-second mark, so a few more frames take it
    // clearly past its duration.
    run(*system, 0.1f);
    EXPECT_FALSE(system->isActive());
    // The last particles were born at about 1 second and die by about 1.5; the count is read at
    // 1.6.
    run(*system, 0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);

    // A finished system can be started again, and its clock must restart too, or it would stop at
    // once.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(*system, 0.5f);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AutoRemoveLeavesTheParentOnlyWhenStoppedAndEmpty) {
    Node* parent = Node::create();
    ParticleExplosion* burst = ParticleExplosion::createWithTotalParticles(20);
    burst->setLife(0.2f);
    // Without variance all 20 particles die together. They live 0.2 seconds: after 10 frames
    // (0.167) the burst must still have its parent, and after 16 (0.267) it must be gone.
    burst->setLifeVar(0.f);
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst);

    burst->update(kFrame);
    EXPECT_EQ(burst->getParticleCount(), 20u) << "a burst comes out in its first frame";
    run(*burst, 0.15f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    run(*burst, 0.1f);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, SmokeRunsUntilStopped) {
    ParticleSmoke* smoke = ParticleSmoke::createWithTotalParticles(100);
    EXPECT_EQ(smoke->getDuration(), ParticleDesc::DURATION_INFINITY);
    // Far longer than one smoke particle lives, so the count has settled and the total of 100 is
    // seen to hold while old particles are replaced.
    run(*smoke, 20.f);
    EXPECT_TRUE(smoke->isActive());
    EXPECT_GT(smoke->getParticleCount(), 50u);
    EXPECT_LE(smoke->getParticleCount(), 100u);
    smoke->stopSystem();
    // Stopping ends emission only; the particles already out need this time to die.
    run(*smoke, 6.f);
    EXPECT_EQ(smoke->getParticleCount(), 0u);
}

// The number alive each frame depends on every drawn life: a fixed seed must repeat it exactly.
std::vector<size_t> countsWithSeed(uint64_t seed) {
    // Seeding comes before the system is created, so that any draw made on creation repeats as
    // well.
    Random::seedAll(seed);
    ParticleSystem* system =
        ParticleSystem::create({.totalParticles = 200, .emissionRate = 120.f, .life = 0.6f, .lifeVariance = 0.5f});
    std::vector<size_t> counts;
    // 180 frames are three seconds, or five mean lifetimes. About 120 * 0.6 = 72 particles are
    // alive on average, well under 200, so the cap does not level out differences between seeds.
    for (int frame = 0; frame < 180; ++frame) {
        system->update(kFrame);
        counts.push_back(system->getParticleCount());
    }
    return counts;
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameCountsFrameByFrame) {
    const auto first = countsWithSeed(42);
    EXPECT_EQ(countsWithSeed(42), first);
    // Shows that the seed matters; equal counts alone would also come from lives that were not
    // random.
    EXPECT_NE(countsWithSeed(43), first);
}

class ParticleDrawTest : public GLTestContext {
protected:
    // One white square particle of `size` points, still, living long.
    ParticleSystem* still(float size, ParticlePositionType type) {
        // The rate of 1000 makes more than one particle due in the first frame of 1/60 second, so
        // a single update is enough to bring out the only one allowed. With a life of 100 seconds
        // it hardly ages during a test.
        ParticleSystem* system = ParticleSystem::create({.totalParticles = 1,
                                                         .emissionRate = 1000.f,
                                                         .positionType = type,
                                                         .life = 100.f,
                                                         .startSize = size,
                                                         .endColor = {1.f, 1.f, 1.f, 1.f},
                                                         .speed = 0.f});
        system->setTexture(renderer().getWhiteTexture());
        return system;
    }
    // All three channels have to be bright, so neither a dark background nor a coloured pixel
    // counts.
    static bool lit(Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; }
};

TEST_F(ParticleDrawTest, GravityPullsAParticleDown) {
    Scene* scene = Scene::create();
    ParticleSystem* system = still(6.f, ParticlePositionType::Grouped);
    system->setGravity({0.f, -40.f});
    system->setPosition(64.f, 100.f);
    scene->addChild(system);
    run(*system, 1.f);
    drawFrame(*scene);
    // Half of g t^2 is 20 points; the stepwise integration adds about a frame's worth.
    EXPECT_TRUE(lit(pixel(64, 80)));
    // The particle started here. Its square is 6 points wide, so it reaches 3 points from its
    // centre: enough to cover y 80 despite the integration error, and far too little to touch y
    // 100.
    EXPECT_FALSE(lit(pixel(64, 100)));
}

struct FollowCase {
    const char* name;
    ParticlePositionType type;
    bool moveParent;  // else the emitter itself moves
    int litX;         // where the particle is after the move (from x 30 to x 90)
};

void PrintTo(const FollowCase& c, std::ostream* out) {
    *out << c.name;
}

class ParticleFollowTest : public ParticleDrawTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(ParticleFollowTest, LiveParticlesFollowWhatTheirPositionTypeSays) {
    const FollowCase& c = GetParam();
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    scene->addChild(parent);
    ParticleSystem* system = still(8.f, c.type);
    system->setPosition(30.f, 64.f);
    parent->addChild(system);
    // Brings the particle out at x 30 before anything moves. No update follows the move, so
    // drawing alone must put the particle in the right place.
    system->update(kFrame);
    ASSERT_EQ(system->getParticleCount(), 1u);

    if (c.moveParent) {
        // Moving the parent by 60 takes the system from x 30 to 90, the same place the other
        // branch gives it, so both kinds of case can test the same two pixels.
        parent->setPosition(60.f, 0.f);
    } else {
        system->setPosition(90.f, 64.f);
    }
    drawFrame(*scene);
    EXPECT_TRUE(lit(pixel(c.litX, 64)));
    // The other position must be dark, or a particle drawn in both places would pass.
    EXPECT_FALSE(lit(pixel(c.litX == 30 ? 90 : 30, 64)));
}

// Free and Relative differ only when the parent moves, Relative and Grouped only when the emitter
// does, so Relative needs both rows.
INSTANTIATE_TEST_SUITE_P(
    Types, ParticleFollowTest,
    testing::Values(FollowCase{"FreeStaysWhenTheEmitterMoves", ParticlePositionType::Free, false, 30},
                    FollowCase{"FreeStaysWhenTheParentMoves", ParticlePositionType::Free, true, 30},
                    FollowCase{"RelativeStaysWhenTheEmitterMoves", ParticlePositionType::Relative, false, 30},
                    FollowCase{"RelativeFollowsTheParent", ParticlePositionType::Relative, true, 90},
                    FollowCase{"GroupedFollowsTheEmitter", ParticlePositionType::Grouped, false, 90}),
    [](const testing::TestParamInfo<FollowCase>& param) { return std::string(param.param.name); });

TEST_F(ParticleDrawTest, SameSeedDrawsTheSamePicture) {
    // Builds the whole scene anew after seeding, so nothing but the seed can differ between
    // pictures.
    auto picture = [&](uint64_t seed) {
        Random::seedAll(seed);
        Scene* scene = Scene::create();
        ParticleSmoke* smoke = ParticleSmoke::createWithTotalParticles(60);
        smoke->setPosition(64.f, 20.f);
        smoke->setScale(0.5f);
        scene->addChild(smoke);
        run(*smoke, 2.f);
        drawFrame(*scene);
        return screen();
    };
    const Image first = picture(7);
    const Image again = picture(7);
    const Image other = picture(8);
    // The comparison below reads as many bytes from the second picture as the first one has.
    ASSERT_EQ(first.byteSize(), again.byteSize());
    EXPECT_TRUE(std::equal(first.data(), first.data() + first.byteSize(), again.data()));
    EXPECT_FALSE(std::equal(first.data(), first.data() + first.byteSize(), other.data()));
    // The statistics belong to the last picture drawn; all its smoke particles have to fit in a
    // single draw call.
    EXPECT_LE(renderer().getLastFrameStats().drawCalls, 1u);
}

TEST_F(ParticleDrawTest, TextureNamedByTheFileIsFoundNextToItAndAMissingOneFallsBackToADot) {
    const std::string red = writePicture("particle-red.png", 4, 4, {255, 0, 0, 255});
    // Splits the path at its last slash, so that the description can name the picture without a
    // folder and still have it lie beside it.
    const std::string dir = red.substr(0, red.find_last_of('/'));
    const std::string redName = red.substr(red.find_last_of('/') + 1);
    auto writeDesc = [&](const std::string& name, const std::string& texture) {
        const std::string path = dir + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path) << "<plist version=\"1.0\"><dict>"
                               "<key>maxParticles</key><integer>1</integer>"
                               "<key>emissionRate</key><real>1000</real>"
                               "<key>particleLifespan</key><real>100</real>"
                               "<key>startParticleSize</key><real>20</real>"
                               "<key>speed</key><real>0</real>"
                               "<key>finishColorAlpha</key><real>1</real>"
                               "<key>textureFileName</key><string>"
                            << texture << "</string></dict></plist>";
        return path;
    };
    struct Case {
        std::string texture;
        Color4B centre;
        bool reported;
    };
    // Both cases write the same effect.plist, the second over the first. A missing texture must
    // not stop the system from being made: it draws white and logs the failure, while the picture
    // that is found logs no such line.
    for (const Case& c :
         {Case{redName, {255, 0, 0, 255}, false}, Case{"particle-absent.png", {255, 255, 255, 255}, true}}) {
        Log::Capture log;
        Scene* scene = Scene::create();
        ParticleSystem* system = ParticleSystem::createWithFile(writeDesc("effect.plist", c.texture));
        ASSERT_NE(system, nullptr);
        system->setPosition(64.f, 64.f);
        scene->addChild(system);
        system->update(kFrame);
        drawFrame(*scene);
        EXPECT_TRUE(colorNear(pixel(64, 64), c.centre, 40)) << c.texture;
        EXPECT_EQ(log.contains("cannot be loaded"), c.reported) << c.texture;
    }
}

}  // namespace
}  // namespace engine
