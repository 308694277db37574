// End-to-end runs of the puzzle page: solving a dinosaur's puzzle by dragging every piece home,
// tilting the landscape, tapping the scenery, the way out through the pause box and the paint button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameRunFixture.h"
#include "support/PuzzleSolver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The dinosaur the road below opens.
constexpr int kDinosaur = 7;
// Home, the puzzle menu, the dinosaur, then the opening scatter: the board as it stays.
constexpr const char* kToBoard =
    "{\"wait\": 10}\n"
    "{\"tap\": {\"node\": \"main_btn_puzzle.png\"}}\n{\"wait\": 4}\n"
    "{\"tap\": {\"node\": \"btn7.png\"}}\n{\"wait\": 4}\n"
    "{\"dump\": \"board.json\"}\n";

// Drives the puzzle page through whole headless runs and judges each by the trace it leaves. A
// test that needs the puzzle solved makes two runs: solvingDrags() plays to the board, dumps it
// and works out the drags, then play() repeats the same road with those drags appended. This works
// only because both runs share the size and the clock, so the pieces scatter alike. The counts the
// tests check, such as a single "Start", rely on the trace holding the latest run alone.
class PuzzlePageRunTest : public GameRunFixture {
protected:
    // A headless run of `script` with a fresh data folder; the same clock every time, so the same board.
    int play(const std::string& script, const std::string& size = "1024x768") {
        // Fresh data comes before each run, so nothing saved by the solving run can change the one
        // under test.
        freshData();
        return GameRunFixture::play(script, "--size " + size + " --clock 1800000000.25");
    }
    // The drags that solve the board the road above leads to, at that size.
    std::string solvingDrags(const std::string& size = "1024x768") {
        // These checks are EXPECT and not ASSERT because a fatal gtest assertion can only stand in
        // a function returning void. On a failure the method carries on and may return an empty
        // script, which is why callers assert on pieces_ before they play it.
        EXPECT_EQ(play(std::string(kToBoard) + "{\"quit\": true}\n", size), 0) << output();
        std::string error;
        const auto drags = PuzzleSolver::solve(assets(), kDinosaur, (dir_ / "shots" / "board.json").string(), error);
        EXPECT_FALSE(drags.empty()) << error;
        // Kept so that tests can count bells and haptics against the number of drags, one for each
        // piece.
        pieces_ = drags.size();
        return PuzzleSolver::script(drags);
    }
    std::vector<json> analytics(const std::string& category) const {
        std::vector<json> found;
        // The default covers analytics events that carry no category, such as one that only names
        // a screen; they compare as "" instead of throwing.
        for (const json& event : events("analytics"))
            if (event.value("category", "") == category) found.push_back(event);
        return found;
    }

    // Zero until solvingDrags() has run.
    size_t pieces_ = 0;
};

TEST_F(PuzzlePageRunTest, EveryPieceSnapsWithABellAndTheLastTouchEndCelebratesOnce) {
    const std::string drags = solvingDrags();
    ASSERT_GT(pieces_, 1u);
    ASSERT_EQ(play(std::string(kToBoard) + drags + "{\"wait\": 1}\n{\"shot\": \"solved.png\"}\n{\"quit\": true}\n"), 0)
        << output();

    const auto starts = analytics("Start");
    ASSERT_EQ(starts.size(), 1u);
    // The time is copied from the event itself, so it matches whatever it is, while the other
    // fields must agree exactly and an additional field would fail the comparison.
    EXPECT_EQ(starts[0], (json{{"t", starts[0]["t"]},
                               {"event", "analytics"},
                               {"category", "Start"},
                               {"action", "Puzzle"},
                               {"label", std::to_string(kDinosaur)},
                               {"value", 0}}));
    bool screenTracked = false;
    for (const json& event : events("analytics")) screenTracked |= event.value("screen", "") == "Puzzle Page";
    EXPECT_TRUE(screenTracked);

    std::vector<std::string> board;  // the puzzle's sounds, in order
    for (const std::string& file : soundsStarted())
        if (file == "servicebell.mp3" || file == "piecetap.mp3" || file == "wow.mp3") board.push_back(file);
    // With three pieces this is three bells and then the cheer. A piecetap.mp3 anywhere, a second
    // cheer or a cheer that comes too early breaks the equality.
    std::vector<std::string> expected(pieces_, "servicebell.mp3");
    expected.push_back("wow.mp3");
    EXPECT_EQ(board, expected) << "one bell per piece, no miss, then the cheer";

    size_t haptics = 0;
    for (const json& call : events("bridge"))
        if (call["op"] == "impactFeedBack") {
            EXPECT_EQ(call["args"], json::array({2}));
            ++haptics;
        }
    EXPECT_EQ(haptics, pieces_);

    const auto ends = analytics("End");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["action"], "Puzzle");
    EXPECT_EQ(ends[0]["label"], std::to_string(kDinosaur));
    EXPECT_EQ(ends[0]["value"], 0);
    // A drag is recorded when it starts and lifts its finger `frames` frames later.
    double lastRelease = -1;
    // Each drag overwrites the value, so the last one in the trace remains. One recorded at 30.0
    // with 30 frames lifts its finger at 30.5.
    for (const json& input : events("input"))
        if (input["kind"] == "drag") lastRelease = input["t"].get<double>() + input["frames"].get<double>() / 60.0;
    // The tolerance of one and a half frames, 0.025 s, absorbs frame rounding but still tells the
    // end of the drag from its start.
    EXPECT_NEAR(ends[0]["t"].get<double>(), lastRelease, 1.5 / 60.0) << "at the end of the last drag";
}

