// Whole playthroughs of the game from a fresh install, each run of the program going on from the
// data the last one left: the expedition (map, dig, bones page, one dinosaur after another) and
// the information panel's reset of it; every puzzle solved, with its dinosaur's feeding; a
// picture painted with every pen, magic and the rubber, and saved. Each ends by reading the
// progress file, the settings and the trace.
//
// The suite plays a short form (the first two dinosaurs); OSSAVALE_FULL_PLAYTHROUGH=1 plays all
// eighteen. Scripts are generated: each dinosaur's dig is first looked at (which bones, which
// key), its bones page dumped, then played with the drags those dumps call for.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "host/BoneTray.h"
#include "host/ExpeditionScript.h"
#include "host/GameRunFixture.h"
#include "host/ParentalGate.h"
#include "support/PuzzleSolver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kDinosaurs = 18;

// How many dinosaurs a playthrough goes through: all of them when asked, else the first two (the
// first alone in the slower sanitized pass).
int dinosaursToPlay() {
    const char* full = std::getenv("OSSAVALE_FULL_PLAYTHROUGH");
    if (full && std::string(full) != "0") return kDinosaurs;
    return std::getenv("OSSAVALE_SKIP_SLOW") ? 1 : 2;
}

using e2e::centreOf;
using e2e::eachNode;
using e2e::fingerTo;
using e2e::line;
using e2e::named;
using e2e::Point;
using e2e::tapNode;
using e2e::toTheMap;
using e2e::touch;
using e2e::wait;
using e2e::withTexture;

std::string quit() {
    return line({{"quit", true}});
}
// Whether the dinosaur `key` is marked found (1) or not (0) in the progress file's text.
bool marked(const std::string& progress, int key, int found) {
    return progress.find("id=\"" + std::to_string(key) + "\" found=\"" + std::to_string(found) + "\"") !=
           std::string::npos;
}
std::string settingInt(const std::string& key, int value) {
    return "<int key=\"" + key + "\">" + std::to_string(value) + "</int>";
}

// The map, the dig at the pawn's site with every one of `bones` dug up, and the bones page.
std::string toTheBonesPage(const std::vector<std::string>& bones) {
    return toTheMap() + tapNode("pedina.png") + wait(2.5) + e2e::digUp(bones) + e2e::onToTheBonesPage();
}

class PlaythroughTest : public GameRunFixture {
protected:
    // The dig at the pawn's site: the dinosaur's key and the bone pictures in its pits.
    int digAtThePawn(std::vector<std::string>& bones, const std::string& options = "") {
        EXPECT_EQ(play(toTheMap() + tapNode("pedina.png") + wait(2.5) + line({{"dump", "dig.json"}}) + quit(), options),
                  0)
            << output();
        int key = 0;
        const std::regex pit("bone([0-9]+)_([0-9]+)\\.png");
        eachNode(dump("dig.json"), [&](const json& node) {
            std::smatch match;
            const std::string texture = node.value("texture", "");
            if (!std::regex_match(texture, match, pit)) return;
            key = std::stoi(match[1]);
            if (std::find(bones.begin(), bones.end(), texture) == bones.end()) bones.push_back(texture);
        });
        return key;
    }

    // The drags that take every bone of the dumped page from the tray to its place.
    std::string assembly(const json& page, int key, double height) const {
        return e2e::assembly(page, assets(), key, height);
    }

    size_t analytics(const std::string& category, const std::string& action) const {
        size_t n = 0;
        for (const json& event : events("analytics"))
            n += event.value("category", "") == category && event.value("action", "") == action;
        return n;
    }
    size_t errors() const {
        size_t n = 0;
        for (const json& event : events("analytics")) {
            n += event.value("category", "") == "Error";
            EXPECT_NE(event.value("category", ""), "Error") << event.dump();
        }
        return n;
    }
};

