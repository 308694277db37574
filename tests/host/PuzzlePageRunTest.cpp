// End-to-end runs of the puzzle page: solving a dinosaur's puzzle by dragging every piece home,
// tilting the landscape, tapping the scenery, the way out through the pause box and the paint button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ProgramRun.h"
#include "support/PuzzleSolver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The dinosaur the road below opens.
constexpr int kDinosaur = 1;
// Home, the puzzle menu, the dinosaur, then the opening scatter: the board as it stays.
constexpr const char* kToBoard =
    "{\"wait\": 10}\n"
    "{\"tap\": {\"node\": \"main_btn_puzzle.png\"}}\n{\"wait\": 3}\n"
    "{\"tap\": {\"node\": \"btn1.png\"}}\n{\"wait\": 4}\n"
    "{\"dump\": \"board.json\"}\n";

class PuzzlePageRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ossavale-puzzle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static std::string assets() { return std::string(OSSAVALE_BINARY_DIR) + "/assets"; }
    // A headless run of `script` with a fresh data folder; the same clock every time, so the same board.
    int play(const std::string& script, const std::string& size = "1024x768") {
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "script.jsonl") << script;
        const int code =
            runProgram("--headless --size " + size + " --assets " + assets() + " --data " + (dir_ / "data").string() +
                           " --script " + (dir_ / "script.jsonl").string() + " --shots " + (dir_ / "shots").string() +
                           " --trace " + (dir_ / "trace.jsonl").string() + " --seed 5 --clock 1800000000.25",
                       (dir_ / "out.txt").string());
        trace_ = readTrace((dir_ / "trace.jsonl").string());
        return code;
    }
    // The drags that solve the board the road above leads to, at that size.
    std::string solvingDrags(const std::string& size = "1024x768") {
        EXPECT_EQ(play(std::string(kToBoard) + "{\"quit\": true}\n", size), 0) << output();
        std::string error;
        const auto drags = PuzzleSolver::solve(assets(), kDinosaur, (dir_ / "shots" / "board.json").string(), error);
        EXPECT_FALSE(drags.empty()) << error;
        pieces_ = drags.size();
        return PuzzleSolver::script(drags);
    }
    std::string output() const { return readFile((dir_ / "out.txt").string()); }
    std::vector<json> events(const std::string& kind) const { return eventsOf(trace_, kind); }
    std::vector<std::string> soundsStarted() const {
        std::vector<std::string> files;
        for (const json& sound : events("sound"))
            if (sound["action"] == "play") files.push_back(sound["file"]);
        return files;
    }
    std::vector<json> analytics(const std::string& category) const {
        std::vector<json> found;
        for (const json& event : events("analytics"))
            if (event.value("category", "") == category) found.push_back(event);
        return found;
    }

    fs::path dir_;
    std::vector<json> trace_;
    size_t pieces_ = 0;
};

TEST_F(PuzzlePageRunTest, EveryPieceSnapsWithABellAndTheLastTouchEndCelebratesOnce) {
    const std::string drags = solvingDrags();
    ASSERT_GT(pieces_, 1u);
    ASSERT_EQ(play(std::string(kToBoard) + drags + "{\"wait\": 1}\n{\"shot\": \"solved.png\"}\n{\"quit\": true}\n"), 0)
        << output();

    const auto starts = analytics("Start");
    ASSERT_EQ(starts.size(), 1u);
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
    double lastRelease = -1;
    for (const json& input : events("input"))
        if (input["kind"] == "drag") lastRelease = input["t"].get<double>();
    EXPECT_GE(ends[0]["t"].get<double>(), lastRelease) << "at the end of the last drag, not before";
}

}  // namespace
