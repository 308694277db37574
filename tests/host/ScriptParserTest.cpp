/*
 * Checks how script text, one JSON object per line, becomes a list of typed commands, and how a
 * faulty script is reported. Good scripts go through parseOk, which hands the commands back for
 * field by field checks; bad ones are rows of a table that one parameterised test runs in turn.
 * Parsing carries state from line to line, namely which touches are down and where, so some
 * scripts need earlier lines to set up the one under test. Each test makes its own command list
 * and error, so the tests can run in any order.
 */
#include "host/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::ScriptCommand;
using host::ScriptError;
using host::ScriptParser;
using host::TouchPhase;
using Kind = ScriptCommand::Kind;

// A failed parse is recorded but does not stop the caller, since EXPECT_TRUE carries on and the
// list is returned as it stands. Callers must therefore check the size before they index into it.
std::vector<ScriptCommand> parseOk(const std::string& text) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    EXPECT_TRUE(ScriptParser::parse(text, commands, error)) << error.describe("script");
    return commands;
}

TEST(ScriptParser, EveryCommandBecomesItsTypedForm) {
    // One command per line with no blanks between, so the command at index i comes from line i +
    // 1; the loop at the end of the test relies on this. A line added in the middle shifts every
    // index below it.
    const auto commands = parseOk(
        "{\"wait\": 1.5}\n"
        "{\"tap\": [10, 20.5]}\n"
        "{\"tap\": {\"node\": \"btn_play.png\"}}\n"
        "{\"drag\": [[1, 2], [3, 4]], \"seconds\": 0.5}\n"
        "{\"drag\": [[1, 2], [3, 4]]}\n"
        "{\"touch\": \"down\", \"id\": 3, \"at\": [5, 6]}\n"
        "{\"touch\": \"move\", \"id\": 3, \"at\": [7, 8]}\n"
        "{\"touch\": \"up\", \"id\": 3}\n"
        "{\"pinch\": {\"at\": [100, 200], \"scale\": 0.5, \"seconds\": 1}}\n"
        "{\"pinch\": {\"at\": [100, 200], \"scale\": 2}}\n"
        "{\"key\": \"back\"}\n"
        "{\"tilt\": [0.5, -0.25, -1]}\n"
        "{\"background\": true}\n"
        "{\"foreground\": true}\n"
        "{\"shot\": \"pages/home.png\"}\n"
        "{\"dump\": \"home.json\"}\n"
        "{\"answer\": {\"operation\": \"permission\", \"granted\": true}}\n"
        "{\"quit\": true}\n");
    // ASSERT rather than EXPECT: with fewer commands the indexing below would read past the end of
    // the vector.
    ASSERT_EQ(commands.size(), 18u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[1].kind, Kind::Tap);
    // Exact comparison works here because the numbers in the script, such as 20.5 and -0.25, have
    // exact binary forms. A value like 0.1 would need a tolerance, or the same float literal on
    // both sides.
    EXPECT_EQ(commands[1].at, (engine::Vec2{10.f, 20.5f}));
    EXPECT_EQ(commands[2].kind, Kind::TapNode);
    EXPECT_EQ(commands[2].name, "btn_play.png");
    EXPECT_EQ(commands[3].kind, Kind::Drag);
    EXPECT_EQ(commands[3].at, (engine::Vec2{1.f, 2.f}));
    EXPECT_EQ(commands[3].to, (engine::Vec2{3.f, 4.f}));
    EXPECT_EQ(commands[3].seconds, 0.5);
    // The second drag gives no "seconds", so the parser has to fill in its default; the second
    // pinch does the same below.
    EXPECT_EQ(commands[4].seconds, ScriptParser::DEFAULT_DRAG_SECONDS);
    EXPECT_EQ(commands[5].kind, Kind::Touch);
    EXPECT_EQ(commands[5].phase, TouchPhase::Began);
    EXPECT_EQ(commands[5].touchId, 3);
    EXPECT_EQ(commands[6].phase, TouchPhase::Moved);
    EXPECT_EQ(commands[7].phase, TouchPhase::Ended);
    // Touch 3 went down at (5, 6) and then moved to (7, 8), so this point also shows that a move
    // updates the remembered position.
    EXPECT_EQ(commands[7].at, (engine::Vec2{7.f, 8.f})) << "an up without a point lifts where the finger is";
    EXPECT_EQ(commands[8].kind, Kind::Pinch);
    EXPECT_EQ(commands[8].at, (engine::Vec2{100.f, 200.f}));
    EXPECT_EQ(commands[8].scale, 0.5f);
    EXPECT_EQ(commands[8].seconds, 1.0);
    EXPECT_EQ(commands[9].seconds, ScriptParser::DEFAULT_PINCH_SECONDS);
    EXPECT_EQ(commands[10].kind, Kind::Key);
    EXPECT_EQ(commands[11].kind, Kind::Tilt);
    EXPECT_EQ(commands[11].tilt[1], -0.25f);
    EXPECT_EQ(commands[12].kind, Kind::Background);
    EXPECT_EQ(commands[13].kind, Kind::Foreground);
    EXPECT_EQ(commands[14].kind, Kind::Shot);
    EXPECT_EQ(commands[14].name, "pages/home.png");
    EXPECT_EQ(commands[15].kind, Kind::Dump);
    EXPECT_EQ(commands[16].kind, Kind::Answer);
    EXPECT_EQ(commands[16].answer["operation"], "permission");
    EXPECT_EQ(commands[17].kind, Kind::Quit);
    for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].line, static_cast<int>(i) + 1);
}

