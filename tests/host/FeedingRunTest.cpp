// End-to-end runs of the feeding game: a solved puzzle's dinosaur fed at its mouth (twelve
// crunches, then its reaction, then a new food), a food thrown away, and taps on the dinosaur
// before and after the solve. Shots in the four aspect classes while a food is held and chewed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/DumpTree.h"
#include "host/GameRunFixture.h"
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

using e2e::fingerTo;
using e2e::line;
using e2e::Point;
using e2e::touch;
using e2e::wait;

class FeedingRunTest : public GameRunFixture {
protected:
    // A run on a fresh data folder at `size`, with the clock the board's layout is drawn from.
    int play(const std::string& script, const std::string& size) {
        freshData();
        return GameRunFixture::play(script, "--size " + size + " --clock 1800000000.25");
    }
    // The road to the board with every piece dragged home and the feeding started.
    std::string solved(const std::string& size) {
        EXPECT_EQ(play(std::string(kToBoard) + line({{"quit", true}}), size), 0) << output();
        std::string error;
        const auto drags = PuzzleSolver::solve(assets(), kDinosaur, (dir_ / "shots" / "board.json").string(), error);
        EXPECT_FALSE(drags.empty()) << error;
        board_ = dump("board.json");
        return std::string(kToBoard) + PuzzleSolver::script(drags) + kFeedingStarts;
    }
    // The first node of that name in drawing order; null when there is none.
    static json node(const json& tree, const std::string& name) {
        const json* found = e2e::named(tree, name);
        return found ? *found : json();
    }
    static Point centre(const json& n) { return e2e::centreOf(n); }
    static bool inside(Point p, const json& n) {
        const json& b = n["box"];
        return p.x >= b[0].get<double>() && p.x <= b[0].get<double>() + b[2].get<double>() &&
               p.y >= b[1].get<double>() && p.y <= b[1].get<double>() + b[3].get<double>();
    }
    // The creature's animations set from `t` on.
    std::vector<std::string> creatureAnimationsFrom(double t) const {
        std::vector<std::string> names;
        for (const json& set : events("skeleton animation"))
            if (set["node"] == std::to_string(kDinosaur) + "_skeleton" && set["t"].get<double>() >= t)
                names.push_back(set["name"]);
        return names;
    }
    // When the nth input of that kind (and touch phase) came; -1 when there is none.
    double timeOfInput(const std::string& kind, const std::string& phase, int nth = 0) const {
        for (const json& input : events("input"))
            if (input.value("kind", "") == kind && input.value("phase", "") == phase && nth-- == 0)
                return input["t"].get<double>();
        return -1;
    }