TEST_F(PlaythroughTest, TheWholeExpeditionFromAFreshInstallThenTheInformationPanelsReset) {
    const int count = dinosaursToPlay();
    std::set<int> keys;
    for (int found = 0; found < count; ++found) {
        SCOPED_TRACE("dinosaur " + std::to_string(found + 1));
        std::vector<std::string> bones;
        const int key = digAtThePawn(bones);
        ASSERT_GE(key, 1);
        ASSERT_LE(key, kDinosaurs);
        ASSERT_FALSE(bones.empty());
        EXPECT_TRUE(keys.insert(key).second) << "the pawn came back to dinosaur " << key;

        ASSERT_EQ(play(toTheBonesPage(bones) + line({{"dump", "bones.json"}}) + quit()), 0) << output();
        const std::string road = toTheBonesPage(bones) + assembly(dump("bones.json"), key, 768);
        // The win, and the notebook opening by itself.
        ASSERT_EQ(play(road + wait(7) + line({{"dump", "notebook.json"}}) + quit()), 0) << output();

        EXPECT_EQ(analytics("End", "Dig"), 1u);
        EXPECT_EQ(analytics("End", "Bones"), 1u);
        EXPECT_EQ(errors(), 0u);
        EXPECT_NE(named(dump("notebook.json"), "infoPanel"), nullptr) << "no notebook for dinosaur " << key;
        const std::string progress = readData("found_dinosauro.xml");
        for (int other = 1; other <= kDinosaurs; ++other)
            EXPECT_TRUE(marked(progress, other, keys.count(other) ? 1 : 0)) << other << "\n" << progress;
        EXPECT_NE(readData("settings.xml").find(settingInt("POS_PEDINA", found + 1)), std::string::npos)
            << readData("settings.xml");
    }

    // The map shows each find's thumbnail, and a question mark for the rest.
    ASSERT_EQ(play(toTheMap() + line({{"dump", "map.json"}}) + quit()), 0) << output();
    const json map = dump("map.json");
    size_t questions = 0;
    eachNode(map, [&](const json& node) { questions += node.value("texture", "") == "map_puntointerrogativo.png"; });
    EXPECT_EQ(questions, size_t(kDinosaurs - count));
    for (const int key : keys) EXPECT_NE(withTexture(map, "thumb" + std::to_string(key) + ".png"), nullptr) << key;
    EXPECT_EQ(count < kDinosaurs, named(map, "pedina") != nullptr) << "a pawn while sites are left";

    // The reset: the grown-ups' sum, yes, and the next map starts the expedition again.
    const std::string toGate = wait(12) + tapNode("settingsButton") + wait(1.5);
    ASSERT_EQ(play(toGate + line({{"dump", "gate.json"}}) + quit()), 0) << output();
    const int answer = e2e::gateAnswer(dump("gate.json"));
    ASSERT_GE(answer, 1);
    ASSERT_EQ(play(toGate + tapNode("kidscontrol_btn_" + std::to_string(answer) + ".png") + wait(1.5) +
                   line({{"drag", {{512, 250}, {512, 600}}}, {"seconds", 0.5}}) + wait(1) + tapNode("resetButton") +
                   wait(1.5) + tapNode("btnok.png") + wait(1) + line({{"key", "back"}}) + wait(1) +
                   tapNode("bonesButton") + wait(6.5) + line({{"dump", "reset_map.json"}}) + quit()),
              0)
        << output();
    const std::string progress = readData("found_dinosauro.xml");
    for (int key = 1; key <= kDinosaurs; ++key) EXPECT_TRUE(marked(progress, key, 0)) << key << "\n" << progress;
    EXPECT_NE(readData("settings.xml").find(settingInt("POS_PEDINA", 0)), std::string::npos);
    questions = 0;
    eachNode(dump("reset_map.json"),
             [&](const json& node) { questions += node.value("texture", "") == "map_puntointerrogativo.png"; });
    EXPECT_EQ(questions, size_t(kDinosaurs));
    EXPECT_NE(named(dump("reset_map.json"), "pedina"), nullptr);
}

