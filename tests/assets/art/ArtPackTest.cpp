// The whole art pack: two runs write the same bytes (no time stamps, no stray state), a
// rerun leaves unchanged files alone, every name recorded was written, every animated
// character loads in our runtime with what the pages drive, and the layout the data
// files use places every piece and bone inside its picture's space.
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonJson.h"
#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/DinoPictures.h"
#include "tools/assetgen/art/DinoSkeleton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace assetgen {
namespace {

// One generated pack shared by the tests of this file: writing it takes seconds.
class ArtPackRun : public ::testing::Test {
protected:
    // Runs once before the first test of the suite and just stores the outcome; SetUp turns a
    // failed run into a failure of each test, with the writer's message.
    static void SetUpTestSuite() {
        dir_ = new assettest::ScratchDir;
        written_ = new std::vector<std::string>;
        ok_ = writeArt(dir_->path(), *written_, error_);
    }
    // Deleting the ScratchDir also removes the generated folder from disk, so nothing may use the
    // pack after this point.
    static void TearDownTestSuite() {
        delete dir_;
        delete written_;
    }
    // A fatal failure here keeps the test body from running, so the bodies can rely on a pack that
    // was written successfully.
    void SetUp() override { ASSERT_TRUE(ok_) << error_; }

    // Static because GoogleTest builds a new fixture object for each test. Held by pointer so that
    // the folder is removed at suite teardown and not at program exit.
    static assettest::ScratchDir* dir_;
    static std::vector<std::string>* written_;
    static bool ok_;
    static std::string error_;
};
assettest::ScratchDir* ArtPackRun::dir_ = nullptr;
std::vector<std::string>* ArtPackRun::written_ = nullptr;
bool ArtPackRun::ok_ = false;
std::string ArtPackRun::error_;

TEST_F(ArtPackRun, ASecondRunWritesTheSameBytesAndARerunTouchesNothing) {
    const std::vector<std::string>& a = *written_;
    // The rerun below goes into this folder as well, which leaves the shared pack untouched for
    // the other tests.
    assettest::ScratchDir second;
    std::vector<std::string> b;
    std::string error;
    ASSERT_TRUE(writeArt(second.path(), b, error)) << error;
    // Compares order as well as content, so both runs must record the same names in the same
    // sequence.
    ASSERT_EQ(a, b);
    EXPECT_GT(a.size(), 400u);
    // A set drops duplicates, so its size falls below the list's as soon as one name was recorded
    // twice.
    EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), a.size()) << "a file name is written twice";
    std::map<std::string, std::filesystem::file_time_type> stamps;
    for (const std::string& name : a) {
        ASSERT_TRUE(std::filesystem::exists(dir_->path() / name)) << name;
        ASSERT_EQ(assettest::readBytes(dir_->path() / name), assettest::readBytes(second.path() / name)) << name;
        // Taken before the rerun, since these times are what shows whether a file was written
        // again.
        stamps[name] = std::filesystem::last_write_time(second.path() / name);
    }
    std::vector<std::string> again;
    ASSERT_TRUE(writeArt(second.path(), again, error)) << error;
    // A name that appears only in the rerun has no stored stamp; the map then supplies a default
    // time, which does not match the file's.
    for (const std::string& name : again)
        EXPECT_EQ(stamps[name], std::filesystem::last_write_time(second.path() / name)) << name;
}

// The runtime's view of one generated character.
struct LoadedCharacter {
    // Declared before data so that it is destroyed after it: the skeleton is parsed against this
    // atlas through a raw pointer. Moving the struct moves just the owning pointers, so the atlas
    // keeps its address.
    std::unique_ptr<skeleton::Atlas> atlas;
    std::unique_ptr<skeleton::SkeletonData> data;
};

// Reads the atlas first because both parsers need it, then the skeleton from .skel or .json as
// binary says. A failed parse leaves a null member instead of reporting an error, so callers must
// test both atlas and data before using them.
LoadedCharacter loadCharacter(const std::filesystem::path& dir, const std::string& base, bool binary) {
    LoadedCharacter c;
    const std::string atlasText = assettest::readText(dir / (base + ".atlas"));
    c.atlas = skeleton::Atlas::parse(atlasText, base + ".atlas");
    if (!c.atlas) return c;
    if (binary) {
        const std::vector<unsigned char> bytes = assettest::readBytes(dir / (base + ".skel"));
        c.data = skeleton::SkeletonBinary::parse(bytes.data(), bytes.size(), base + ".skel", c.atlas.get());
    } else {
        c.data =
            skeleton::SkeletonJson::parse(assettest::readText(dir / (base + ".json")), base + ".json", c.atlas.get());
    }
    return c;
}

