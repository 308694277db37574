/*
 * Checks that SkeletonDataCache shares what it has loaded and does not keep what failed. The tests
 * write real files into the temporary folder, load them through a cache and compare the returned
 * pointers, so equal pointers mean a shared object. Skeletons are told apart by file and scale,
 * while the atlas is shared between them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SkeletonFixtures.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonDataCache.h"

namespace skeleton {
namespace {

class SkeletonDataCacheTest : public ::testing::Test {
protected:
    std::string folder = ::testing::TempDir();

    // The name is appended straight to the folder, so the folder has to end in a separator. The
    // stream closes when write returns, so the file is complete before a load.
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out << bytes;
        return folder + name;
    }
};

TEST_F(SkeletonDataCacheTest, LoadsEachFileOnceAndTellsTheFormsApart) {
    const std::string json = write("cache_chain.json", test::readFixture("chain.json"));
    auto data = SkeletonJson::parse(test::readFixture("chain.json"), "chain.json");
    ASSERT_TRUE(data);
    std::vector<uint8_t> bytes = SkeletonBinary::write(*data);
    const std::string binary = write("cache_chain.skel", std::string(bytes.begin(), bytes.end()));
    const std::string atlas = write("cache_chain.atlas", "page chain.png\nsize 8 8\nregion box\nbounds 0 0 4 2\n");

    int textures = 0;
    // Counting the calls shows whether the atlas page was loaded again for a later skeleton.
    SkeletonDataCache cache([&](const AtlasPage&) {
        ++textures;
        return std::make_shared<int>(1);
    });
    SkeletonDataCache::Entry a = cache.load(json, atlas);
    SkeletonDataCache::Entry b = cache.load(json, atlas);
    SkeletonDataCache::Entry c = cache.load(binary, atlas);
    SkeletonDataCache::Entry d = cache.load(json, atlas, 2.f);
    ASSERT_TRUE(a.data && c.data && d.data);
    EXPECT_EQ(a.data, b.data);
    EXPECT_NE(a.data, c.data);
    EXPECT_EQ(a.atlas, c.atlas);  // one atlas, one texture load, whatever the skeleton file or scale
    EXPECT_EQ(textures, 1);
    EXPECT_EQ(c.data->bones.size(), a.data->bones.size());
    EXPECT_EQ(d.data->bones[1].x, 2.f * a.data->bones[1].x);
    // The JSON at scale 1, the binary at scale 1 and the JSON at scale 2; the repeated load adds
    // nothing.
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(SkeletonDataCacheTest, FailuresAreReportedAndNotKept) {
    SkeletonDataCache cache;
    const std::string path = write("cache_broken.json", R"({"bones": [{"name": "root"}, {"name": "leg", "parent": "hip"}]})");
    {
        engine::Log::Capture log;
        // An empty atlas path means loading without an atlas.
        EXPECT_FALSE(cache.load(path, "").data);
        EXPECT_TRUE(log.contains("bones[1].parent: unknown bone \"hip\""));
        EXPECT_FALSE(cache.load(folder + "cache_nothing.json", "").data);
        EXPECT_TRUE(log.contains("cache_nothing.json: missing or empty"));
        // Both files are bad here, and the atlas still gets its own message.
        EXPECT_FALSE(cache.load(path, folder + "cache_nothing.atlas").data);
        EXPECT_TRUE(log.contains("cache_nothing.atlas: missing or empty"));
    }
    EXPECT_EQ(cache.size(), 0u);
    write("cache_broken.json", test::readFixture("chain.json"));  // fixed on disk: the next load sees it
    EXPECT_TRUE(cache.load(path, "").data);
}

}  // namespace
}  // namespace skeleton
