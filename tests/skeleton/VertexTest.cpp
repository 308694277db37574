/*
 * Checks world vertices, bounds and atlas mapping against numbers worked out by hand. The vertex
 * tests load a fixture, build a Skeleton, in some cases change a bone or apply an animation, and
 * compare the x, y pairs that computeWorldVertices writes. That call returns the number of
 * vertices, so the output holds twice as many floats. After a bone is changed,
 * updateWorldTransform has to run before the vertices are read again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixtures.h"
#include "skeleton/Atlas.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/PointAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using test::loadFixture;

// The ASSERT leaves only this helper, not the calling test, and keeps the loop from reading past a
// shorter result.
void expectVertices(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

// mesh.json: "a" at (10, 0); "b" at (0, 10) turned 90 degrees.
TEST(WorldVertices, WeightedMeshSumsItsInfluences) {
    auto data = loadFixture("mesh.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    std::vector<float> out;
    EXPECT_EQ(skeleton.computeWorldVertices(*skeleton.findSlot("body"), out), 3);
    // v0: (0, 0) on a; v1: half of (2, 0) on a = (12, 0) and half of (2, 0) on b = (0, 12);
    // v2: (0, 4) on b = (-4, 10).
    expectVertices(out, {10.f, 0.f, 6.f, 6.f, -4.f, 10.f}, "setup");

    skeleton.findBone("b")->rotation = 180.f;
    skeleton.updateWorldTransform();
    // v1 is now half of (12, 0) plus half of (-2, 10), which gives (5, 5); v0 hangs on a alone and
    // stays.
    skeleton.computeWorldVertices(*skeleton.findSlot("body"), out);
    // On b turned 180: (2, 0) -> (-2, 10); (0, 4) -> (0, 6).
    expectVertices(out, {10.f, 0.f, 5.f, 5.f, 0.f, 6.f}, "b turned");
}

TEST(WorldVertices, UnweightedMeshFollowsItsBoneAndDeforms) {
    auto data = loadFixture("mesh.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    std::vector<float> out;
    Slot& flap = *skeleton.findSlot("flap");
    EXPECT_EQ(skeleton.computeWorldVertices(flap, out), 4);
    expectVertices(out, {10.f, 0.f, 14.f, 0.f, 10.f, 4.f, 14.f, 4.f}, "setup");
    const auto* mesh = static_cast<const MeshAttachment*>(flap.attachment());
    // 4 vertices times 2 floats.
    EXPECT_EQ(mesh->hullLength, 8);

    // wobble moves vertex 1 by (2, 0) and vertex 2 by (0, 2) over 1 s.
    data->findAnimation("wobble")->apply(skeleton, 0.5f, false);
    // Half of the movement is done at 0.5 s: vertex 1 goes from x 14 to 15 and vertex 2 from y 4
    // to 5.
    skeleton.computeWorldVertices(flap, out);
    expectVertices(out, {10.f, 0.f, 15.f, 0.f, 10.f, 5.f, 14.f, 4.f}, "half deformed");

    // Another attachment drops the deform.
    flap.setAttachment(nullptr);
    // The offsets belong to the vertices of one attachment and would not fit another.
    EXPECT_TRUE(flap.deform.empty());
}

TEST(WorldVertices, WeightedDeformMovesInfluences) {
    auto data = loadFixture("mesh.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    data->findAnimation("sway")->apply(skeleton, 0.f, false);
    std::vector<float> out;
    skeleton.computeWorldVertices(*skeleton.findSlot("body"), out);
    // Only v0 moves, by 2 in y; it hangs on a, which is not turned, so the offset carries over
    // directly.
    expectVertices(out, {10.f, 2.f, 6.f, 6.f, -4.f, 10.f}, "swayed");
}

TEST(WorldVertices, RegionCornersAndBoundingBoxOutline) {
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    std::vector<float> out;
    // A 4 x 2 box centred 1 along "upper", which sits at (10, 0) turned 90 degrees.
    EXPECT_EQ(skeleton.computeWorldVertices(*skeleton.findSlot("upperSlot"), out), 4);
    // Corners run from bottom-left round to top-left. The first is (-1, -1) in bone space, which a
    // quarter turn makes (1, -1), and adding (10, 0) gives (11, -1).
    expectVertices(out, {11.f, -1.f, 11.f, 3.f, 9.f, 3.f, 9.f, -1.f}, "region");

    auto mesh = loadFixture("mesh.json");
    ASSERT_TRUE(mesh);
    Skeleton other(mesh);
    other.x = 100.f;
    other.updateWorldTransform();
    EXPECT_EQ(other.computeWorldVertices(*other.findSlot("hit"), out), 4);
    expectVertices(out, {95.f, -5.f, 105.f, -5.f, 105.f, 5.f, 95.f, 5.f}, "bounding box");
    // mouth holds a point attachment, which has no vertices.
    EXPECT_EQ(other.computeWorldVertices(*other.findSlot("mouth"), out), 0);
}

TEST(WorldVertices, PointInBoneSpace) {
    auto data = loadFixture("mesh.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const Slot& mouth = *skeleton.findSlot("mouth");
    const auto* point = static_cast<const PointAttachment*>(mouth.attachment());
    engine::Vec2 p = point->worldPosition(mouth.bone());
    EXPECT_NEAR(p.x, 0.f, 1e-5f);
    EXPECT_NEAR(p.y, 13.f, 1e-5f);
    // The remainder drops full turns, so -180 passes as well as 180.
    EXPECT_NEAR(std::remainder(point->worldRotation(mouth.bone()) - 180.f, 360.f), 0.f, 1e-3f);
}

TEST(Bounds, CoverRegionsAndMeshesOnly) {
    auto data = loadFixture("mesh.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    engine::Rect bounds = skeleton.getBounds();
    // The weighted patch spans x -4..10, y 0..10; the flap x 10..14, y 0..4; the bounding box is left out.
    EXPECT_NEAR(bounds.getMinX(), -4.f, 1e-4f);
    EXPECT_NEAR(bounds.getMaxX(), 14.f, 1e-4f);
    EXPECT_NEAR(bounds.getMinY(), 0.f, 1e-4f);
    EXPECT_NEAR(bounds.getMaxY(), 10.f, 1e-4f);
    for (Slot& slot : skeleton.slots()) slot.setAttachment(nullptr);
    skeleton.x = 7.f;
    bounds = skeleton.getBounds();
    // With nothing to cover, the box is empty and sits at the skeleton's own position.
    EXPECT_EQ(bounds.origin, engine::Vec2(7.f, 0.f));
    EXPECT_EQ(bounds.size.width, 0.f);
}

TEST(RegionWithAtlas, TrimmedPictureKeepsItsPlaceAndRotatedUVsTurn) {
    auto atlas = Atlas::parse(test::readFixture("dino.atlas"), "fixtures/dino.atlas");
    ASSERT_TRUE(atlas);
    auto data = std::make_unique<SkeletonData>();
    RegionAttachment head("head");
    head.path = "head";
    head.width = 72.f;
    head.height = 40.f;
    head.setRegion(atlas->findRegion("head"));
    // 72 x 40 original, 64 x 32 packed, 4 from the left and 2 from the bottom.
    const float* o = head.offsets();
    // The untrimmed picture is centred, so its left edge is at -36, and the packed part starts at
    // -32 and ends at 32.
    EXPECT_NEAR(o[0], -36.f + 4.f, 1e-4f);
    EXPECT_NEAR(o[1], -20.f + 2.f, 1e-4f);
    EXPECT_NEAR(o[4], -36.f + 4.f + 64.f, 1e-4f);
    EXPECT_NEAR(o[5], -20.f + 2.f + 32.f, 1e-4f);
    // Page 256 x 128, picture at (0, 0): bottom-left corner is (u, v2).
    EXPECT_NEAR(head.uvs()[0], 0.f, 1e-6f);
    // A height of 32 pixels over 128 gives 0.25; v grows downwards, so the top edge has v 0.
    EXPECT_NEAR(head.uvs()[1], 0.25f, 1e-6f);
    EXPECT_NEAR(head.uvs()[4], 0.25f, 1e-6f);
    EXPECT_NEAR(head.uvs()[5], 0.f, 1e-6f);

    RegionAttachment spotted("spotted");
    spotted.width = 32.f;
    spotted.height = 16.f;
    spotted.setRegion(atlas->findRegion("head_spotted"));
    // Turned a quarter clockwise into 16 x 32 page pixels at (64, 0): the picture's bottom-left
    // is the page rectangle's top-left.
    const float* uv = spotted.uvs();
    EXPECT_NEAR(uv[0], 64.f / 256.f, 1e-6f);
    EXPECT_NEAR(uv[1], 0.f, 1e-6f);
    // The picture's top-right lands on the page rectangle's bottom-right: 64 + 16 = 80 across and
    // 32 down.
    EXPECT_NEAR(uv[4], 80.f / 256.f, 1e-6f);
    EXPECT_NEAR(uv[5], 32.f / 128.f, 1e-6f);
}

}  // namespace
}  // namespace skeleton