// Home, the puzzle menu once its buttons are in, the dinosaur's puzzle, the board after its scatter.
std::string toTheBoard(int dinosaur) {
    return wait(10) + tapNode("main_btn_puzzle.png") + wait(4) + tapNode("btn" + std::to_string(dinosaur) + ".png") +
           wait(4) + line({{"dump", "board.json"}});
}

TEST_F(PlaythroughTest, EveryPuzzleSolvedAndItsDinosaurFed) {
    // The same wall clock every run, so the same board.
    const std::string clock = "--clock 1800000000.25";
    const int count = dinosaursToPlay();
    for (int dinosaur = 1; dinosaur <= count; ++dinosaur) {
        SCOPED_TRACE("dinosaur " + std::to_string(dinosaur));
        ASSERT_EQ(play(toTheBoard(dinosaur) + quit(), clock), 0) << output();
        std::string error;
        auto drags = PuzzleSolver::solve(assets(), dinosaur, (dir_ / "shots" / "board.json").string(), error);
        ASSERT_FALSE(drags.empty()) << error;
        // The celebration, the creature's entry and the first food's fall.
        const std::string solved = toTheBoard(dinosaur) + PuzzleSolver::script(drags) + wait(2.5);
        ASSERT_EQ(play(solved + line({{"dump", "feeding.json"}}) + quit(), clock), 0) << output();
        ASSERT_EQ(events("feeding").size(), 1u) << "the feeding started";
        const Point mouth{events("feeding")[0]["mouth"][0].get<double>(),
                          events("feeding")[0]["mouth"][1].get<double>()};
        const json feeding = dump("feeding.json");
        const json* food = named(feeding, "plateFood");
        ASSERT_NE(food, nullptr);

        // The food carried to the mouth and held there until it is eaten.
        ASSERT_EQ(play(solved + fingerTo(centreOf(*food), mouth) + wait(2.25) + touch("up", mouth) + wait(2) +
                           line({{"dump", "fed.json"}}) + quit(),
                       clock),
                  0)
            << output();
        EXPECT_EQ(analytics("Start", "Puzzle"), 1u);
        EXPECT_EQ(analytics("End", "Puzzle"), 1u);
        EXPECT_EQ(errors(), 0u);
        size_t snaps = 0, crunches = 0;
        for (const std::string& file : soundsStarted()) crunches += file == "crunch1.mp3";
        for (const json& event : events("analytics"))
            snaps += event.value("category", "") == "End" && event.value("label", "") == std::to_string(dinosaur);
        EXPECT_EQ(snaps, 1u) << "the end names the dinosaur";
        EXPECT_EQ(crunches, 12u) << "the food was eaten";
        const json fed = dump("fed.json");
        EXPECT_NE(named(fed, "plateFood"), nullptr) << "a new food came";
    }
    // Puzzles find nothing on the expedition; the first run is over.
    EXPECT_EQ(readData("found_dinosauro.xml").find("found=\"1\""), std::string::npos);
    EXPECT_NE(readData("settings.xml").find("<bool key=\"UDEF_FIRSTRUN\">false</bool>"), std::string::npos)
        << readData("settings.xml");
}

// A finger on the pen column moved by `dy` points, resting before it lifts (so it does not glide).
std::string scrollPens(double dy) {
    const Point at{1010, dy > 0 ? 250.0 : 650.0};
    std::string script = touch("down", at);
    for (int i = 1; i <= 20; ++i) script += wait(1.0 / 60.0) + touch("move", {at.x, at.y + dy * i / 20});
    return script + wait(0.4) + touch("up", {at.x, at.y + dy}) + wait(0.5);
}
// A short stroke in the bottom margin, under the drawing, centred on x.
std::string stroke(double x) {
    return line({{"drag", {{x - 10, 40}, {x + 10, 40}}}, {"seconds", 0.3}});
}

