// End-to-end runs of the feeding game: a solved puzzle's dinosaur fed at its mouth (twelve
// crunches, then its reaction, then a new food), a food thrown away, and taps on the dinosaur
// before and after the solve. Shots in the four aspect classes while a food is held and chewed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ProgramRun.h"
#include "support/PuzzleSolver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The dinosaur fed, and the food family it likes: plants ("e_" foods).
constexpr int kDinosaur = 7;
constexpr const char* kGoodFamily = "e_";
// Home, the puzzle menu once its buttons are in, the dinosaur, then the board after its scatter.
constexpr const char* kToBoard =
    "{\"wait\": 10}\n"
    "{\"tap\": {\"node\": \"main_btn_puzzle.png\"}}\n{\"wait\": 4}\n"
    "{\"tap\": {\"node\": \"btn7.png\"}}\n{\"wait\": 4}\n"
    "{\"dump\": \"board.json\"}\n";
// After the last piece: the celebration, the creature's entry and the first food's fall.
constexpr const char* kFeedingStarts = "{\"wait\": 2.5}\n";

struct Point {
    double x = 0, y = 0;
};

std::string line(const json& command) {
    return command.dump() + "\n";
}
std::string wait(double seconds) {
    return line({{"wait", seconds}});
}
std::string touch(const char* phase, Point at) {
    return line({{"touch", phase}, {"id", 0}, {"at", {at.x, at.y}}});
}
// A finger put down at `from`, moved there in `steps` moves a frame apart.
std::string fingerTo(Point from, Point to, int steps = 20) {
    std::string lines = touch("down", from);
    for (int i = 1; i <= steps; ++i) {
        const double f = double(i) / steps;
        lines += wait(1.0 / 60.0) + touch("move", {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    return lines;
}

class FeedingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ossavale-feeding-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!std::getenv("OSSAVALE_KEEP_RUNS")) fs::remove_all(dir_, ignored);
    }

    static std::string assets() { return std::string(OSSAVALE_BINARY_DIR) + "/assets"; }
    int play(const std::string& script, const std::string& size) {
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
    std::string output() const { return readFile((dir_ / "out.txt").string()); }
    // The road to the board with every piece dragged home and the feeding started.
    std::string solved(const std::string& size) {
        EXPECT_EQ(play(std::string(kToBoard) + line({{"quit", true}}), size), 0) << output();
        std::string error;
        const auto drags = PuzzleSolver::solve(assets(), kDinosaur, (dir_ / "shots" / "board.json").string(), error);
        EXPECT_FALSE(drags.empty()) << error;
        return std::string(kToBoard) + PuzzleSolver::script(drags) + kFeedingStarts;
    }
    json dump(const std::string& name) const {
        std::ifstream in(dir_ / "shots" / name);
        return json::parse(in, nullptr, false);
    }
    // The first node of that name in drawing order.
    static json node(const json& tree, const std::string& name) {
        if (tree.value("name", "") == name) return tree;
        if (tree.contains("children"))
            for (const json& child : tree["children"])
                if (json found = node(child, name); !found.is_null()) return found;
        return nullptr;
    }
    static Point centre(const json& n) {
        const json& b = n["box"];
        return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
    }
    static bool inside(Point p, const json& n) {
        const json& b = n["box"];
        return p.x >= b[0].get<double>() && p.x <= b[0].get<double>() + b[2].get<double>() &&
               p.y >= b[1].get<double>() && p.y <= b[1].get<double>() + b[3].get<double>();
    }
    Point mouth() const {
        const auto feeding = eventsOf(trace_, "feeding");
        if (feeding.size() != 1) return {};
        return {feeding[0]["mouth"][0].get<double>(), feeding[0]["mouth"][1].get<double>()};
    }
    // The creature's animations set from `t` on.
    std::vector<std::string> creatureAnimationsFrom(double t) const {
        std::vector<std::string> names;
        for (const json& set : eventsOf(trace_, "skeleton animation"))
            if (set["node"] == std::to_string(kDinosaur) + "_skeleton" && set["t"].get<double>() >= t)
                names.push_back(set["name"]);
        return names;
    }
    // When the nth input of that kind (and touch phase) came; -1 when there is none.
    double timeOfInput(const std::string& kind, const std::string& phase, int nth = 0) const {
        for (const json& input : eventsOf(trace_, "input"))
            if (input.value("kind", "") == kind && input.value("phase", "") == phase && nth-- == 0)
                return input["t"].get<double>();
        return -1;
    }

    // The first food resting on its plate and the mouth the page traced, from a run of `base`.
    struct Rest {
        bool found = false;
        Point onPlate, mouth;
        std::string texture;
    };
    Rest plateAndMouth(const std::string& base, const std::string& size) {
        Rest rest;
        EXPECT_EQ(play(base + line({{"shot", "plate.png"}}) + line({{"dump", "feeding.json"}}) + line({{"quit", true}}),
                       size),
                  0)
            << output();
        rest.mouth = mouth();
        const json fed = dump("feeding.json");
        const json plate = node(fed, "plate");
        const json food = node(fed, "plateFood");
        if (rest.mouth.x <= 0 || plate.is_null() || food.is_null()) return rest;
        EXPECT_TRUE(plate["visible"].get<bool>());
        rest.onPlate = centre(food);
        EXPECT_TRUE(inside(rest.onPlate, plate)) << "the food lies on the plate";
        rest.texture = food.value("texture", "");
        rest.found = true;
        return rest;
    }
    // The plate's food carried to the mouth and held there until it is eaten; shots while it is
    // held and while it is chewed.
    static std::string feed(const Rest& rest) {
        return fingerTo(rest.onPlate, rest.mouth) + wait(0.2) + line({{"shot", "held.png"}}) + wait(0.25) +
               line({{"shot", "chewing.png"}}) + wait(1.8) + touch("up", rest.mouth) + wait(2.0) +
               line({{"dump", "next.json"}});
    }
    struct Played {
        int crunches = 0;
        std::vector<std::string> voices;  // the dinosaur's own sounds
    };
    Played playedBetween(double from, double to) const {
        Played played;
        for (const json& sound : eventsOf(trace_, "sound")) {
            const double t = sound["t"].get<double>();
            if (sound["action"] != "play" || t < from || t >= to) continue;
            const std::string file = sound["file"];
            if (file == "crunch1.mp3")
                ++played.crunches;
            else if (file.rfind(std::to_string(kDinosaur) + "_", 0) == 0)
                played.voices.push_back(file);
        }
        return played;
    }

    fs::path dir_;
    std::vector<json> trace_;
};

TEST_F(FeedingRunTest, AFoodHeldAtTheMouthIsChewedAndAnsweredAndAFoodThrownAwayIsNot) {
    const std::string size = "1024x768";
    const std::string base = solved(size);
    const Rest rest = plateAndMouth(base, size);
    ASSERT_TRUE(rest.found);
    const bool good = rest.texture.rfind(kGoodFamily, 0) == 0;

    // Held at the mouth until it is eaten, then a second food dropped far from the mouth.
    const Point far{rest.mouth.x > 512 ? 150.0 : 870.0, 600};
    const std::string toss =
        fingerTo(rest.onPlate, far, 10) + touch("up", far) + wait(2.0) + line({{"dump", "last.json"}});
    ASSERT_EQ(play(base + feed(rest) + toss + line({{"quit", true}}), size), 0) << output();

    const double firstDown = timeOfInput("touch", "down", 0);
    const double secondDown = timeOfInput("touch", "down", 1);
    ASSERT_GT(firstDown, 0);
    ASSERT_GT(secondDown, firstDown);
    const Played first = playedBetween(firstDown, secondDown);
    EXPECT_EQ(first.crunches, 12);
    const std::string prefix = std::to_string(kDinosaur) + (good ? "_good" : "_bad");
    ASSERT_FALSE(first.voices.empty()) << rest.texture;
    EXPECT_TRUE(first.voices.back() == prefix + "1.mp3" || first.voices.back() == prefix + "2.mp3")
        << first.voices.back() << " for " << rest.texture;

    const json next = dump("next.json");
    ASSERT_FALSE(node(next, "plateFood").is_null());
    EXPECT_TRUE(inside(centre(node(next, "plateFood")), node(next, "plate"))) << "a new food came";
    EXPECT_TRUE(node(next, "draggedFood").is_null());

    EXPECT_EQ(playedBetween(secondDown, 1e9).crunches, 0) << "a thrown food is not eaten";
    const json last = dump("last.json");
    EXPECT_TRUE(node(last, "draggedFood").is_null()) << "thrown and gone";
    EXPECT_TRUE(inside(centre(node(last, "plateFood")), node(last, "plate"))) << "and another food came";
}

TEST_F(FeedingRunTest, TapsOnTheDinosaurDoNothingBeforeTheSolveAndStartItsIdleActionsAfter) {
    const std::string size = "1024x768";
    const std::string base = solved(size);
    const json board = dump("board.json");
    // A point of the picture that no piece covers, so the tap reaches the dinosaur alone.
    const json picture = node(board, "dinoImage");
    ASSERT_FALSE(picture.is_null());
    Point free;
    bool found = false;
    const json& b = picture["box"];
    for (double fy = 0.3; fy <= 0.7 && !found; fy += 0.05)
        for (double fx = 0.3; fx <= 0.7 && !found; fx += 0.05) {
            const Point p{b[0].get<double>() + fx * b[2].get<double>(), b[1].get<double>() + fy * b[3].get<double>()};
            bool covered = false;
            for (int k = 1; !node(board, "piece" + std::to_string(k)).is_null(); ++k)
                covered |= inside(p, node(board, "piece" + std::to_string(k)));
            if (!covered) free = p, found = true;
        }
    ASSERT_TRUE(found);
    const std::string tapBefore = line({{"tap", {free.x, free.y}}}) + wait(0.5);
    // A tap in a state that ignores the draw does nothing, so each tap comes once the last action is over.
    const std::string tapsAfter =
        line({{"tap", {free.x, free.y}}}) + wait(4) + line({{"tap", {free.x, free.y}}}) + wait(4);
    const size_t cut = base.find("{\"drag\"");
    ASSERT_NE(cut, std::string::npos);
    ASSERT_EQ(play(base.substr(0, cut) + tapBefore + base.substr(cut) + tapsAfter + line({{"quit", true}}), size), 0)
        << output();

    std::vector<double> taps;  // the taps by place, not the menus' by node
    for (const json& input : eventsOf(trace_, "input"))
        if (input.value("kind", "") == "tap" && !input.contains("node")) taps.push_back(input["t"].get<double>());
    ASSERT_EQ(taps.size(), 3u);
    ASSERT_EQ(eventsOf(trace_, "feeding").size(), 1u);
    const double solvedAt = eventsOf(trace_, "feeding")[0]["t"].get<double>();
    ASSERT_LT(taps[0], solvedAt);
    for (const json& set : eventsOf(trace_, "skeleton animation")) {
        if (set["node"] != std::to_string(kDinosaur) + "_skeleton") continue;
        EXPECT_GE(set["t"].get<double>(), solvedAt) << "nothing moves before the solve";
    }

    // Each idle action and the voice it comes with ("" for none).
    const std::map<std::string, std::string> idle = {{"breath2", "_breath2.mp3"},
                                                     {"breath3", "_breath3.mp3"},
                                                     {"eat_good1", "_good1.mp3"},
                                                     {"eat_good2", "_good2.mp3"},
                                                     {"up", ""},
                                                     {"down", ""}};
    for (int n : {1, 2}) {
        const double tap = taps[n];
        ASSERT_GT(tap, solvedAt);
        const auto answered = creatureAnimationsFrom(tap);
        ASSERT_FALSE(answered.empty());
        const auto action = idle.find(answered.front());
        ASSERT_NE(action, idle.end()) << answered.front();
        const Played played = playedBetween(tap, tap + 0.01);
        if (action->second.empty())
            EXPECT_TRUE(played.voices.empty()) << answered.front();
        else
            EXPECT_EQ(played.voices, std::vector<std::string>{std::to_string(kDinosaur) + action->second});
    }
}

class FeedingShapeRunTest : public FeedingRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FeedingShapeRunTest, EveryScreenShapeFeedsAtTheMouth) {
    const std::string size = GetParam();
    // Three runs of half a minute of game time each; sanitizer runs keep the smallest screen.
    if (std::getenv("OSSAVALE_SKIP_SLOW") && size != "1280x800") GTEST_SKIP() << "slow at " << size;
    const std::string base = solved(size);
    const Rest rest = plateAndMouth(base, size);
    ASSERT_TRUE(rest.found);
    ASSERT_EQ(play(base + feed(rest) + line({{"quit", true}}), size), 0) << output();
    EXPECT_EQ(playedBetween(timeOfInput("touch", "down", 0), 1e9).crunches, 12);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FeedingShapeRunTest, ::testing::Values("1280x800", "1920x1080", "2160x1080"),
                         [](const ::testing::TestParamInfo<const char*>& shape) {
                             std::string name = shape.param;
                             name[name.find('x')] = '_';
                             return "size" + name;
                         });

}  // namespace
