/*
 * Exercises the manifest reader: text whose lines hold a name pattern, a kind and a feature,
 * separated by tabs, goes through parse or load, and the result is asked which names it lists or
 * which a folder lacks. Patterns are also expanded directly. Expansion takes a folder because an
 * open count such as {1+} is settled by the files found there, so those tests work in a scratch
 * directory, while lists needs none. Failures come back as false plus a message in the caller's
 * string, which the error cases search for a fragment.
 */
#include "tools/assetgen/data/Manifest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "assets/AssetTestSupport.h"

namespace assetgen {
namespace {

using assettest::ScratchDir;

// The name becomes the suffix of the generated test name, so it must be unique and made of letters
// and digits; fault is a fragment of the message, not the whole of it.
struct BadManifest {
    const char* name;
    std::string text;
    std::string fault;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadManifest. PrintToString escapes tabs and newlines, which are the very thing that differs
// between cases.
void PrintTo(const BadManifest& c, std::ostream* out) {
    *out << c.name << ": " << ::testing::PrintToString(c.text);
}

class ManifestErrors : public ::testing::TestWithParam<BadManifest> {};

TEST_P(ManifestErrors, NamesTheLineAndFault) {
    Manifest manifest;
    std::string error;
    // The label "m" stands in for a file name and leads the expected messages.
    EXPECT_FALSE(manifest.parse(GetParam().text, "m", error));
    EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Comment lines count towards the line number: in unknownKind the entry follows "# x", so the
// fault is at m:2. A manifest with no entries has no line to blame, hence the bare "m:".
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestErrors,
    ::testing::Values(BadManifest{"empty", "", "m: no entries"},
                      BadManifest{"onlyComments", "# a\n\n# b\n", "m: no entries"},
                      BadManifest{"noTabs", "a.png pack dig page\n", "m:1: expected name, kind and feature"},
                      BadManifest{"unknownKind", "# x\na.png\tpicture\tdig page\n", "m:2: unknown kind 'picture'"},
                      BadManifest{"openBrace", "a{key.png\tpack\tdig\n", "m:1: bad name pattern"},
                      BadManifest{"unknownPlaceholder", "a{colour}.png\tpack\tdig\n", "m:1: bad name pattern"},
                      BadManifest{"badRange", "a{1-x}.png\tpack\tdig\n", "m:1: bad name pattern"},
                      BadManifest{"emptyFeature", "a.png\tpack\t\n", "m:1: bad name pattern or empty feature"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Manifest, ExpandsEveryPlaceholder) {
    ScratchDir dir;
    EXPECT_EQ(Manifest::expand("dig{1-3}.mp3", dir.path()),
              (std::vector<std::string>{"dig1.mp3", "dig2.mp3", "dig3.mp3"}));
    EXPECT_EQ(Manifest::expand("splash{aspect}.jpg", dir.path()),
              (std::vector<std::string>{"splash_4_3.jpg", "splash_16_10.jpg", "splash_16_9.jpg", "splash_18_9.jpg"}));
    const auto texts = Manifest::expand("Localized_{lang}", dir.path());
    EXPECT_EQ(texts.size(), 10u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Localized_ko"), texts.end());
    const auto thumbs = Manifest::expand("thumb{key}.png", dir.path());
    // Asserted rather than expected, since front and back on an empty vector are undefined.
    ASSERT_EQ(thumbs.size(), 18u);
    EXPECT_EQ(thumbs.front(), "thumb1.png");
    // Keys come in numeric order; sorted as text, thumb9 would be last.
    EXPECT_EQ(thumbs.back(), "thumb18.png");
}

TEST(Manifest, OpenCountStopsAtTheFirstGapAndDemandsOne) {
    ScratchDir dir;
    // With bone1_3 absent the count ends at 2, although bone1_4 exists.
    for (const char* name : {"bone1_1.png", "bone1_2.png", "bone1_4.png", "bone2_1.png"})
        assettest::writeText(dir.path() / name, "x");
    EXPECT_EQ(Manifest::expand("bone1_{1+}.png", dir.path()), (std::vector<std::string>{"bone1_1.png", "bone1_2.png"}));
    // Nothing at all for dinosaur 3: its first name is still expected, so it shows up as missing.
    EXPECT_EQ(Manifest::expand("bone3_{1+}.png", dir.path()), (std::vector<std::string>{"bone3_1.png"}));
}

TEST(Manifest, ReportsWhatThePackLacksButNotFontsOrWritableFiles) {
    ScratchDir dir;
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.parse("a.png\tpack\tx\nb{1-2}.png\tpack\tx\nLuckiestGuy.ttf\tfont\tx\nsave.xml\twritable\tx\n",
                               "m", error))
        << error;
    assettest::writeText(dir.path() / "a.png", "x");
    assettest::writeText(dir.path() / "b2.png", "x");
    // The font and the writable file are absent from the folder too, yet b1.png is the one name
    // reported.
    EXPECT_EQ(manifest.missingFrom(dir.path()), (std::vector<std::string>{"b1.png"}));
}

TEST(Manifest, ListsNamesThroughTheirPatterns) {
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.parse(
        "{key}_{1+}.png\tpack\tpuzzle\n{key}-ipad-normal.xml\tpack\tpuzzle\nLuckiestGuy.ttf\tfont\tlabels\n", "m",
        error));
    // No folder is given, so {1+} accepts 12 without such a file existing.
    EXPECT_TRUE(manifest.lists("7_12.png"));
    EXPECT_TRUE(manifest.lists("18-ipad-normal.xml"));
    // Each near miss breaks one rule: 0 lies below the open count's start, "dc" is not a number,
    // and 19 is past the last key, 18.
    EXPECT_FALSE(manifest.lists("7_0.png"));
    EXPECT_FALSE(manifest.lists("7_dc.png"));
    EXPECT_FALSE(manifest.lists("19-ipad-normal.xml"));
    EXPECT_FALSE(manifest.lists("LuckiestGuy.ttf"));  // a font is resolved, not shipped
}

TEST(Manifest, RepositoryManifestLoadsAndNamesTheGamesDataFiles) {
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load(Manifest::inRepository(), error)) << error;
    for (const char* name :
         {"ArchMap.xml", "Cunette4_3.xml", "imageData.xml", "DinoData.xml", "AudioData.xml", "7-ipad-normal.xml",
          "Localized_it", "shineBright.plist", "cunetta_up_3.mp3", "bone5_2.png", "splash_18_9.jpg"})
        EXPECT_TRUE(manifest.lists(name)) << name;
}

TEST(Manifest, MissingFileIsAnError) {
    Manifest manifest;
    std::string error;
    EXPECT_FALSE(manifest.load("/nonexistent/manifest", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace assetgen