// The centre of the first node of that name in a dump, and its box's width.
struct Placed {
    double x = 0, y = 0, width = 0;
};
// Searches depth first and tests a node before its children, so the first match in dump order
// wins. A box is left, bottom, width and height: [112, 66, 16, 8] gives the centre (120, 70) and
// the width 16. When nothing matches, `out` keeps its old values.
bool findIn(const json& node, const std::string& name, Placed& out) {
    if (node.value("name", "") == name) {
        const json& b = node["box"];
        out = {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2,
               b[2].get<double>()};
        return true;
    }
    // The node is const, so this lookup cannot create a missing key; each node visited must carry
    // a "children" array, even an empty one.
    for (const json& child : node["children"])
        if (findIn(child, name, out)) return true;
    return false;
}

// One run takes three dumps: a slight tilt to the right, a full tilt held long enough to reach the
// limit, and a tilt the other way. The layers are compared by their offset from the middle of the
// screen.
TEST_F(PuzzlePageRunTest, TheLandscapeDriftsWithTheTiltInStepAndStopsAtTheTreesLimits) {
    ASSERT_EQ(play(std::string(kToBoard) +
                   "{\"tilt\": [0.1, 0, -0.9]}\n{\"wait\": 1}\n{\"dump\": \"right.json\"}\n"
                   "{\"tilt\": [1.0, 0, 0]}\n{\"wait\": 3}\n{\"dump\": \"limit.json\"}\n"
                   "{\"tilt\": [-0.3, 0, -0.9]}\n{\"wait\": 1}\n{\"dump\": \"back.json\"}\n{\"quit\": true}\n"),
              0)
        << output();
    auto offsets = [&](const std::string& dump) {
        const json tree = json::parse(readFile((dir_ / "shots" / dump).string()));
        std::map<std::string, double> x;
        for (const char* layer : {"trees", "mountains", "volcano"}) {
            Placed at;
            EXPECT_TRUE(findIn(tree, layer, at)) << layer;
            // 512 is half the default width of 1024, so the offset is 0 for a centred layer and
            // positive to the right. Another window size would need another middle.
            x[layer] = at.x - 512.0;
        }
        return x;
    };
    const auto right = offsets("right.json");
    EXPECT_GT(right.at("trees"), 10.0) << "tilted right, the trees move right";
    // The layers keep fixed ratios to the trees: at a tree offset of 20 the mountains stand at 50
    // and the volcano at 25.
    EXPECT_NEAR(right.at("mountains"), 2.5 * right.at("trees"), 0.01);
    EXPECT_NEAR(right.at("volcano"), 1.25 * right.at("trees"), 0.01);

    const auto limit = offsets("limit.json");
    // The trees' centre may move a tenth of the width, 102.4 points, which puts it at 614.4 of
    // 1024. The other bounds follow from the ratios: 2.5 times 102.4 is 256 and 1.25 times is 128.
    EXPECT_LT(limit.at("trees"), 0.1 * 1024);
    EXPECT_GT(limit.at("trees"), 0.1 * 1024 - 4.0) << "held at 60 % of the width";
    EXPECT_LE(limit.at("mountains"), 0.25 * 1024 + 0.01);
    EXPECT_LE(limit.at("volcano"), 0.125 * 1024 + 0.01);

    const auto back = offsets("back.json");
    // The minimum way back follows the same ratios: 10 for the trees, 25 for the mountains, and 12
    // for the volcano, just under 12.5.
    EXPECT_LT(back.at("trees"), limit.at("trees") - 10.0) << "tilted back, all three drift again";
    EXPECT_LT(back.at("mountains"), limit.at("mountains") - 25.0);
    EXPECT_LT(back.at("volcano"), limit.at("volcano") - 12.0);
}

