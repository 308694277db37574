/*
 * Writes small layout files into the stage's temporary folder, builds a KORVO_PositionsObj from
 * the number in the file name and compares what it read. A table of cases covers well-formed, odd
 * and broken files at several window shapes, and expects a single error event where the file
 * cannot be used. A second test damages a good file at random and checks that a reported failure
 * leaves no partial result. The last one checks the naming helpers without a stage.
 */
#include "KORVO/KORVO_PositionsObj.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "KORVO_StageFixture.h"
#include "engine/scene/Director.h"

namespace {

// A layout document: the picture's corner numbers, each piece's numbers, and the rest of the root dict.
std::string layout(const std::vector<std::string>& corner, const std::vector<std::vector<std::string>>& pieces,
                   const std::string& rest) {
    // The corner numbers sit directly in the picture's dict, and each piece is a dict of its own
    // inside "pieces".
    std::string xml = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>picture</key><dict>";
    for (const std::string& number : corner) xml += "<key>c</key><integer>" + number + "</integer>";
    xml += "<key>pieces</key><dict>";
    for (const auto& piece : pieces) {
        xml += "<key>p</key><dict>";
        for (const std::string& number : piece) xml += "<integer>" + number + "</integer>";
        xml += "</dict>";
    }
    // Closes "pieces" and the picture before adding `rest`, which therefore becomes a sibling of
    // the picture in the root dict.
    return xml + "</dict></dict>" + rest + "</dict></plist>";
}

// Both offsets have fractions to pin down the conversion to int: 12.7 becomes 12 and -4.9 becomes
// -4, cut towards zero and not rounded. Only the puzzle part has a background number.
const std::string kScales =
    "<puzzle><scala_4_3>0.7</scala_4_3><scala_16_10>0.75</scala_16_10><scala_16_9>0.8</scala_16_9>"
    "<offsetY>12.7</offsetY><bg>3</bg></puzzle>"
    "<paint><scala_4_3>0.9</scala_4_3><scala_16_10>0.95</scala_16_10><scala_16_9>1.05</scala_16_9>"
    "<offsetY>-4.9</offsetY></paint>";

// The defaults are what an untouched object reports, so a case names only the values its file
// should change. The default window of 1024 x 768 selects the 4:3 scales.
struct LayoutCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    engine::Size window{1024.f, 768.f};
    std::vector<engine::Vec2> positions;
    engine::Vec2 finalPosition;
    float puzzleScale = 0.f;
    float paintScale = 0.f;
    int puzzleOffsetY = 0;
    int paintOffsetY = 0;
    int backgroundId = 0;
    std::map<std::string, std::string> parameters;
    const char* error = nullptr;  // the start of the "Error" event's label, when one is expected
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LayoutCase> layoutCases() {
    const std::string twoPieces = layout({"5", "6"}, {{"10", "20"}, {"30.5", "40.25"}}, kScales);
    // The two-piece file in a window of `window`: every value read, the scales of its aspect class.
    auto twoPiecesAt = [&twoPieces](const char* name, engine::Size window, float puzzleScale, float paintScale) {
        return LayoutCase{.name = name,
                          .file = twoPieces,
                          .window = window,
                          .positions = {{10.f, 20.f}, {30.5f, 40.25f}},
                          .finalPosition = {5.f, 6.f},
                          .puzzleScale = puzzleScale,
                          .paintScale = paintScale,
                          .puzzleOffsetY = 12,
                          .paintOffsetY = -4,
                          .backgroundId = 3};
    };
    // Piece numbers form one flat list before pairing: 1 2 3 and 4 5 6 7 give (1,2), (3,4), (5,6),
    // and the 7 is dropped. Corner pairs overwrite each other, so 1 2 3 4 9 ends as (3,4). An
    // offset of 1e30 does not fit an int and reads as 0. A file with only a 16:9 scale gives 0 in
    // a 4:3 window, with no fallback. The malformed file is cut at 300 characters, after the
    // corner, the piece and the first scale, so a reader storing values as it goes would be
    // caught.
    return {
        twoPiecesAt("two pieces and every value, 4:3", {1024.f, 768.f}, 0.7f, 0.9f),
        {.name = "seven numbers under the pieces give three pieces",
         .file = layout({}, {{"1", "2", "3"}, {"4", "5", "6", "7"}}, ""),
         .positions = {{1.f, 2.f}, {3.f, 4.f}, {5.f, 6.f}}},
        {.name = "the pieces' numbers pair up across pieces in document order",
         .file = layout({}, {{"1"}, {"2"}, {"3"}}, ""),
         .positions = {{1.f, 2.f}}},
        {.name = "the last corner pair wins, an odd last number is dropped",
         .file = layout({"1", "2", "3", "4", "9"}, {}, ""),
         .finalPosition = {3.f, 4.f}},
        {.name = "numbers that do not read as numbers are 0",
         .file =
             layout({"abc", "7"}, {{"x1", ""}}, "<puzzle><scala_4_3>big</scala_4_3><offsetY>1e30</offsetY></puzzle>"),
         .positions = {{0.f, 0.f}},
         .finalPosition = {0.f, 7.f}},
        twoPiecesAt("16:10 (1280 x 800)", {1280.f, 800.f}, 0.75f, 0.95f),
        twoPiecesAt("a ratio of exactly 1.43 is 16:10 (1430 x 1000)", {1430.f, 1000.f}, 0.75f, 0.95f),
        twoPiecesAt("just below 1.43 is 4:3 (1429 x 1000)", {1429.f, 1000.f}, 0.7f, 0.9f),
        twoPiecesAt("a ratio of exactly 1.69 is 16:9 (1690 x 1000)", {1690.f, 1000.f}, 0.8f, 1.05f),
        twoPiecesAt("16:9 (1920 x 1080)", {1920.f, 1080.f}, 0.8f, 1.05f),
        twoPiecesAt("18:9 reads the 16:9 scale (2160 x 1080)", {2160.f, 1080.f}, 0.8f, 1.05f),
        twoPiecesAt("portrait 16:10 is landscape 16:10 (800 x 1280)", {800.f, 1280.f}, 0.75f, 0.95f),
        {.name = "missing scales, offsets and background read as 0",
         .file = layout({"1", "1"}, {}, "<puzzle><scala_16_9>0.8</scala_16_9></puzzle>"),
         .finalPosition = {1.f, 1.f}},
        {.name = "custom parameters: a later name wins, no text is empty, only elements count",
         .file = layout({}, {},
                        "<customParameters><alim_type>1</alim_type><to_flip>1</to_flip><!-- note -->"
                        "<alim_type>2.5</alim_type><empty/><blank></blank></customParameters>"),
         .parameters = {{"alim_type", "2.5"}, {"to_flip", "1"}, {"empty", ""}, {"blank", ""}}},
        {.name = "another plist version: no pieces, the other values still read",
         .file = "<plist version=\"2.0\"><dict><dict><integer>1</integer><integer>2</integer></dict>" + kScales +
                 "</dict></plist>",
         .puzzleScale = 0.7f,
         .paintScale = 0.9f,
         .puzzleOffsetY = 12,
         .paintOffsetY = -4,
         .backgroundId = 3},
        {.name = "missing file", .file = std::nullopt, .error = "7-ipad-normal.xml: missing"},
        {.name = "empty file", .file = "", .error = "7-ipad-normal.xml: empty"},
        {.name = "malformed file: nothing of what came before the fault is kept",
         .file = layout({"5", "6"}, {{"1", "2"}}, kScales).substr(0, 300),
         .error = "7-ipad-normal.xml: parse"},
        {.name = "another root", .file = "<layout><dict/></layout>", .error = "7-ipad-normal.xml: no plist root"},
    };
}

class PositionsObjTest : public KorvoStage, public testing::WithParamInterface<LayoutCase> {};

TEST_P(PositionsObjTest, ReadsTheLayoutFile) {
    const LayoutCase& c = GetParam();
    // Must come before the object is built, because the constructor picks the scales by the
    // window's shape.
    engine::Director::getInstance()->setWinSize(c.window);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before it is read. A case without a file writes nothing, which differs from one with empty
    // text.
    if (c.file) std::ofstream(dir_ / "7-ipad-normal.xml") << *c.file;

    const KORVO_PositionsObj positions(7);

    EXPECT_EQ(positions.getPositions(), c.positions);
    EXPECT_EQ(positions.getFinalPosition(), c.finalPosition);
    EXPECT_EQ(positions.getInitialPosition(), (engine::Vec2{})) << "never read from the file";
    EXPECT_EQ(positions.getPuzzleScale(), c.puzzleScale);
    EXPECT_EQ(positions.getPaintScale(), c.paintScale);
    EXPECT_EQ(positions.getPuzzleOffsetY(), c.puzzleOffsetY);
    EXPECT_EQ(positions.getPaintOffsetY(), c.paintOffsetY);
    EXPECT_EQ(positions.getPuzzleBackgroundID(), c.backgroundId);
    EXPECT_EQ(positions.customParameters, c.parameters);

    const std::vector<nlohmann::json> events = trace_.events("analytics");
    std::vector<nlohmann::json> errors;
    // Only events of the category "Error" count here. Other analytics events would not fail a
    // case.
    for (const nlohmann::json& event : events)
        if (event.value("category", "") == "Error") errors.push_back(event);
    if (c.error) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].value("action", ""), "KORVO_PositionsObj");
        // rfind with position 0 matches only at the start, so the label must begin with the
        // expected text but may carry more detail after it.
        EXPECT_EQ(errors[0].value("label", "").rfind(c.error, 0), 0u) << errors[0].dump();
    } else {
        EXPECT_TRUE(errors.empty()) << errors.size() << " errors reported";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PositionsObjTest, testing::ValuesIn(layoutCases()),
                         [](const testing::TestParamInfo<LayoutCase>& param) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "16:9 (1920 x 1080)" becomes "16_9__1920_x_1080_". Case
                             // names must stay distinct after this. The cast is needed because
                             // isalnum is undefined for negative values.
                             for (const char* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

class PositionsObjMutations : public KorvoStage {};

// Seeded random damage to a whole layout file: whatever is left reads without a fault, and a file
// that no longer parses leaves every field initial with its one report.
TEST_F(PositionsObjMutations, DamagedFilesReadSafely) {
    const std::string original =
        layout({"0", "0"}, {{"10", "20"}, {"30.5", "40"}, {"7", "8"}},
               kScales + "<customParameters><alim_type>2</alim_type><to_flip>1</to_flip></customParameters>");
    // Pieces of markup that upset the nesting, and numbers at the limits: 1e39 is beyond a float
    // and -2147483649 is one below the smallest 32-bit int.
    const char* tokens[] = {"<", ">", "</dict>", "<integer>", "1e39", "-2147483649", "nan", "&amp;", "\"", "<!--"};
    // The fixed seed repeats the same damage on every run, so the round printed with a failure is
    // enough to find the file again.
    std::mt19937 random(12);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = original;
        // One to four edits. The loop stops early once the text is empty, since the modulo on the
        // next line would then divide by zero.
        for (int edit = 0, edits = 1 + static_cast<int>(random() % 4); edit < edits && !bytes.empty(); ++edit) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<char>(random());
                    break;
                case 1:
                    // Near the end fewer characters may be left than asked for, and erase then
                    // stops at the end.
                    bytes.erase(at, 1 + random() % 12);
                    break;
                case 2:
                    bytes.insert(at, tokens[random() % std::size(tokens)]);
                    break;
                default:
                    bytes.resize(at);
                    break;
            }
        }
        // Every round writes the same file, so the old content has to go first. Binary mode keeps
        // the damaged bytes exactly as they are.
        std::ofstream(dir_ / "3-ipad-normal.xml", std::ios::binary | std::ios::trunc) << bytes;
        // Without this, a report from an earlier round would count for this one.
        trace_.clearLines();
        const KORVO_PositionsObj positions(3);
        const bool reported = !trace_.events("analytics").empty();
        // Damage can also leave a file that still parses. Such a round has no report, and only the
        // limit on the number of positions applies.
        if (reported) {
            EXPECT_TRUE(positions.getPositions().empty()) << round;
            EXPECT_TRUE(positions.customParameters.empty()) << round;
            EXPECT_EQ(positions.getPuzzleScale(), 0.f) << round;
        }
        // The undamaged file has six piece numbers and so three positions. The limit leaves room
        // for one more.
        EXPECT_LE(positions.getPositions().size(), 4u) << round;
    }
}

TEST(PositionsObjNames, FileNameAndShapeKey) {
    EXPECT_EQ(KORVO_PositionsObj::fileNameFor(7), "7-ipad-normal.xml");
    EXPECT_EQ(KORVO_PositionsObj::fileNameFor(18), "18-ipad-normal.xml");
    EXPECT_EQ(KORVO_PositionsObj::shapeKey({1024.f, 768.f}), "scala_4_3");
    // The longer side is divided by the shorter, so turning the window does not change the key.
    // 1080 x 2160 has a ratio of 2, which is above 1.69 and falls under the widest class.
    EXPECT_EQ(KORVO_PositionsObj::shapeKey({768.f, 1024.f}), "scala_4_3");
    EXPECT_EQ(KORVO_PositionsObj::shapeKey({1280.f, 800.f}), "scala_16_10");
    EXPECT_EQ(KORVO_PositionsObj::shapeKey({1920.f, 1080.f}), "scala_16_9");
    EXPECT_EQ(KORVO_PositionsObj::shapeKey({1080.f, 2160.f}), "scala_16_9");
}

}  // namespace
