// End-to-end runs of the home page, the puzzle menu and the information panel through the
// headless runner, as a child (and a parent) would play them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameRunFixture.h"
#include "host/ParentalGate.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test plays one script through the game program, then checks what the run left behind: node
// dumps, trace events, shots and data files. Trees are flattened to lists first, so a lookup by
// name or class does not depend on how deep a node sits.
class MenusEndToEndTest : public GameRunFixture {
protected:
    // gtest builds a new fixture object for each test, so every test here starts from seed 3.
    MenusEndToEndTest() { seed_ = 3; }

    // A headless run of `script` at 1024 x 768 on a data folder of its own (kept between runs of
    // one test unless `freshData`); returns the exit code.
    int play(const std::string& script, bool fresh = true) {
        // Passing false keeps files that a test has put into the data folder before the run; the
        // last test relies on it.
        if (fresh) freshData();
        return GameRunFixture::play(script, "--size 1024x768");
    }
    // Whole strings are compared, so the item must be the exact entry. The cast lets the result be
    // compared with plain int literals.
    int count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
    // Nodes of a dump, depth first.
    static void collect(const json& node, std::vector<json>& out) {
        // A parent goes in before its children, and siblings keep their order. Each entry is a
        // copy with its whole subtree.
        out.push_back(node);
        if (node.contains("children"))
            for (const json& child : node["children"]) collect(child, out);
    }
    // The result owns its copies, so it may be built from a temporary dump and used after that
    // tree is gone.
    static std::vector<json> nodesOf(const json& tree) {
        std::vector<json> nodes;
        collect(tree, nodes);
        return nodes;
    }
    // The pointer leads into the caller's list, so that list must stay alive and unchanged while
    // it is used. With duplicate names the first in depth-first order wins; a node without a name
    // reads as empty and does not break the search.
    static const json* named(const std::vector<json>& nodes, const std::string& name) {
        for (const json& node : nodes)
            if (node.value("name", "") == name) return &node;
        return nullptr;
    }
    // "shown KORVO_MessageBox" / "removed KORVO_MessageBox", in order.
    std::vector<std::string> boxes() const {
        std::vector<std::string> lines;
        for (const json& overlay : events("overlay"))
            if (overlay["class"] == "KORVO_MessageBox") lines.push_back(overlay["action"].get<std::string>());
        return lines;
    }
};

// The trailing newline matters: scripts are built by joining such pieces, one JSON command to a
// line.
constexpr const char* kToHome = "{\"wait\": 12}\n";

TEST_F(MenusEndToEndTest, HomeThumbsUpOneExitBoxAtATimeAndYesEndsTheGame) {
    // The run must end with code 0 even though the game closes itself before the script reaches
    // its quit line.
    ASSERT_EQ(play(std::string(kToHome) + "{\"dump\": \"home.json\"}\n"
                                          "{\"tap\": [512, 250]}\n"  // the professor's coat
                                          "{\"wait\": 0.5}\n"
                                          "{\"key\": \"back\"}\n{\"key\": \"back\"}\n"
                                          "{\"wait\": 1.5}\n{\"dump\": \"one box.json\"}\n"
                                          "{\"key\": \"back\"}\n{\"wait\": 1.5}\n"
                                          "{\"key\": \"back\"}\n{\"wait\": 1.5}\n"
                                          "{\"tap\": {\"node\": \"btnok.png\"}}\n"
                                          "{\"wait\": 1}\n{\"shot\": \"after the end.png\"}\n{\"quit\": true}\n"),
              0)
        << output();
    const std::vector<json> home = nodesOf(dump("home.json"));
    for (const char* name : {"puzzleButton", "bonesButton", "otherGamesButton", "settingsButton", "professor", "title",
                             "subtitle", "light6"})
        EXPECT_NE(named(home, name), nullptr) << name;

    // Shown, a second later a thumbs-up; the tap gives another, each with its sound.
    EXPECT_EQ(count(soundsStarted(), "main_prof_sound.mp3"), 2);
    int thumbsUp = 0;
    // Each comparison adds 0 or 1, and an event without a name adds 0.
    for (const json& animation : events("skeleton animation"))
        thumbsUp += animation.value("name", "") == "anim_pollice";
    EXPECT_EQ(thumbsUp, 2);

    // Two quick presses: one box; the key in the resting box closes it; the next opens a new one.
    std::vector<json> oneBox = nodesOf(dump("one box.json"));
    EXPECT_EQ(std::count_if(oneBox.begin(), oneBox.end(),
                            [](const json& node) { return node["class"] == "KORVO_MessageBox"; }),
              1);
    // The four presses and the tap trace as follows: press one shows a box, press two adds
    // nothing, press three removes it, press four shows the second, and the yes tap removes that
    // one.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"shown", "removed", "shown", "removed"}));

    const auto ends = events("end of game");
    // The size is asserted first because the next line indexes the first entry.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["script lines left"], 2) << "the shot and the quit never ran";
    EXPECT_TRUE(events("quit").empty()) << "the game ended by itself";
    // Checks on disk, independently of the trace, that the script stopped before its shot.
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "after the end.png"));
}

