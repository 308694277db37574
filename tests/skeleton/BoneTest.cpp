/*
 * Checks the sine and cosine helper that works in degrees, then the world transforms that
 * updateWorldTransform derives from each bone's local values and its parent. The tests share one
 * order: set local fields, call updateWorldTransform, then read world values, which would
 * otherwise be stale. In the world matrix, a and b are the bone's x axis, c and d its y axis. Some
 * skeletons come from chain.json and others are built in code to isolate one setting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixtures.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using test::loadFixture;

TEST(SinCosDegrees, MatchesTheLibraryAndIsExactAtQuarterTurns) {
    // Sweeps more than two and a half turns each way. The reference is computed from the same
    // float, so rounding gathered by the loop variable doesn't count as an error.
    for (float degrees = -1000.f; degrees <= 1000.f; degrees += 0.37f) {
        float s, c;
        sinCosDegrees(degrees, s, c);
        double radians = double(degrees) * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(s, std::sin(radians), 2e-6) << degrees;
        EXPECT_NEAR(c, std::cos(radians), 2e-6) << degrees;
    }
    const struct { float degrees, sine, cosine; } exact[] = {
        {0.f, 0.f, 1.f}, {90.f, 1.f, 0.f}, {180.f, 0.f, -1.f}, {270.f, -1.f, 0.f}, {-90.f, -1.f, 0.f}, {720.f, 0.f, 1.f}};
    for (const auto& e : exact) {
        float s, c;
        sinCosDegrees(e.degrees, s, c);
        // Compared without tolerance: a plain conversion to radians would leave a tiny remainder
        // where 0 is expected, tilting bones at right angles.
        EXPECT_EQ(s, e.sine) << e.degrees;
        EXPECT_EQ(c, e.cosine) << e.degrees;
    }
    float s, c;
    // NaN is treated as an angle of 0, which keeps it from spreading through the bone matrices.
    sinCosDegrees(NAN, s, c);
    EXPECT_EQ(s, 0.f);
    EXPECT_EQ(c, 1.f);
}

// The chain: root at the origin, "upper" at (10, 0) turned 90 degrees, "lower" 10 along it,
// "tip" 5 along "lower".
TEST(BoneChain, SetupPoseWorldPositions) {
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("upper")->worldPosition().x, 10.f, 1e-5f);
    EXPECT_NEAR(skeleton.findBone("lower")->worldPosition().x, 10.f, 1e-5f);
    EXPECT_NEAR(skeleton.findBone("lower")->worldPosition().y, 10.f, 1e-5f);
    EXPECT_NEAR(skeleton.findBone("tip")->worldPosition().y, 15.f, 1e-5f);
    EXPECT_NEAR(skeleton.findBone("lower")->worldRotationX(), 90.f, 1e-4f);
    EXPECT_NEAR(skeleton.findBone("tip")->worldScaleX(), 2.f, 1e-5f);
}

TEST(BoneChain, SkeletonPlacementScalesAndFlipsTheWholeTree) {
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.x = 100.f;
    skeleton.y = 50.f;
    skeleton.scaleX = -2.f;
    skeleton.updateWorldTransform();
    engine::Vec2 lower = skeleton.findBone("lower")->worldPosition();
    // The skeleton's scale acts before its position is added. Lower stands at (10, 10) in the
    // setup pose, so x becomes 10 * -2 + 100 = 80, while y is unscaled and becomes 10 + 50 = 60.
    EXPECT_NEAR(lower.x, 100.f - 20.f, 1e-4f);
    EXPECT_NEAR(lower.y, 50.f + 10.f, 1e-4f);
}

TEST(BoneChain, WorldToLocalInvertsLocalToWorld) {
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.findBone("lower")->rotation = 33.f;
    // Unequal scales make this a real matrix inverse; undoing the rotation and offset alone would
    // not bring the point back.
    skeleton.findBone("lower")->scaleY = 0.5f;
    skeleton.updateWorldTransform();
    const Bone& lower = *skeleton.findBone("lower");
    engine::Vec2 world = lower.localToWorld({3.f, -2.f});
    engine::Vec2 back = lower.worldToLocal(world);
    EXPECT_NEAR(back.x, 3.f, 1e-4f);
    EXPECT_NEAR(back.y, -2.f, 1e-4f);
    skeleton.findBone("lower")->scaleX = 0.f;
    skeleton.updateWorldTransform();
    // A zero x scale flattens the matrix, so no inverse exists. The result is then the origin, not
    // a division by zero.
    EXPECT_EQ(skeleton.findBone("lower")->worldToLocal({5.f, 5.f}), engine::Vec2(0.f, 0.f));
}

// A parent turned 90 degrees and scaled by 2 on x; the child sits at (1, 0) with no rotation of
// its own, so only its x axis shows what it inherits.
TEST(BoneInherit, EachModeTakesItsShareOfTheParent) {
    struct Case {
        Inherit inherit;
        float axisX, axisY;  // the child's world x axis
    };
    // Normal takes the child's axis (1, 0), scales it to (2, 0) and turns it to (0, 2). NoRotation
    // keeps only the doubling, NoScale only the turn, and OnlyTranslation neither.
    const Case cases[] = {
        {Inherit::Normal, 0.f, 2.f},
        {Inherit::OnlyTranslation, 1.f, 0.f},
        {Inherit::NoRotation, 2.f, 0.f},
        {Inherit::NoScale, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        auto data = std::make_shared<SkeletonData>();
        data->bones.resize(2);
        data->bones[0].name = "parent";
        data->bones[0].rotation = 90.f;
        data->bones[0].scaleX = 2.f;
        data->bones[1].name = "child";
        // No loader fills in the links here, so index and parent are set by hand. The parent must
        // stand before its child in the list.
        data->bones[1].index = 1;
        data->bones[1].parent = 0;
        data->bones[1].x = 1.f;
        data->bones[1].inherit = c.inherit;
        Skeleton skeleton(data);
        skeleton.updateWorldTransform();
        const Bone& child = skeleton.bones()[1];
        EXPECT_NEAR(child.world().a, c.axisX, 1e-5f) << int(c.inherit);
        EXPECT_NEAR(child.world().b, c.axisY, 1e-5f) << int(c.inherit);
        // Every mode still follows the parent's position: (1, 0) in the parent's space is (0, 2).
        EXPECT_NEAR(child.worldPosition().x, 0.f, 1e-5f);
        EXPECT_NEAR(child.worldPosition().y, 2.f, 1e-5f);
    }
}

TEST(BoneShear, ShearTurnsOneAxisOnly) {
    auto data = std::make_shared<SkeletonData>();
    data->bones.resize(1);
    data->bones[0].name = "root";
    data->bones[0].shearY = -45.f;
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const auto& m = skeleton.bones()[0].world();
    EXPECT_NEAR(m.a, 1.f, 1e-6f);
    EXPECT_NEAR(m.b, 0.f, 1e-6f);
    // The y axis normally points at 90 degrees; a shear of -45 moves it to 45 and keeps its length
    // of 1, so both parts are about 0.707. The x axis stays at (1, 0).
    EXPECT_NEAR(m.c, std::cos(45.f * 3.14159265f / 180.f), 1e-5f);
    EXPECT_NEAR(m.d, std::sin(45.f * 3.14159265f / 180.f), 1e-5f);
}

}  // namespace
}  // namespace skeleton
