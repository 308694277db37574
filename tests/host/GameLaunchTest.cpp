// End-to-end runs of the game itself: first launch, splash, home page, an update from an older
// version, going to the background and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/MixerOutput.h"
#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class GameLaunchTest : public GameRunFixture {
protected:
    GameLaunchTest() { seed_ = 3; }

    bool dumpHolds(const std::string& dumpName, const std::string& className) const {
        std::ifstream in(dir_ / "shots" / dumpName);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return text.find("\"" + className + "\"") != std::string::npos;
    }
};

// Ten seconds of script time cover the splash, so the dump is taken on the home page.
constexpr const char* kToHome = "{\"wait\": 10}\n{\"dump\": \"home.json\"}\n{\"quit\": true}\n";

TEST_F(GameLaunchTest, AFirstLaunchPlaysTheSplashThenShowsTheHomePage) {
    ASSERT_EQ(play(kToHome), 0) << output();
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"logoSoundTrack.mp3", "maintheme.mp3"}));
    EXPECT_TRUE(dumpHolds("home.json", "GameSelectorPageLayer"));
    EXPECT_FALSE(dumpHolds("home.json", "KORVO_Splash"));

    const std::string settings = readData("settings.xml");
    // The data folder started empty, so these values were written by the launch itself; 1.0 is
    // what gets recorded when no --app-version is passed.
    EXPECT_NE(settings.find("<bool key=\"UDEF_FIRSTRUN\">false</bool>"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<string key=\"LAST_VERSION_INSTALLED\">1.0</string>"), std::string::npos);
    EXPECT_NE(settings.find("<bool key=\"ARCHMAP_EXIST\">false</bool>"), std::string::npos);
    // The progress file belongs to the map page: a launch never creates it.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "found_dinosauro.xml"));
}

TEST_F(GameLaunchTest, AnUpdateFromAnOlderVersionMigratesThePawnAndTheFinds) {
    // State as left by 1.2.9: the pawn at 3, number 16 found, 17 not found and no other entries.
    // It must be in place before play() starts the program.
    std::ofstream(dir_ / "data" / "settings.xml") << "<settings>\n"
                                                     "  <bool key=\"UDEF_FIRSTRUN\">false</bool>\n"
                                                     "  <string key=\"LAST_VERSION_INSTALLED\">1.2.9</string>\n"
                                                     "  <int key=\"POS_PEDINA\">3</int>\n"
                                                     "</settings>\n";
    std::ofstream(dir_ / "data" / "found_dinosauro.xml") << "<?xml version=\"1.0\"?>\n<dinosauri>\n"
                                                            "\t<dinosauro id=\"16\" found=\"1\" />\n"
                                                            "\t<dinosauro id=\"17\" found=\"0\" />\n</dinosauri>\n";
    ASSERT_EQ(play("{\"wait\": 0.1}\n{\"quit\": true}\n", "--app-version 1.4.0"), 0) << output();
    const std::string settings = readData("settings.xml");
    EXPECT_NE(settings.find("<int key=\"POS_PEDINA\">2</int>"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<string key=\"LAST_VERSION_INSTALLED\">1.4.0</string>"), std::string::npos);
    const std::string progress = readData("found_dinosauro.xml");
    // 16 was seeded as found, so a 0 here shows that the migration reset it.
    EXPECT_NE(progress.find("<dinosauro id=\"16\" found=\"0\" />"), std::string::npos) << progress;
    // Every map position is merged in, not found.
    EXPECT_NE(progress.find("<dinosauro id=\"1\" found=\"0\" />"), std::string::npos) << progress;
    // 18 was absent from the seeded file, as was 1, so its presence comes from the merge.
    EXPECT_NE(progress.find("<dinosauro id=\"18\" found=\"0\" />"), std::string::npos) << progress;

    // The same version again: nothing migrates, nothing is merged.
    const std::string before = readData("found_dinosauro.xml");
    // The data folder is left in place, so this launch runs as 1.4.0 and finds 1.4.0 stored.
    ASSERT_EQ(play("{\"wait\": 0.1}\n{\"quit\": true}\n", "--app-version 1.4.0"), 0) << output();
    EXPECT_EQ(readData("found_dinosauro.xml"), before);
}

TEST_F(GameLaunchTest, BackgroundPausesTheSoundsAndTheForegroundBringsThemBack) {
    ASSERT_EQ(play("{\"wait\": 1}\n{\"background\": true}\n{\"wait\": 1}\n{\"foreground\": true}\n{\"wait\": 0.1}\n"
                   "{\"quit\": true}\n"),
              0)
        << output();
    std::vector<std::string> order;
    for (const json& line : trace_) {
        if (line["event"] == "notification") order.push_back(line["name"]);
        if (line["event"] == "sound" && (line["action"] == "pauseAll" || line["action"] == "resumeAll"))
            order.push_back(line["action"]);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"pauseAll", "NOTIFY_EnterBackground", "resumeAll", "NOTIFY_EnterForeground"}));
    bool askedForPack = false;
    for (const json& call : events("bridge")) askedForPack |= call["op"] == "checkResourcesOnDemand";
    EXPECT_TRUE(askedForPack);
}

