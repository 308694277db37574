#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixtures.h"
#include "skeleton/Curve.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using test::loadFixture;

TEST(Curve, ShapesTheFractionBetweenKeys) {
    Curve linear;
    Curve stepped{CurveType::Stepped};
    // With x controls at thirds, x(s) = s and y is the plain cubic in the y controls.
    Curve easeOut{CurveType::Bezier, 1.f / 3.f, 1.f, 2.f / 3.f, 1.f};
    Curve symmetric{CurveType::Bezier, 1.f / 3.f, 0.f, 2.f / 3.f, 1.f};
    Curve sharp{CurveType::Bezier, 1.f, 0.f, 0.f, 1.f};
    const struct { const Curve* curve; float t, expected; } cases[] = {
        {&linear, 0.25f, 0.25f}, {&stepped, 0.f, 0.f}, {&stepped, 0.999f, 0.f}, {&stepped, 1.f, 1.f},
        {&easeOut, 0.5f, 0.875f}, {&easeOut, 0.f, 0.f}, {&easeOut, 1.f, 1.f}, {&symmetric, 0.5f, 0.5f},
        {&symmetric, 0.25f, 0.15625f}, {&sharp, 0.5f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->apply(c.t), c.expected, 1e-4f) << c.t;
}

struct PoseCase {
    const char* animation;
    float time;
    const char* bone;
    float x, y;  // expected world position
};

// Worked by hand from chain.json (see BoneChain for the setup pose).
TEST(AnimationApply, BoneChainPosesAtChosenTimes) {
    const PoseCase cases[] = {
        // Upper turns from 90 to 180 over 1 s; lower's translation is stepped, so it holds 0 until t = 1.
        {"bend", 0.f, "lower", 10.f, 10.f},
        {"bend", 0.5f, "lower", 10.f - 7.0710678f, 7.0710678f},
        {"bend", 0.99f, "lower", 10.f - 9.9987663f, 0.1570732f},
        {"bend", 1.f, "lower", -4.f, 0.f},
        {"bend", 5.f, "lower", -4.f, 0.f},  // held after the last key
        // Upper's x scale goes 1 -> 3 over 2 s; lower turns 0 -> -90. At 1 s: scale 2, lower -45.
        {"stretch", 1.f, "lower", 10.f, 20.f},
        {"stretch", 1.f, "tip", 10.f + 5.f * 0.70710678f, 20.f + 5.f * 1.41421356f},
        // The eased curve reaches 87.5% of 80 degrees at half time: upper at 160 degrees.
        {"eased", 0.5f, "lower", 10.f + 10.f * std::cos(160.f * 3.14159265f / 180.f),
         10.f * std::sin(160.f * 3.14159265f / 180.f)},
    };
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    for (const PoseCase& c : cases) {
        Skeleton skeleton(data);
        data->findAnimation(c.animation)->apply(skeleton, c.time, false);
        skeleton.updateWorldTransform();
        engine::Vec2 p = skeleton.findBone(c.bone)->worldPosition();
        EXPECT_NEAR(p.x, c.x, 2e-3f) << c.animation << " at " << c.time;
        EXPECT_NEAR(p.y, c.y, 2e-3f) << c.animation << " at " << c.time;
    }
}

TEST(AnimationApply, LoopingWrapsTimeByTheDuration) {
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    const Animation* bend = data->findAnimation("bend");
    EXPECT_FLOAT_EQ(bend->duration(), 1.f);
    EXPECT_FLOAT_EQ(bend->localTime(3.25f, true), 0.25f);
    EXPECT_FLOAT_EQ(bend->localTime(3.25f, false), 1.f);
    Skeleton skeleton(data);
    bend->apply(skeleton, 7.5f, true);
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 135.f, 1e-3f);
}

TEST(AnimationApply, SlotTimelinesSwitchAttachmentsColoursAndDrawOrder) {
    auto data = loadFixture("skins.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const Animation* wink = data->findAnimation("wink");
    Slot& eye = *skeleton.findSlot("eye");
    EXPECT_FLOAT_EQ(eye.color.a, 128.f / 255.f);

    wink->apply(skeleton, 0.25f, false);
    EXPECT_EQ(eye.attachment()->name(), "open");
    EXPECT_NEAR(eye.color.r, 0.75f, 1e-5f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));  // before the first draw order key

    wink->apply(skeleton, 0.5f, false);
    EXPECT_EQ(eye.attachment()->name(), "shut");
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{2, 0, 1}));

    wink->apply(skeleton, 0.9f, false);
    EXPECT_EQ(eye.attachment(), nullptr);

    wink->apply(skeleton, 1.f, false);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));  // an empty key restores the setup order
    EXPECT_NEAR(eye.color.a, 0.f, 1e-6f);
}

}  // namespace
}  // namespace skeleton