TEST_F(PlaythroughTest, APicturePaintedWithEveryPenMagicAndTheRubberThenSaved) {
    constexpr int kPens = 16;
    constexpr int kRubber = 17;
    // Clear of the tool bar in the bottom-right corner.
    auto strokeX = [](int pen) { return 30.0 + 36.0 * (pen - 1); };
    std::string script = wait(10) + tapNode("main_btn_puzzle.png") + wait(3) + tapNode("btn1.png") + wait(3) +
                         tapNode("btn_paint.png") + wait(4) + line({{"shot", "blank.png"}});
    auto usePen = [&](int pen) { script += tapNode("pen" + std::to_string(pen)) + wait(0.6) + stroke(strokeX(pen)); };
    // The column shows the middle pens; it scrolls for the last ones, then for the first.
    for (int pen = 5; pen <= 12; ++pen) usePen(pen);
    script += scrollPens(320);
    for (int pen = 13; pen <= kPens; ++pen) usePen(pen);
    script += scrollPens(-640);
    for (int pen = 1; pen <= 4; ++pen) usePen(pen);
    script += line({{"shot", "pens.png"}});
    // Magic on: a stroke begun beside the drawing paints there too.
    script += tapNode("magicButton") + wait(0.3) + line({{"drag", {{50, 250}, {50, 500}}}, {"seconds", 0.5}});
    // The rubber over the first four strokes.
    script += tapNode("pen" + std::to_string(kRubber)) + wait(0.6) +
              line({{"drag", {{strokeX(1) - 15, 40}, {strokeX(4) + 15, 40}}}, {"seconds", 0.6}}) +
              line({{"shot", "rubbed.png"}}) + tapNode("saveButton") + wait(5) + quit();
    ASSERT_EQ(play(script), 0) << output();

    const auto blank = engine::Image::load((dir_ / "shots" / "blank.png").string());
    const auto pens = engine::Image::load((dir_ / "shots" / "pens.png").string());
    const auto rubbed = engine::Image::load((dir_ / "shots" / "rubbed.png").string());
    ASSERT_TRUE(blank && pens && rubbed);
    // Pixels from the bottom-left, in points of the 1024 x 768 run.
    auto at = [](const engine::Image& image, double x, double y) {
        return image.pixel(int(x), image.height() - 1 - int(y));
    };
    auto same = [](engine::Color4B a, engine::Color4B b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    };
    std::set<std::tuple<int, int, int>> colours;
    for (int pen = 1; pen <= kPens; ++pen) {
        const engine::Color4B c = at(*pens, strokeX(pen), 40);
        EXPECT_FALSE(same(c, at(*blank, strokeX(pen), 40), 20)) << "pen " << pen << " painted nothing";
        colours.insert({c.r / 16, c.g / 16, c.b / 16});
    }
    EXPECT_GE(colours.size(), size_t(kPens) - 2) << "the pens paint colours of their own";
    for (int pen = 1; pen <= 4; ++pen)
        EXPECT_TRUE(same(at(*rubbed, strokeX(pen), 40), at(*blank, strokeX(pen), 40), 6)) << "rubbed out " << pen;
    EXPECT_TRUE(same(at(*rubbed, strokeX(8), 40), at(*pens, strokeX(8), 40), 6)) << "the rubber stayed on its way";
    EXPECT_FALSE(same(at(*rubbed, 50, 380), at(*blank, 50, 380), 20)) << "magic painted beside the drawing";

    // Saved: the picture is in the photos.
    size_t photos = 0;
    if (fs::exists(dir_ / "shots" / "photos"))
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "shots" / "photos")) ++photos;
    EXPECT_EQ(photos, 1u);
    size_t screenshots = 0;
    for (const json& call : events("bridge")) screenshots += call["op"] == "takeScreenshot";
    EXPECT_EQ(screenshots, 1u);
    size_t suns = 0;
    for (const std::string& file : soundsStarted()) suns += file == "sole.mp3";
    EXPECT_EQ(suns, 1u) << "magic's sound";
    EXPECT_EQ(errors(), 0u);
    EXPECT_NE(readData("settings.xml").find("<bool key=\"MAGIC_BORDER_DISABLED\">false</bool>"), std::string::npos)
        << readData("settings.xml");
    EXPECT_EQ(readData("found_dinosauro.xml").find("found=\"1\""), std::string::npos);
}