    // Where the feeding happens at `size`, worked out before the run: the food resting on the plate
    // (the plate 0.2 of the screen height tall in the bottom-left corner, the food at its middle and
    // 0.75 of its height) and the mouth (the skeleton file's "mouth" bone in its set-up pose, placed
    // and scaled as the board's picture).
    struct Rest {
        Point onPlate, mouth;
    };
    Rest expectedRest(const std::string& size) const {
        const double height = std::stod(size.substr(size.find('x') + 1));
        const auto [plateWidth, plateHeight] = pngSize(assets() + "/piatto.png");
        const Point plate{static_cast<double>(plateWidth), static_cast<double>(plateHeight)};
        const double plateScale = height / plate.y * 0.2;
        const json picture = node(board_, "dinoImage");
        const double scale =
            picture["box"][2].get<double>() / pngSize(assets() + "/" + std::to_string(kDinosaur) + ".png").first;
        const Point mouth = boneInSkeleton("mouth");
        return {{plate.x * plateScale / 2, 0.75 * plate.y * plateScale},
                {centre(picture).x + scale * mouth.x, centre(picture).y + scale * mouth.y}};
    }
    // The run's own account agrees: the traced mouth, the food on the plate ("feeding.json");
    // the food's picture.
    std::string checkRest(const Rest& rest) const {
        const auto feeding = events("feeding");
        EXPECT_EQ(feeding.size(), 1u);
        if (feeding.size() != 1) return "";
        EXPECT_NEAR(feeding[0]["mouth"][0].get<double>(), rest.mouth.x, 0.5);
        EXPECT_NEAR(feeding[0]["mouth"][1].get<double>(), rest.mouth.y, 0.5);
        const json fed = dump("feeding.json");
        const json plate = node(fed, "plate");
        const json food = node(fed, "plateFood");
        EXPECT_FALSE(plate.is_null());
        EXPECT_FALSE(food.is_null());
        if (plate.is_null() || food.is_null()) return "";
        EXPECT_TRUE(plate["visible"].get<bool>());
        EXPECT_NEAR(centre(food).x, rest.onPlate.x, 0.5);
        EXPECT_NEAR(centre(food).y, rest.onPlate.y, 0.5);
        EXPECT_TRUE(inside(rest.onPlate, plate)) << "the food lies on the plate";
        return food.value("texture", "");
    }
    // A bone's place in its skeleton's space, in the set-up pose of the dinosaur's skeleton file.
    static Point boneInSkeleton(const std::string& name) {
        std::ifstream in(assets() + "/" + std::to_string(kDinosaur) + "_skeleton.json");
        const json skeleton = json::parse(in, nullptr, false);
        std::map<std::string, json> bones;
        for (const json& bone : skeleton["bones"]) bones[bone["name"]] = bone;
        // Parent first: a * b applies b, then a.
        struct Affine {
            double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
            Affine then(const Affine& l) const {
                return {a * l.a + c * l.b, b * l.a + d * l.b,        a * l.c + c * l.d,
                        b * l.c + d * l.d, a * l.tx + c * l.ty + tx, b * l.tx + d * l.ty + ty};
            }
        };
        std::function<Affine(const std::string&)> world = [&](const std::string& bone) -> Affine {
            const json& b = bones[bone];
            EXPECT_FALSE(b.contains("shearX") || b.contains("shearY") || b.contains("inherit")) << bone;
            const double r = b.value("rotation", 0.0) * M_PI / 180.0;
            const double sx = b.value("scaleX", 1.0), sy = b.value("scaleY", 1.0);
            const Affine local{std::cos(r) * sx, std::sin(r) * sx,  -std::sin(r) * sy,
                               std::cos(r) * sy, b.value("x", 0.0), b.value("y", 0.0)};
            return b.contains("parent") ? world(b["parent"]).then(local) : local;
        };
        const Affine at = world(name);
        return {at.tx, at.ty};
    }
    // The plate's food carried to the mouth and held there until it is eaten; shots of the plate,
    // of the food held and of the chewing.
    static std::string feed(const Rest& rest) {
        return line({{"shot", "plate.png"}}) + line({{"dump", "feeding.json"}}) + fingerTo(rest.onPlate, rest.mouth) +
               wait(0.2) + line({{"shot", "held.png"}}) + wait(0.25) + line({{"shot", "chewing.png"}}) + wait(1.8) +
               touch("up", rest.mouth) + wait(2.0) + line({{"dump", "next.json"}});
    }
    struct Played {
        int crunches = 0;
        std::vector<std::string> voices;  // the dinosaur's own sounds
    };
    Played playedBetween(double from, double to) const {
        Played played;
        for (const json& sound : events("sound")) {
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

    json board_;  // the board as the solving drags found it
};

TEST_F(FeedingRunTest, AFoodHeldAtTheMouthIsChewedAndAnsweredAndAFoodThrownAwayIsNot) {
    const std::string size = "1024x768";
    const std::string base = solved(size);
    const Rest rest = expectedRest(size);

    // Held at the mouth until it is eaten, then a second food dropped far from the mouth.
    const Point far{rest.mouth.x > 512 ? 150.0 : 870.0, 600};
    const std::string toss =
        fingerTo(rest.onPlate, far, 10) + touch("up", far) + wait(2.0) + line({{"dump", "last.json"}});
    ASSERT_EQ(play(base + feed(rest) + toss + line({{"quit", true}}), size), 0) << output();
    const std::string texture = checkRest(rest);
    const bool good = texture.rfind(kGoodFamily, 0) == 0;

    const double firstDown = timeOfInput("touch", "down", 0);
    const double secondDown = timeOfInput("touch", "down", 1);
    ASSERT_GT(firstDown, 0);
    ASSERT_GT(secondDown, firstDown);
    const Played first = playedBetween(firstDown, secondDown);
    EXPECT_EQ(first.crunches, 12);
    const std::string prefix = std::to_string(kDinosaur) + (good ? "_good" : "_bad");
    ASSERT_FALSE(first.voices.empty()) << texture;
    EXPECT_TRUE(first.voices.back() == prefix + "1.mp3" || first.voices.back() == prefix + "2.mp3")
        << first.voices.back() << " for " << texture;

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
    const json& board = board_;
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
    for (const json& input : events("input"))
        if (input.value("kind", "") == "tap" && !input.contains("node")) taps.push_back(input["t"].get<double>());
    ASSERT_EQ(taps.size(), 3u);
    ASSERT_EQ(events("feeding").size(), 1u);
    const double solvedAt = events("feeding")[0]["t"].get<double>();
    ASSERT_LT(taps[0], solvedAt);
    for (const json& set : events("skeleton animation")) {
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
    // Two runs of half a minute of game time each; sanitizer runs keep the smallest screen.
    if (std::getenv("OSSAVALE_SKIP_SLOW") && size != "1280x800") GTEST_SKIP() << "slow at " << size;
    const std::string base = solved(size);
    const Rest rest = expectedRest(size);
    ASSERT_EQ(play(base + feed(rest) + line({{"quit", true}}), size), 0) << output();
    checkRest(rest);
    EXPECT_EQ(playedBetween(timeOfInput("touch", "down", 0), 1e9).crunches, 12);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FeedingShapeRunTest, ::testing::Values("1280x800", "1920x1080", "2160x1080"),
                         [](const ::testing::TestParamInfo<const char*>& shape) {
                             std::string name = shape.param;
                             name[name.find('x')] = '_';
                             return "size" + name;
                         });

}  // namespace