TEST_F(MenusEndToEndTest, ThePuzzleMenuGlidesInAndADinosaurOpensItsPuzzle) {
    ASSERT_EQ(play(std::string(kToHome) + "{\"tap\": {\"node\": \"puzzleButton\"}}\n"
                                          "{\"wait\": 4.6}\n{\"dump\": \"menu.json\"}\n"
                                          "{\"tap\": {\"node\": \"btn7.png\"}}\n{\"wait\": 3}\n{\"quit\": true}\n"),
              0)
        << output();
    std::vector<std::pair<int, int>> switches;  // (to, transition)
    // The whole list is compared in order, so an extra scene change fails the test as surely as a
    // missing one.
    for (const json& run : events("runScene")) switches.emplace_back(run["to"], run["transition"]);
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{0, 7}, {1, 0}})) << "a slide from the right, the curtain";
    ASSERT_EQ(events("key").size(), 1u);
    // The number must match the button tapped, btn7.png.
    EXPECT_EQ(events("key")[0]["value"], 7);

    const std::vector<json> menu = nodesOf(dump("menu.json"));
    int buttons = 0;
    for (const json& node : menu) {
        const std::string texture = node.value("name", "");
        // The pattern must match the whole name, so btnok.png or backButton is skipped and only
        // numbered buttons are measured.
        if (!std::regex_match(texture, std::regex("btn[0-9]+\\.png"))) continue;
        ++buttons;
        // A box is x, y, width, height, so x plus width is the right edge. Eight buttons' widths
        // fill the screen: 1024 / 8 = 128, give or take half a point.
        const auto box = node["box"];
        EXPECT_GE(box[0].get<double>(), 0.0) << texture;
        EXPECT_LE(box[0].get<double>() + box[2].get<double>(), 1024.0) << texture;
        EXPECT_NEAR(box[2].get<double>(), 1024.0 / 8.0, 0.5) << texture;
    }
    // Without this count the loop above would also pass on a menu with no buttons at all.
    EXPECT_EQ(buttons, 18);
    const json* back = named(menu, "backButton");
    ASSERT_NE(back, nullptr);
    // y grows upwards, so y plus height is the top edge: 768 - 7.68 = 760.32, one hundredth of the
    // screen height below the top.
    EXPECT_NEAR((*back)["box"][1].get<double>() + (*back)["box"][3].get<double>(), 768.0 - 7.68, 0.5)
        << "the back button has come down into its corner";
}

TEST_F(MenusEndToEndTest, TheWayBackFromThePuzzleMenuIsTakenOnce) {
    // The second press comes only 0.2 after the first, while the way home is already under way,
    // and must not start another scene change.
    ASSERT_EQ(play(std::string(kToHome) + "{\"tap\": {\"node\": \"puzzleButton\"}}\n{\"wait\": 4.6}\n"
                                          "{\"key\": \"back\"}\n{\"wait\": 0.2}\n{\"key\": \"back\"}\n"
                                          "{\"wait\": 2}\n{\"dump\": \"home again.json\"}\n{\"quit\": true}\n"),
              0)
        << output();
    std::vector<std::pair<int, int>> switches;
    for (const json& run : events("runScene")) switches.emplace_back(run["to"], run["transition"]);
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{0, 7}, {6, 6}})) << "home by a slide from the left, once";
    const std::vector<json> home = nodesOf(dump("home again.json"));
    EXPECT_TRUE(std::any_of(home.begin(), home.end(),
                            [](const json& node) { return node["class"] == "GameSelectorPageLayer"; }));
}