TEST(ScriptParser, BlankLinesCommentsAndCrlfAreSkippedButCounted) {
    // Counting each newline gives: 1 comment, 2 a bare CRLF, 3 spaces, 4 the wait, 5 an indented
    // comment, 6 the quit. The last line has no newline and must still be read, and a wait of 0 is
    // the lowest one allowed.
    const auto commands = parseOk("# the home page\r\n\r\n   \n{\"wait\": 0}\r\n\t# done\n{\"quit\": true}");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 4);
    EXPECT_EQ(commands[1].line, 6);
    // Empty text is a valid script with no commands, not an error.
    EXPECT_TRUE(parseOk("").empty());
}

// One row of the error table: a script with a fault, and where and how it must be reported.
struct BadScript {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* what;
    std::string text;
    // Counted from 1, with blank lines included.
    int line;
    // A fragment that the message must contain, not the whole text, so wording around it can
    // change.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScript. PrintToString escapes the newlines and quotes, which keeps a failing script on one
// line of the report.
void PrintTo(const BadScript& c, std::ostream* out) {
    *out << c.what << ": " << ::testing::PrintToString(c.text);
}

class ScriptParseErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptParseErrors, StopAtTheLineWithAClearMessage) {
    const BadScript& bad = GetParam();
    std::vector<ScriptCommand> commands;
    ScriptError error;
    EXPECT_FALSE(ScriptParser::parse(bad.text, commands, error));
    // Matters most for rows with a good command before the fault: what was already parsed must not
    // be left in the list.
    EXPECT_TRUE(commands.empty()) << "a bad script runs no line at all";
    EXPECT_EQ(error.line, bad.line) << error.message;
    EXPECT_NE(error.message.find(bad.message), std::string::npos) << error.message;
    EXPECT_EQ(error.describe("tour.jsonl").rfind("tour.jsonl:" + std::to_string(bad.line) + ": ", 0), 0u);
}

const std::string kTwoGoodLines = "{\"wait\": 1}\n\n";

