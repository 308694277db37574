/*
 * Tests how dinosaur facts become a notebook description. Small helpers turn an age range into one
 * number and write ages and lengths in a language's style; describe then joins such figures with
 * phrases looked up in a JSON table. A small table built here stands in for the real texts, so the
 * expected sentences can be spelled out in full.
 */
#include "tools/assetgen/text/NotebookText.h"

#include <gtest/gtest.h>

namespace assetgen::text {
namespace {

// The cases favour a multiple of ten (196 to 183 gives 190), then a multiple of five (99 to 93
// gives 95), then the middle (154 to 152 gives 153). The bounds may come in either order, as 66 to
// 68 shows.
TEST(NotebookText, AgeIsARoundNumberInsideTheRangeWhenThereIsOne) {
    struct Case {
        int from, to, age;
    };
    for (const Case c : {Case{68, 66, 67}, Case{155, 145, 150}, Case{155, 150, 150}, Case{196, 183, 190},
                         Case{99, 93, 95}, Case{154, 152, 153}, Case{70, 70, 70}, Case{66, 68, 67}})
        EXPECT_EQ(NotebookText::roundedAge(c.from, c.to), c.age) << c.from << "-" << c.to;
}

// 万 and 만 count ten thousands, so 67 million is 6700 of them; 億, 亿 and 억 count hundred millions.
// 153 splits into 1 and 5300, and at exactly 100 the empty second part is dropped. Korean puts a
// space between the parts.
TEST(NotebookText, AgeIsWrittenTheWayEachLanguageCounts) {
    struct Case {
        int millions;
        const char* style;
        const char* text;
    };
    for (const Case c : {Case{67, "western", "67"}, Case{67, "zh", "6700万"}, Case{150, "zh", "1亿5000万"},
                         Case{153, "ja", "1億5300万"}, Case{100, "ja", "1億"}, Case{85, "ko", "8500만"},
                         Case{190, "ko", "1억 9000만"}})
        EXPECT_EQ(NotebookText::ageText(c.millions, c.style), c.text) << c.millions << " " << c.style;
}

TEST(NotebookText, LengthUsesTheLanguagesDecimalMark) {
    EXPECT_EQ(NotebookText::lengthText(12, ","), "12");
    EXPECT_EQ(NotebookText::lengthText(4.5, ","), "4,5");
    EXPECT_EQ(NotebookText::lengthText(4.5, "."), "4.5");
}

// Dinosaurs are keyed by the number as a string, because JSON object keys can't be numbers. Only
// English and dinosaur 3 exist, which the failure test relies on.
const nlohmann::json kTexts = nlohmann::json::parse(R"({
  "phrases": {"en": {"lived": "{subject} lived {mya} million years ago, {era}.", "length": "It was {length} {metres} long.",
                     "wingspan": "Its wings were {length} {metres} wide.", "where": "Found {where}.", "metres": "metres",
                     "metres_fraction": "metres", "decimal": ".", "millions": "western"}},
  "eras": {"Late Jurassic": {"en": "in the Late Jurassic"}},
  "places": {"Europe": {"en": "in Europe"}},
  "diets": {"fish": {"en": "It ate fish."}},
  "dinosaurs": {"3": {"en": {"name": "Testosaurus", "subject": "Testosaurus", "feature": "It had a tail."}}}
})");

// The true flag picks the wingspan sentence instead of the length one, and the range 155 to 150 is
// written as 150.
TEST(NotebookText, FillsTheFactsIntoTheSentences) {
    const NotebookText notebook(kTexts);
    std::string out, error;
    ASSERT_TRUE(notebook.describe({3, 6.5, true, 155, 150, "Late Jurassic", "Europe", "fish"}, "en", out, error))
        << error;
    EXPECT_EQ(
        out,
        "Testosaurus lived 150 million years ago, in the Late Jurassic. Its wings were 6.5 metres wide. It ate fish. "
        "It had a tail. Found in Europe.");
}

// Each call spoils one thing against the table: the diet, then the language, then the dinosaur
// number.
TEST(NotebookText, AMissingPieceNamesTheLanguageAndWhat) {
    const NotebookText notebook(kTexts);
    std::string out, error;
    EXPECT_FALSE(notebook.describe({3, 6, false, 155, 150, "Late Jurassic", "Europe", "meat"}, "en", out, error));
    EXPECT_NE(error.find("language en has no diet 'meat'"), std::string::npos) << error;
    EXPECT_FALSE(notebook.describe({3, 6, false, 155, 150, "Late Jurassic", "Europe", "fish"}, "fr", out, error));
    EXPECT_NE(error.find("language fr"), std::string::npos) << error;
    EXPECT_FALSE(notebook.describe({4, 6, false, 155, 150, "Late Jurassic", "Europe", "fish"}, "en", out, error));
    EXPECT_NE(error.find("dinosaur 4"), std::string::npos) << error;
}

}  // namespace
}  // namespace assetgen::text