TEST_F(GameLaunchTest, AnExpeditionGoesFromHomeToTheBonesPageThroughEveryTransition) {
    // The first dinosaur is found already, so its dig can be skipped by the small forward button.
    std::string progress = "<?xml version=\"1.0\"?>\n<dinosauri>\n";
    for (int id = 1; id <= 18; ++id)
        progress += "\t<dinosauro id=\"" + std::to_string(id) + "\" found=\"" + (id == 1 ? "1" : "0") + "\" />\n";
    std::ofstream(dir_ / "data" / "found_dinosauro.xml") << progress << "</dinosauri>\n";
    std::ofstream(dir_ / "data" / "settings.xml") << "<settings>\n"
                                                     "  <bool key=\"UDEF_FIRSTRUN\">false</bool>\n"
                                                     "  <string key=\"LAST_VERSION_INSTALLED\">1.0</string>\n"
                                                     "  <int key=\"POS_PEDINA\">1</int>\n"
                                                     "</settings>\n";
    ASSERT_EQ(play("{\"wait\": 10}\n"
                   "{\"tap\": {\"node\": \"bonesButton\"}}\n{\"wait\": 4}\n"
                   "{\"tap\": {\"node\": \"thumb1.png\"}}\n{\"wait\": 3}\n"
                   "{\"tap\": {\"node\": \"btn_forward.png\"}}\n{\"wait\": 3}\n"
                   "{\"key\": \"back\"}\n{\"wait\": 2}\n{\"quit\": true}\n"),
              0)
        << output();
    // Each page settles on screen: the last switch of a page is to a plain scene showing it.
    std::vector<std::string> shown;
    for (const json& scene : events("scene"))
        if (scene["type"] == "Scene") shown.push_back(scene["content"].at(0));
    EXPECT_EQ(shown, (std::vector<std::string>{"KORVO_Splash", "GameSelectorPageLayer", "ArchPageLayer", "DigPageLayer",
                                               "BonesPageLayer"}));
    std::vector<std::pair<int, int>> switches;  // (to, transition)
    for (const json& run : events("runScene")) switches.emplace_back(run["to"], run["transition"]);
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{4, 8}, {3, 0}, {5, 0}}))
        << "map by a slide from the bottom, then the curtain";
    // On a game page the back key opens the pause panel.
    const auto overlays = events("overlay");
    ASSERT_FALSE(overlays.empty());
    EXPECT_EQ(overlays[0]["class"], "KORVO_PauseBox");
    EXPECT_EQ(overlays[0]["tag"], 3221);
}

TEST_F(GameLaunchTest, TheSameRunTwiceGivesTheSameTrace) {
    ASSERT_EQ(play(kToHome), 0) << output();
    const std::vector<json> first = trace_;
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    ASSERT_EQ(play(kToHome), 0) << output();
    ASSERT_EQ(first.size(), trace_.size());
    // The first line that differs names the fault better than the whole trace would.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], trace_[i]) << "line " << i;
}

// Headless runs go faster than the wall clock (and slower on a loaded machine): a sound that ended
// by the wall clock would end at another frame from run to run.
TEST_F(GameLaunchTest, ASoundEndsWhenTheGameHasPlayedItsLength) {
    engine::MixerOutput decoder;
    ASSERT_TRUE(decoder.open(1, true));
    const double length = decoder.durationOf(decoder.load(assets() + "/main_prof_sound.mp3"));
    ASSERT_GT(length, 0.3);
    ASSERT_EQ(play("{\"wait\": 10}\n{\"tap\": {\"node\": \"main_btn_puzzle.png\"}}\n{\"wait\": " +
                   std::to_string(length + 2) + "}\n{\"quit\": true}\n"),
              0)
        << output();
    double started = -1, ended = -1;
    for (const json& sound : events("sound")) {
        if (sound["file"] != "main_prof_sound.mp3") continue;
        if (sound["action"] == "play") started = sound["t"];
        if (sound["action"] == "finish") ended = sound["t"];
    }
    ASSERT_GE(started, 0) << "the puzzle button's professor speaks";
    ASSERT_GE(ended, 0) << "and is done within the run";
    // Within the frame that plays its end.
    EXPECT_NEAR(ended - started, length, 1.5 / 60);
}

}  // namespace