TEST_F(ArtPackRun, EveryFeedingSkeletonLoadsWithTheBonesSlotsAndAnimationsTheGameUses) {
    for (int key = 1; key <= 18; ++key) {
        const std::string base = std::to_string(key) + "_skeleton";
        SCOPED_TRACE(base);
        const LoadedCharacter c = loadCharacter(dir_->path(), base, false);
        ASSERT_TRUE(c.atlas && c.data);
        // The atlas text parses without its images, so the picture files it names are looked up
        // separately.
        for (const auto& page : c.atlas->pages())
            EXPECT_TRUE(std::filesystem::exists(dir_->path() / page.file)) << page.file;
        // Bones and slots are looked up as indexes, where a negative result means not found;
        // animations come back as pointers.
        for (const char* bone : {"root", "head", "mouth", "eye", "pupil"}) EXPECT_GE(c.data->findBone(bone), 0) << bone;
        for (const char* slot : {"head", "pupil", "mouth", "eyelid"}) EXPECT_GE(c.data->findSlot(slot), 0) << slot;
        // The names come from the generator's own list, so an animation added there is checked
        // here without a change to this test.
        for (const std::string& name : DinoSkeleton::animationNames())
            EXPECT_NE(c.data->findAnimation(name), nullptr) << name;
        // The crumbs fly on the chewing animation's event.
        const nlohmann::json doc = nlohmann::json::parse(assettest::readText(dir_->path() / (base + ".json")));
        // Has to be fatal: operator[] on a const json object requires the key to exist, and the
        // next line indexes "events".
        ASSERT_TRUE(doc["animations"]["eat_masticazione"].contains("events"));
        EXPECT_EQ(doc["animations"]["eat_masticazione"]["events"][0]["name"], "closing_mouth");
    }
}

TEST_F(ArtPackRun, ProfessorAndLogoLoadWithTheirAnimations) {
    // The professor is read from the binary .skel and the logo from .json, so this test takes both
    // branches of loadCharacter.
    const LoadedCharacter prof = loadCharacter(dir_->path(), "main_prof_anim", true);
    ASSERT_TRUE(prof.atlas && prof.data);
    EXPECT_NE(prof.data->findAnimation("idle"), nullptr);
    EXPECT_NE(prof.data->findAnimation("anim_pollice"), nullptr);
    const LoadedCharacter logo = loadCharacter(dir_->path(), "LogoSkeleton", false);
    ASSERT_TRUE(logo.atlas && logo.data);
    EXPECT_NE(logo.data->findAnimation("animation"), nullptr);
}

TEST(ArtPack, UnwritableFolderIsReported) {
    assettest::ScratchDir dir;
    // A plain file stands where a parent folder would be needed, so creating "pack" below it fails
    // whatever permissions the test runs with.
    assettest::writeText(dir.path() / "file", "x");
    std::vector<std::string> written;
    std::string error;
    EXPECT_FALSE(writeArt(dir.path() / "file" / "pack", written, error));
    EXPECT_NE(error.find("pack"), std::string::npos) << error;
}