TEST_F(PuzzlePageRunTest, TappingTheSceneryPlaysItsLittleShows) {
    // Once the pieces are home nothing lies over the scenery.
    const std::string drags = solvingDrags();
    // The waits matter to the expected list. The pause of 1 and then 3 seconds after the eruption
    // leaves the hatchling time for its own blink before the egg is tapped again.
    ASSERT_EQ(play(std::string(kToBoard) + drags + "{\"wait\": 2}\n" +
                   "{\"tap\": {\"node\": \"professor\"}}\n{\"wait\": 0.3}\n"
                   "{\"tap\": {\"node\": \"egg\"}}\n{\"wait\": 0.3}\n"
                   "{\"tap\": {\"node\": \"coconut1\"}}\n{\"wait\": 0.3}\n"
                   "{\"tap\": {\"node\": \"lizard\"}}\n{\"wait\": 0.3}\n"
                   "{\"tap\": {\"node\": \"pterodactyl\"}}\n{\"wait\": 0.3}\n"
                   "{\"tap\": {\"node\": \"eruption\"}}\n{\"wait\": 1}\n{\"shot\": \"shows.png\"}\n"
                   "{\"wait\": 3}\n{\"tap\": {\"node\": \"egg\"}}\n{\"wait\": 0.5}\n{\"quit\": true}\n"),
              0)
        << output();
    std::vector<std::string> shows;
    for (const std::string& file : soundsStarted())
        if (file.find("_anim") != std::string::npos) shows.push_back(file);
    // Seven taps give eight sounds. The first tap on the egg cracks it and the second makes the
    // hatchling blink, while the additional uovo_occhi_anim2.mp3 is the blink without a tap.
    EXPECT_EQ(shows, (std::vector<std::string>{"prof_anim.mp3", "uovo_rotto_anim.mp3", "cocco_anim.mp3",
                                               "camaleont_anim.mp3", "ptero_anim2.mp3", "vulcano_anim.mp3",
                                               "uovo_occhi_anim2.mp3", "uovo_occhi_anim2.mp3"}))
        << "the hatchling blinks once by itself, then at the next tap";
}

TEST_F(PuzzlePageRunTest, TheWaysOutThePauseBoxToTheMenuAndThePaintButtonToThePaintPage) {
    ASSERT_EQ(
        play(std::string(kToBoard) + "{\"key\": \"back\"}\n{\"wait\": 1}\n{\"shot\": \"paused.png\"}\n"
                                     "{\"tap\": {\"node\": \"pause_btnBack.png\"}}\n{\"wait\": 5}\n"
                                     "{\"tap\": {\"node\": \"btn7.png\"}}\n{\"wait\": 4}\n"
                                     "{\"tap\": {\"node\": \"btn_paint.png\"}}\n{\"wait\": 4}\n{\"quit\": true}\n"),
        0)
        << output();
    const auto overlays = events("overlay");
    ASSERT_FALSE(overlays.empty());
    // Only the first overlay is checked, the one the back key brings up.
    EXPECT_EQ(overlays[0]["class"], "KORVO_PauseBox");
    std::vector<std::pair<int, int>> switches;  // (to, transition)
    for (const json& run : events("runScene")) switches.emplace_back(run["to"], run["transition"]);
    // Scene 0 is the menu, 1 the puzzle and 2 the paint page. The first pair belongs to the start
    // of the road in kToBoard, before the dinosaur is chosen.
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{0, 7}, {1, 0}, {0, 0}, {1, 0}, {2, 0}}))
        << "menu, puzzle, back to the menu behind the curtain, puzzle again, paint";
    std::vector<std::string> shown;
    for (const json& scene : events("scene"))
        if (scene["type"] == "Scene") shown.push_back(scene["content"].at(0));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "PaintPageLayer");
}

// Solves the board in each aspect class and leaves the shots of the board and the celebration.
class PuzzlePageAspectTest : public PuzzlePageRunTest, public testing::WithParamInterface<const char*> {};

TEST_P(PuzzlePageAspectTest, SolvedInEveryAspectClass) {
    const std::string size = GetParam();
    // With the variable set, only the 1024x768 case runs; its value does not matter.
    if (std::getenv("OSSAVALE_SKIP_SLOW") && size != "1024x768") GTEST_SKIP() << "OSSAVALE_SKIP_SLOW";
    // Solved anew for each size, as the drags are worked out from a board laid out at that size.
    const std::string drags = solvingDrags(size);
    ASSERT_GT(pieces_, 1u);
    ASSERT_EQ(play(std::string(kToBoard) + "{\"shot\": \"board.png\"}\n" + drags +
                       "{\"wait\": 0.1}\n{\"shot\": \"flash.png\"}\n{\"wait\": 1.5}\n{\"shot\": \"solved.png\"}\n"
                       "{\"quit\": true}\n",
                   size),
              0)
        << output();
    EXPECT_EQ(analytics("End").size(), 1u);
    size_t bells = 0;
    // The comparison yields 0 or 1, so the sum counts the bells.
    for (const std::string& file : soundsStarted()) bells += file == "servicebell.mp3";
    EXPECT_EQ(bells, pieces_);
    // The variable names a folder that must already exist, since copy_file creates none. The size
    // leads the file name, as in 1280x800-board.png, so the cases do not overwrite each other,
    // while a later run replaces its own files.
    if (const char* keep = std::getenv("OSSAVALE_KEEP_SHOTS")) {
        for (const char* shot : {"board.png", "flash.png", "solved.png"})
            fs::copy_file(dir_ / "shots" / shot, fs::path(keep) / (size + "-" + shot),
                          fs::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(AspectClasses, PuzzlePageAspectTest,
                         testing::Values("1024x768", "1280x800", "1920x1080", "2160x1080"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // gtest wants names of letters, digits and underscores, unique within
                             // the suite. "1280x800" becomes "w1280", so two sizes of the same
                             // width would clash.
                             std::string name = param.param;
                             return "w" + name.substr(0, name.find('x'));
                         });

}  // namespace