// Rows that leave out "id" show that it defaults to touch 0. ShotEscapesLater enters a folder
// before climbing out twice, so looking only at the start of a path would not catch it. The
// closing lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseErrors,
    ::testing::Values(
        BadScript{"NotJson", kTwoGoodLines + "{wait: 1}\n", 3, "not valid JSON at column"},
        BadScript{"TrailingComma", "{\"tap\": [1, 2],}\n", 1, "not valid JSON"},
        BadScript{"TwoObjects", "{\"wait\": 1} {\"wait\": 2}\n", 1, "not valid JSON"},
        BadScript{"NotAnObject", "[\"wait\", 1]\n", 1, "must be a JSON object"},
        BadScript{"EmptyObject", "{}\n", 1, "empty object"},
        BadScript{"UnknownCommand", kTwoGoodLines + "{\"click\": [1, 2]}\n", 3, "unknown command 'click'"},
        BadScript{"TwoCommands", "{\"wait\": 1, \"quit\": true}\n", 1, "one command per line"},
        BadScript{"ExtraKey", "{\"wait\": 1, \"seconds\": 2}\n", 1, "unknown key 'seconds' in a wait"},
        BadScript{"WaitText", "{\"wait\": \"1\"}\n", 1, "'wait' seconds must be a number"},
        BadScript{"WaitNegative", "{\"wait\": -1}\n", 1, "'wait' seconds must be from 0"},
        BadScript{"TapOneNumber", "{\"tap\": [1]}\n", 1, "'tap' must be a point [x, y]"},
        BadScript{"TapText", "{\"tap\": \"play\"}\n", 1, "'tap' takes [x, y] or {\"node\""},
        BadScript{"TapNodeEmpty", "{\"tap\": {\"node\": \"\"}}\n", 1, "by node wants"},
        BadScript{"TapNodeOtherKey", "{\"tap\": {\"name\": \"x\"}}\n", 1, "unknown key 'name' in a tap by node"},
        BadScript{"TapCoordinateText", "{\"tap\": [1, \"2\"]}\n", 1, "'tap' y must be a number"},
        BadScript{"DragOnePoint", "{\"drag\": [[1, 2]]}\n", 1, "'drag' takes [[x0, y0], [x1, y1]]"},
        BadScript{"DragBadEnd", "{\"drag\": [[1, 2], [3]]}\n", 1, "'drag' end must be a point"},
        BadScript{"DragNegativeTime", "{\"drag\": [[1, 2], [3, 4]], \"seconds\": -0.1}\n", 1, "'drag' seconds"},
        BadScript{"TouchPhase", "{\"touch\": \"press\", \"at\": [1, 2]}\n", 1, "\"down\", \"move\", \"up\" or \"cancel\""},
        BadScript{"TouchId", "{\"touch\": \"down\", \"id\": 10, \"at\": [1, 2]}\n", 1, "id must be a whole number from 0 to 9"},
        BadScript{"TouchIdFraction", "{\"touch\": \"down\", \"id\": 1.5, \"at\": [1, 2]}\n", 1, "id must be a whole number"},
        BadScript{"TouchDownNoPoint", "{\"touch\": \"down\"}\n", 1, "needs \"at\""},
        BadScript{"TouchUpNotDown", kTwoGoodLines + "{\"touch\": \"up\", \"id\": 2}\n", 3, "touch 2 is not down"},
        BadScript{"TouchMoveAfterUp",
                  "{\"touch\": \"down\", \"at\": [1, 2]}\n{\"touch\": \"up\"}\n{\"touch\": \"move\", \"at\": [1, 2]}\n", 3,
                  "touch 0 is not down"},
        BadScript{"TouchDownTwice", "{\"touch\": \"down\", \"at\": [1, 2]}\n{\"touch\": \"down\", \"at\": [3, 4]}\n", 2,
                  "already down"},
        BadScript{"TapWhileFingerDown", "{\"touch\": \"down\", \"id\": 4, \"at\": [1, 2]}\n{\"tap\": [1, 2]}\n", 2,
                  "'tap' while touch 4 is down"},
        BadScript{"PinchWithoutScale", "{\"pinch\": {\"at\": [1, 2]}}\n", 1, "'pinch' needs \"scale\""},
        BadScript{"PinchWithoutCentre", "{\"pinch\": {\"scale\": 2}}\n", 1, "'pinch' needs \"at\""},
        BadScript{"PinchZeroScale", "{\"pinch\": {\"at\": [1, 2], \"scale\": 0}}\n", 1, "'pinch' scale must be from"},
        BadScript{"PinchNotObject", "{\"pinch\": 2}\n", 1, "'pinch' takes {"},
        BadScript{"KeyOther", "{\"key\": \"home\"}\n", 1, "'key' knows only \"back\""},
        BadScript{"TiltTwoAxes", "{\"tilt\": [0, 1]}\n", 1, "'tilt' takes [x, y, z]"},
        BadScript{"BackgroundFalse", "{\"background\": false}\n", 1, "'background' takes true"},
        BadScript{"QuitNumber", "{\"quit\": 1}\n", 1, "'quit' takes true"},
        BadScript{"ShotNotPng", "{\"shot\": \"home.jpg\"}\n", 1, "must end in .png"},
        BadScript{"ShotOnlyExtension", "{\"shot\": \".png\"}\n", 1, "must end in .png"},
        BadScript{"ShotAbsolute", "{\"shot\": \"/tmp/home.png\"}\n", 1, "relative to the shots folder"},
        BadScript{"ShotEscapes", "{\"shot\": \"../home.png\"}\n", 1, "stay inside the shots folder"},
        BadScript{"ShotEscapesLater", "{\"shot\": \"a/../../home.png\"}\n", 1, "stay inside the shots folder"},
        BadScript{"DumpNotJson", "{\"dump\": \"tree.txt\"}\n", 1, "must end in .json"},
        BadScript{"AnswerNotObject", "{\"answer\": [1]}\n", 1, "'answer' takes a JSON object"}),
    [](const ::testing::TestParamInfo<BadScript>& param) { return std::string(param.param.what); });

TEST(ScriptParser, MissingOrUnreadableFileIsLineZero) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    EXPECT_FALSE(ScriptParser::parseFile("/nonexistent/tour.jsonl", commands, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.describe("/nonexistent/tour.jsonl"), "/nonexistent/tour.jsonl: no such file");
    // A folder exists but cannot be read as a script, so it gets a different message. The same
    // error object is reused, so the second call must replace the first message.
    EXPECT_FALSE(ScriptParser::parseFile("/tmp", commands, error));
    EXPECT_EQ(error.message, "not a file");
}

}  // namespace