// Works on the computed layouts alone and writes no pack, so it does not use the shared fixture.
TEST(ArtPack, LayoutPlacesPiecesAndBonesInsideTheirPictures) {
    std::vector<DinoLayout> layouts;
    std::string error;
    ASSERT_TRUE(dinoLayouts(layouts, error)) << error;
    ASSERT_EQ(layouts.size(), 18u);
    size_t twoPart = 0, owned = 0, fixed = 0;
    for (const DinoLayout& l : layouts) {
        SCOPED_TRACE(l.key);
        EXPECT_EQ(l.picture.file, std::to_string(l.key) + ".png");
        ASSERT_GE(l.puzzlePieces.size(), 4u);
        // The extremes start inverted, minimum at the picture's size and maximum at 0, so the
        // first piece replaces them.
        int minX = l.picture.width, minY = l.picture.height, maxX = 0, maxY = 0;
        for (size_t i = 0; i < l.puzzlePieces.size(); ++i) {
            const PlacedPicture& p = l.puzzlePieces[i];
            // File numbers start at 1 while the list starts at 0: the piece at index 0 of dinosaur
            // 7 is 7_1.png.
            EXPECT_EQ(p.file, std::to_string(l.key) + "_" + std::to_string(i + 1) + ".png");
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + p.width, l.picture.width);
            EXPECT_LE(p.y + p.height, l.picture.height);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x + p.width);
            maxY = std::max(maxY, p.y + p.height);
        }
        // Together the pieces reach every edge of the figure (the picture keeps a small margin around it).
        EXPECT_LE(minX, 16);
        EXPECT_LE(minY, 16);
        EXPECT_GE(maxX, l.picture.width - 16);
        EXPECT_GE(maxY, l.picture.height - 16);
        ASSERT_GE(l.bones.size(), 3u);
        for (size_t n = 0; n < l.bones.size(); ++n) {
            const PlacedPicture& b = l.bones[n];
            EXPECT_EQ(b.file, "bone" + std::to_string(l.key) + "_" + std::to_string(n + 1) + ".png");
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            // Bones are placed in the full drawing space of kWidth by kHeight, whereas the puzzle
            // pieces above are measured within their own cropped picture.
            EXPECT_LE(b.x + b.width, DinoPictures::kWidth);
            EXPECT_LE(b.y + b.height, DinoPictures::kHeight);
            EXPECT_GT(b.width, 8);
            EXPECT_GT(b.height, 8);
        }
        const PlacedPicture& f = l.skeletonFrame;
        EXPECT_EQ(f.file, "skeleton" + std::to_string(l.key) + ".png");
        EXPECT_GT(f.width, 100);
        EXPECT_LE(f.x + f.width, DinoPictures::kWidth);
        // The frame's picture spans every piece, so fitting it to the screen fits the skeleton.
        ASSERT_EQ(l.boneBacks.size(), l.bones.size());
        // boneBacks and boneOwners run parallel to bones. The sizes are checked fatally because
        // the loop below indexes boneBacks by bone number.
        ASSERT_EQ(l.boneOwners.size(), l.bones.size());
        // Collects everything that must lie within the frame: the bones, the fixed pieces and,
        // added in the loop, the back parts.
        std::vector<PlacedPicture> pieces = l.bones;
        pieces.insert(pieces.end(), l.fixedPieces.begin(), l.fixedPieces.end());
        for (size_t n = 0; n < l.bones.size(); ++n) {
            const PlacedPicture& back = l.boneBacks[n];
            // An empty file name marks a bone drawn as a single picture, which has no back part to
            // check.
            if (back.file.empty()) continue;
            EXPECT_EQ(back.file, "bone" + std::to_string(l.key) + "_" + std::to_string(n + 1) + "_back.png");
            EXPECT_EQ(back.x, l.bones[n].x) << "both parts share their top-left corner";
            EXPECT_EQ(back.y, l.bones[n].y);
            pieces.push_back(back);
        }
        for (const PlacedPicture& p : pieces) {
            EXPECT_TRUE(p.x >= f.x && p.y >= f.y && p.x + p.width <= f.x + f.width && p.y + p.height <= f.y + f.height)
                << p.file << " lies outside the frame's picture";
        }
        // Owner 0 means none and the others count fixed pieces from 1, so with two fixed pieces
        // the values 0, 1 and 2 are valid.
        for (int owner : l.boneOwners) EXPECT_TRUE(owner >= 0 && owner <= static_cast<int>(l.fixedPieces.size()));
        twoPart += std::count_if(l.boneBacks.begin(), l.boneBacks.end(), [](auto& b) { return !b.file.empty(); });
        owned += std::count_if(l.boneOwners.begin(), l.boneOwners.end(), [](int o) { return o > 0; });
        fixed += l.fixedPieces.size();
    }
    // The pack exercises every path of the bones page.
    EXPECT_GE(twoPart, 1u);
    EXPECT_GE(owned, 1u);
    EXPECT_GE(fixed, 1u);
}

}  // namespace
}  // namespace assetgen
