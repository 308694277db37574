/*
 * Covers how a skeleton picks attachments from its skins and how the setup pose is restored. A
 * lookup tries the current skin and then the default one, so a slot keeps the default attachment
 * where the worn skin has none of its own. The region widths differ between skins and tell which
 * skin an attachment came from.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using test::loadFixture;

// Returns -1 for an empty slot. The cast is unchecked, so the slot must hold a region attachment
// or nothing.
float widthOf(const Slot& slot) {
    const auto* region = static_cast<const RegionAttachment*>(slot.attachment());
    return region ? region->width : -1.f;
}

TEST(Skins, SwitchingReplacesAttachmentsOfTheSameName) {
    auto data = loadFixture("skins.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot& head = *skeleton.findSlot("head");
    Slot& eye = *skeleton.findSlot("eye");
    EXPECT_EQ(widthOf(head), 10.f);  // default skin

    ASSERT_TRUE(skeleton.setSkin("spotted"));
    EXPECT_EQ(widthOf(head), 20.f);
    EXPECT_EQ(widthOf(eye), 2.f);  // spotted has no eye: the default skin's stays

    ASSERT_TRUE(skeleton.setSkin("striped"));
    EXPECT_EQ(widthOf(head), 30.f);

    // Without a skin the default attachments come back, also where striped had replaced them.
    skeleton.setSkin(nullptr);
    EXPECT_EQ(widthOf(head), 10.f);
    // An unknown name returns false and leaves the attachments as they were.
    EXPECT_FALSE(skeleton.setSkin("plaid"));
    EXPECT_EQ(widthOf(head), 10.f);
}

TEST(Skins, LookupGoesThroughTheCurrentSkinThenTheDefault) {
    auto data = loadFixture("skins.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_FALSE(skeleton.setAttachment("hat", "cap"));  // only in "spotted"
    EXPECT_EQ(skeleton.findSlot("hat")->attachment(), nullptr);
    skeleton.setSkin("spotted");
    EXPECT_TRUE(skeleton.setAttachment("hat", "cap"));
    EXPECT_EQ(widthOf(*skeleton.findSlot("hat")), 6.f);
    EXPECT_TRUE(skeleton.setAttachment("eye", "shut"));  // from the default skin
    // An empty name clears the slot and counts as success.
    EXPECT_TRUE(skeleton.setAttachment("eye", ""));
    EXPECT_EQ(skeleton.findSlot("eye")->attachment(), nullptr);
    EXPECT_FALSE(skeleton.setAttachment("tail", "cap"));
    EXPECT_EQ(skeleton.getAttachment("head", "head"), skeleton.findSlot("head")->attachment());
}

TEST(Skins, SetupPoseRestoresColoursAttachmentsAndDrawOrder) {
    auto data = loadFixture("skins.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot& eye = *skeleton.findSlot("eye");
    eye.color = {0.f, 0.f, 0.f, 0.f};
    skeleton.setAttachment("eye", "shut");
    skeleton.drawOrder() = {2, 1, 0};
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(eye.attachment()->name(), "open");
    EXPECT_EQ(eye.color, (engine::Color4F{1.f, 0.f, 0.f, 128.f / 255.f}));
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace skeleton
