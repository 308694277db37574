// The whole art pack: two runs write the same bytes (no time stamps, no stray state), a
// rerun leaves unchanged files alone, every name recorded was written, and the layout
// the data files use places every piece and bone inside its picture's space.
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/DinoPictures.h"

#include <algorithm>
#include <set>

namespace assetgen {
namespace {

TEST(ArtPack, TwoRunsWriteTheSameBytesAndARerunTouchesNothing) {
  assettest::ScratchDir first, second;
  std::vector<std::string> a, b;
  std::string error;
  ASSERT_TRUE(writeArt(first.path(), a, error)) << error;
  ASSERT_TRUE(writeArt(second.path(), b, error)) << error;
  ASSERT_EQ(a, b);
  EXPECT_GT(a.size(), 400u);
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), a.size()) << "a picture name is written twice";
  std::map<std::string, std::filesystem::file_time_type> stamps;
  for (const std::string& name : a) {
    ASSERT_TRUE(std::filesystem::exists(first.path() / name)) << name;
    ASSERT_EQ(assettest::readBytes(first.path() / name), assettest::readBytes(second.path() / name)) << name;
    stamps[name] = std::filesystem::last_write_time(first.path() / name);
  }
  std::vector<std::string> again;
  ASSERT_TRUE(writeArt(first.path(), again, error)) << error;
  for (const std::string& name : again) EXPECT_EQ(stamps[name], std::filesystem::last_write_time(first.path() / name)) << name;
}

TEST(ArtPack, UnwritableFolderIsReported) {
  assettest::ScratchDir dir;
  assettest::writeText(dir.path() / "file", "x");
  std::vector<std::string> written;
  std::string error;
  EXPECT_FALSE(writeArt(dir.path() / "file" / "pack", written, error));
  EXPECT_NE(error.find("pack"), std::string::npos) << error;
}

TEST(ArtPack, LayoutPlacesPiecesAndBonesInsideTheirPictures) {
  std::vector<DinoLayout> layouts;
  std::string error;
  ASSERT_TRUE(dinoLayouts(layouts, error)) << error;
  ASSERT_EQ(layouts.size(), 18u);
  for (const DinoLayout& l : layouts) {
    SCOPED_TRACE(l.key);
    EXPECT_EQ(l.picture.file, std::to_string(l.key) + ".png");
    ASSERT_GE(l.puzzlePieces.size(), 4u);
    int minX = l.picture.width, minY = l.picture.height, maxX = 0, maxY = 0;
    for (size_t i = 0; i < l.puzzlePieces.size(); ++i) {
      const PlacedPicture& p = l.puzzlePieces[i];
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
      EXPECT_LE(b.x + b.width, DinoPictures::kWidth);
      EXPECT_LE(b.y + b.height, DinoPictures::kHeight);
      EXPECT_GT(b.width, 8);
      EXPECT_GT(b.height, 8);
    }
    const PlacedPicture& f = l.skeletonFrame;
    EXPECT_EQ(f.file, "skeleton" + std::to_string(l.key) + ".png");
    EXPECT_GT(f.width, 100);
    EXPECT_LE(f.x + f.width, DinoPictures::kWidth);
  }
}

}  // namespace
}  // namespace assetgen