// Not a check of its own: the shots tools/page-sheet lays out. With OSSAVALE_PAGE_SHEET=DIR and
// OSSAVALE_PAGE_SHEET_RUN=WxH_LANG, every page at that size and in that language is shot into
// DIR/WxH_LANG/PAGE.png, on the same roads the playthroughs take.
TEST_F(PlaythroughTest, ShotsOfEveryPageForThePageSheet) {
    const char* sheet = std::getenv("OSSAVALE_PAGE_SHEET");
    const char* run = std::getenv("OSSAVALE_PAGE_SHEET_RUN");
    if (!sheet || !run) GTEST_SKIP() << "OSSAVALE_PAGE_SHEET and OSSAVALE_PAGE_SHEET_RUN name the shots to take";
    const std::string name = run, size = name.substr(0, name.find('_')), language = name.substr(name.find('_') + 1);
    const double height = std::stod(size.substr(size.find('x') + 1));
    const fs::path out = fs::path(sheet) / name;
    fs::create_directories(out);
    const std::string options = "--size " + size + " --language " + language + " --clock 1800000000.25";
    auto shoot = [&](const std::string& script) {
        ASSERT_EQ(play(script + quit(), options), 0) << output();
        for (const auto& entry : fs::directory_iterator(dir_ / "shots"))
            if (entry.path().extension() == ".png")
                fs::copy(entry.path(), out / entry.path().filename(), fs::copy_options::overwrite_existing);
    };
    auto shot = [](const std::string& page) { return line({{"shot", page + ".png"}}); };

    // The home page once it has faded in: its buttons take no tap before.
    shoot(wait(6) + shot("splash") + wait(6) + shot("home") + tapNode("main_btn_puzzle.png") + wait(4) +
          shot("puzzle_menu"));
    // The information panel, past the grown-ups' sum.
    const std::string toGate = wait(12) + tapNode("settingsButton") + wait(1.5);
    shoot(toGate + line({{"dump", "gate.json"}}));
    const int answer = e2e::gateAnswer(dump("gate.json"));
    shoot(toGate + tapNode("kidscontrol_btn_" + std::to_string(answer) + ".png") + wait(1.5) + shot("info_panel"));
    // The puzzle, its paint page, and the feeding once it is solved.
    shoot(toTheBoard(1) + shot("puzzle") + tapNode("btn_paint.png") + wait(4) + shot("paint"));
    std::string error;
    const auto drags = PuzzleSolver::solve(assets(), 1, (dir_ / "shots" / "board.json").string(), error);
    ASSERT_FALSE(drags.empty()) << error;
    shoot(toTheBoard(1) + PuzzleSolver::script(drags) + wait(3.5) + shot("feeding"));
    // The expedition: the map, the dig, the bones page and the notebook after the win.
    freshData();
    std::vector<std::string> bones;
    const int key = digAtThePawn(bones, options);
    ASSERT_GE(key, 1);
    ASSERT_EQ(play(toTheBonesPage(bones) + line({{"dump", "bones.json"}}) + quit(), options), 0) << output();
    const std::string assembled = assembly(dump("bones.json"), key, height);
    freshData();
    shoot(toTheMap() + shot("map") + tapNode("pedina.png") + wait(2.5) + shot("dig") + e2e::digUp(bones) +
          e2e::onToTheBonesPage() + shot("bones") + assembled + wait(7) + shot("notebook"));
}

}  // namespace