// The parent's way: behind the gate (answered from the sum the dump shows), the switches and the
// reset of the expedition.
TEST_F(MenusEndToEndTest, TheInformationPanelSwitchesTheSoundsAndResetsTheExpedition) {
    // Both runs share this beginning. The answer read in the first is tapped in the second, so the
    // two must reach the gate with the same sum.
    const std::string toGate = std::string(kToHome) + "{\"tap\": {\"node\": \"settingsButton\"}}\n{\"wait\": 1.5}\n";
    ASSERT_EQ(play(toGate + "{\"dump\": \"gate.json\"}\n{\"quit\": true}\n"), 0) << output();
    const int answer = e2e::gateAnswer(dump("gate.json"));
    // The answer becomes part of a button's node name, so a value outside 1 to 9 would only fail
    // later as a missing node.
    ASSERT_GE(answer, 1);
    ASSERT_LE(answer, 9);

    // Progress to lose: two dinosaurs found, the pawn on the third site.
    fs::remove_all(dir_ / "data");
    // An output stream does not create folders, so the one just removed must exist again before
    // the file is written.
    fs::create_directories(dir_ / "data");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game starts.
    std::ofstream(dir_ / "data" / "found_dinosauro.xml") << "<?xml version=\"1.0\"?>\n<dinosauri>\n"
                                                            "\t<dinosauro id=\"1\" found=\"1\" />\n"
                                                            "\t<dinosauro id=\"2\" found=\"1\" />\n</dinosauri>\n";
    // An answer of 4 taps kidscontrol_btn_4.png. The closing false keeps the progress file just
    // written; a fresh folder would leave the reset nothing to remove.
    ASSERT_EQ(play(toGate + "{\"tap\": {\"node\": \"kidscontrol_btn_" + std::to_string(answer) +
                       ".png\"}}\n"
                       "{\"wait\": 1.5}\n{\"dump\": \"panel.json\"}\n"
                       "{\"tap\": {\"node\": \"sfxSwitch\"}}\n{\"tap\": {\"node\": \"musicSwitch\"}}\n"
                       "{\"drag\": [[512, 250], [512, 600]], \"seconds\": 0.5}\n{\"wait\": 1}\n"
                       "{\"tap\": {\"node\": \"resetButton\"}}\n{\"wait\": 1.5}\n"
                       "{\"tap\": {\"node\": \"btnok.png\"}}\n{\"wait\": 1}\n"
                       "{\"key\": \"back\"}\n{\"wait\": 1}\n"
                       "{\"tap\": {\"node\": \"bonesButton\"}}\n{\"wait\": 3}\n{\"quit\": true}\n",
                   false),
              0)
        << output();
    // The dump was taken before the switches were tapped and the panel dragged, so it shows the
    // panel as it opens.
    const std::vector<json> panel = nodesOf(dump("panel.json"));
    for (const char* name : {"scrollView", "settingsCell", "sfxSwitch", "musicSwitch", "resetButton", "closeButton"})
        EXPECT_NE(named(panel, name), nullptr) << name;

    const std::string settings = readData("settings.xml");
    EXPECT_NE(settings.find("<bool key=\"SFX_DISABLED\">true</bool>"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<bool key=\"MUSIC_DISABLED\">true</bool>"), std::string::npos) << settings;
    // The reset took the progress away; the map page, next, starts the expedition again.
    std::vector<int> switches;
    for (const json& run : events("runScene")) switches.push_back(run["to"]);
    EXPECT_EQ(switches, (std::vector<int>{4})) << "only the way to the map: the panel closed with the key";
    const std::string progress = readData("found_dinosauro.xml");
    // Both dinosaurs were written with found="1", so a single entry left over from either fails
    // here.
    EXPECT_EQ(progress.find("found=\"1\""), std::string::npos) << progress;
}

}  // namespace
