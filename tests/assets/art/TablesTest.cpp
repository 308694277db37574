// The two JSON tables the art reads (the dinosaur table and the shared layout table):
// missing, empty and malformed files are refused with the file named; good ones are read
// in the order the art needs.
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/art/DinoCatalog.h"
#include "tools/assetgen/art/SceneLayout.h"

namespace assetgen {
namespace {

// One faulty input, used for both tables; the label names the test and the text becomes the file's
// content.
struct BadTable {
    const char* label;
    const char* text;  // null: the file does not exist
};

// Prints the label alone, which also keeps the null text of the "missing" row out of the output.
void PrintTo(const BadTable& t, std::ostream* os) {
    *os << t.label;
}

class BadDinosaurTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadDinosaurTables, AreRefusedWithTheFileNamed) {
    assettest::ScratchDir dir;
    const auto file = dir.path() / "dinosaurs.json";
    // Null and "" are different cases: "missing" writes no file at all, while "empty" creates one
    // of zero bytes.
    if (GetParam().text) assettest::writeText(file, GetParam().text);
    DinoCatalog catalog;
    std::string error;
    EXPECT_FALSE(catalog.load(file, error));
    EXPECT_NE(error.find("dinosaurs.json"), std::string::npos) << error;
}

// The last three rows are valid JSON of the wrong shape: an object where the list belongs, an
// entry without a key, and a key given as text. The text "1" must be refused, not converted to a
// number.
INSTANTIATE_TEST_SUITE_P(DinoCatalog, BadDinosaurTables,
                         ::testing::Values(BadTable{"missing", nullptr}, BadTable{"empty", ""},
                                           BadTable{"notJson", "{ dinosaurs: [ "},
                                           BadTable{"noArray", "{\"dinosaurs\": {}}"},
                                           BadTable{"keyless", "{\"dinosaurs\": [{\"name\": \"Rex\"}]}"},
                                           BadTable{"textKey", "{\"dinosaurs\": [{\"key\": \"1\"}]}"}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(DinoCatalog, ReadsKeysNamesLengthsAndPalettesWithDefaultsForWhatIsMissing) {
    assettest::ScratchDir dir;
    // The first entry gives only one palette colour and the second nothing but its key, so both
    // levels of defaults are reached.
    assettest::writeText(dir.path() / "d.json",
                         "{\"dinosaurs\": [{\"key\": 3, \"name\": \"Stego\", \"length_m\": 9,"
                         " \"palette\": {\"body\": \"#112233\"}}, {\"key\": 7}]}");
    DinoCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.load(dir.path() / "d.json", error)) << error;
    ASSERT_EQ(catalog.entries().size(), 2u);
    EXPECT_EQ(catalog.entries()[0].key, 3);
    EXPECT_EQ(catalog.entries()[0].name, "Stego");
    EXPECT_DOUBLE_EQ(catalog.entries()[0].lengthMetres, 9.0);
    EXPECT_EQ(catalog.entries()[0].palette.body, "#112233");
    // A palette is filled in field by field: giving the body colour must not lose the default for
    // the belly.
    EXPECT_EQ(catalog.entries()[0].palette.belly, DinoPalette{}.belly);
    EXPECT_EQ(catalog.entries()[1].key, 7);
    // Zero is what a reader of the table gets for a length that was not given.
    EXPECT_DOUBLE_EQ(catalog.entries()[1].lengthMetres, 0.0);
}

class BadLayoutTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadLayoutTables, AreRefusedWithTheFileNamed) {
    assettest::ScratchDir dir;
    const auto file = dir.path() / "layout.json";
    if (GetParam().text) assettest::writeText(file, GetParam().text);
    SceneLayout layout;
    std::string error;
    EXPECT_FALSE(layout.load(file, error));
    EXPECT_NE(error.find("layout.json"), std::string::npos) << error;
}

// "noDig" leaves out a whole section, while the last two rows have both sections and break a
// single point: one lacks its y, the other gives x as text.
INSTANTIATE_TEST_SUITE_P(
    SceneLayout, BadLayoutTables,
    ::testing::Values(BadTable{"missing", nullptr}, BadTable{"empty", ""}, BadTable{"notJson", "[1, 2"},
                      BadTable{"noDig", "{\"map\": {\"sites\": []}}"},
                      BadTable{"siteWithoutY", "{\"map\": {\"sites\": [{\"x\": 1}]}, \"dig\": {\"pits\": []}}"},
                      BadTable{"pitAsText",
                               "{\"map\": {\"sites\": []}, \"dig\": {\"pits\": [{\"x\": \"1\", \"y\": 2}]}}"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(SceneLayout, PutsMapSitesInPathOrder) {
    assettest::ScratchDir dir;
    // The sites stand in the file as 2, 0, 1, and each x is ten times its order plus ten. Sorted
    // by order they must read 10, 20, 30, so a wrong order shows directly in the x values.
    assettest::writeText(
        dir.path() / "layout.json",
        "{\"map\": {\"sites\": [{\"order\": 2, \"x\": 30, \"y\": 3}, {\"order\": 0, \"x\": 10, \"y\": 1},"
        " {\"order\": 1, \"x\": 20, \"y\": 2}]}, \"dig\": {\"pits\": [{\"x\": 5, \"y\": 6}]}}");
    SceneLayout layout;
    std::string error;
    ASSERT_TRUE(layout.load(dir.path() / "layout.json", error)) << error;
    ASSERT_EQ(layout.mapSites.size(), 3u);
    EXPECT_EQ(layout.mapSites[0].first, 10);
    EXPECT_EQ(layout.mapSites[1].first, 20);
    EXPECT_EQ(layout.mapSites[2].first, 30);
    ASSERT_EQ(layout.digPits.size(), 1u);
    // A position is a pair with x first and y second; the pit at (5, 6) therefore has 6 here.
    EXPECT_EQ(layout.digPits[0].second, 6);
}

}  // namespace
}  // namespace assetgen
