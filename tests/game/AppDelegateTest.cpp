/*
 * Launches a real AppDelegate in a throwaway directory and checks what start-up does to the
 * settings, the progress file and the running scene. The fixture points the file, settings and
 * audio singletons at that directory; tests then plant stored state, call launch() and advance
 * time with frames(). Results are read back from the settings, the progress file, the director and
 * the trace, which collects sounds, notifications and bridge calls. State that a launch reads has
 * to be planted before launch(), and singletons a test changes have to be put back afterwards. The
 * splash tests swap in a fake manager so that scene requests can be counted.
 */
#include "game/AppDelegate.h"

#include <gtest/gtest.h>

#include "support/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_BridgeDesktop.h"
#include "KORVO/KORVO_Splash.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"

namespace {

using engine::Director;
using engine::Settings;

constexpr double kClock = 1767225600.0;  // 2026-01-01, minute 29453760

// Lists only 16 and 17, while the map written in SetUp also has 18. A launch that merges the map
// must therefore add 18, and one that skips the merge leaves this text exactly as it is.
std::string progress(bool found16, bool found17) {
    return std::string("<?xml version=\"1.0\"?>\n<dinosauri>\n\t<dinosauro id=\"16\" found=\"") + (found16 ? "1" : "0") +
           "\" />\n\t<dinosauro id=\"17\" found=\"" + (found17 ? "1" : "0") + "\" />\n</dinosauri>\n";
}

// Stands in for the game's pages: the factory hands out plain scenes and counts them.
class FakeManager : public KORVO_GameManager {
public:
    // The request is recorded before the failure check, so a manager told to fail still shows what
    // it was asked for.
    engine::Scene* getScene(int sceneType, bool animateOnEnter) override {
        requests.push_back({sceneType, animateOnEnter});
        return fail ? nullptr : engine::Scene::create();
    }
    int getMainScene() const override { return 6; }
    std::vector<std::pair<int, bool>> requests;
    bool fail = false;
};

class AppDelegateTest : public testing::Test {
protected:
    // The writable path has to be set before the settings are reloaded, otherwise the reload would
    // look in the directory of an earlier test. The directory carries the test's name and is
    // removed first, so leftovers of an aborted run cannot leak in.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-launch-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "assets");
        // WAV data under the names the game asks for, with known lengths of 2 and 3 seconds.
        writeTestWav(dir_ / "assets" / "logoSoundTrack.mp3", 2.0);
        writeTestWav(dir_ / "assets" / "maintheme.mp3", 3.0);
        std::ofstream(dir_ / "assets" / "ArchMap.xml")
            << "<archPositions><key id=\"16\"/><key id=\"17\"/><key id=\"18\"/></archPositions>";
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string());
        engine::FileUtils::getInstance().setSearchPaths({(dir_ / "assets").string() + "/"});
        Settings::getInstance().reloadFromDisk();
        engine::AudioEngine::setTimedByGameClock(true);
        engine::Trace::setCurrent(&trace_);
        Director::getInstance()->setWallClockStart(kClock);
        GameManager::sharedInstance();
        KORVO_Bridge::setSharedBridge(KORVO_BridgeDesktop::create({.appVersion = "1.4.0"}));
    }
    // The trace and any fake manager are held by pointer and live no longer than the test, so the
    // singletons must let go of them here. The API level goes back to the desktop value because
    // one test lowers it to 22.
    void TearDown() override {
        delegate_.reset();
        Director::reset();
        KORVO_Bridge::setSharedBridge(nullptr);
        KORVO_GameManager::setShared(GameManager::sharedInstance());
        engine::Device::setPlatformApiLevel(engine::Device::DESKTOP_API_LEVEL);
        engine::Trace::setCurrent(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }
    // A failed assertion leaves only this helper, and the calling test carries on after it.
    void launch() {
        delegate_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(delegate_->applicationDidFinishLaunching());
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.45 s gives 27 frames, 0.1 s
    // gives 6 and 1/60 s gives exactly 1. Plain truncation could lose a frame to floating-point
    // error.
    void frames(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    }
    std::string readProgress() {
        std::ifstream in(dir_ / "data" / GameManager::PROGRESS_FILE);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Keeps the order of the trace, so a comparison with a list checks the sequence as well as the
    // names. Events with another action, such as a pause, are left out.
    std::vector<std::string> soundsPlayed() {
        std::vector<std::string> files;
        for (const auto& event : trace_.events("sound"))
            if (event["action"] == "play") files.push_back(event["file"]);
        return files;
    }

    std::filesystem::path dir_;
    engine::Trace trace_;
    std::unique_ptr<AppDelegate> delegate_;
};

TEST_F(AppDelegateTest, MigrationFollowsTheStoredVersion) {
    struct Case {
        const char* name;
        const char* stored;  // null: never stored
        bool firstRun;
        int pawn;
        bool found17;
        int expectedPawn;
        bool expectedFound16;
    };
    // In each migrating row the flag of 16 ends up with the value 17 had. From 1.2.9 the pawn
    // moves down by one for 3 (to 2) and 16 (to 15), while 2 and 17 stay put. From 1.0, a missing
    // version or text without digits, it becomes 100 whatever it was. The 1.3.0 row and the first
    // run keep both values, which pins the boundary between 1.2.9 and 1.3.0.
    const Case cases[] = {
        {"never stored a version", nullptr, false, 5, false, 100, false},
        {"1.0", "1.0", false, 8, true, 100, true},
        {"1.2.9, pawn 3, 17 not found", "1.2.9", false, 3, false, 2, false},
        {"1.2.9, pawn 16", "1.2.9", false, 16, true, 15, true},
        {"1.2.9, pawn 17", "1.2.9", false, 17, false, 17, false},
        {"1.2.9, pawn 2", "1.2.9", false, 2, false, 2, false},
        {"1.3.0 changes nothing", "1.3.0", false, 5, false, 5, true},
        {"first run: no migration", nullptr, true, 5, false, 5, true},
        {"a stored text without digits", "beta", false, 9, true, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings& settings = Settings::getInstance();
        // The settings object outlives a row, so the file is deleted and reloaded. Without this
        // the rows that rely on an absent version or first-run flag would see what the previous
        // launch stored.
        std::filesystem::remove(dir_ / "data" / "settings.xml");
        settings.reloadFromDisk();
        if (c.stored) settings.setString("LAST_VERSION_INSTALLED", c.stored);
        if (!c.firstRun) settings.setBool("UDEF_FIRSTRUN", false);
        settings.setInt("POS_PEDINA", c.pawn);
        settings.flush();
        // 16 always starts as found, so an expected false can only come from the migration
        // overwriting it.
        std::ofstream(dir_ / "data" / GameManager::PROGRESS_FILE) << progress(true, c.found17);

        launch();
        EXPECT_EQ(settings.getInt("POS_PEDINA", 0), c.expectedPawn);
        EXPECT_EQ(GameManager::sharedInstance()->getDinoFounded(16), c.expectedFound16);
        EXPECT_FALSE(GameManager::sharedInstance()->getDinoFounded(18)) << "merged in, not found";
        EXPECT_NE(readProgress().find("id=\"18\""), std::string::npos);
        EXPECT_EQ(settings.getString("LAST_VERSION_INSTALLED"), "1.4.0");
        // The fallback is true, the opposite of what is expected, so a key that was never written
        // fails the check.
        EXPECT_FALSE(settings.getBool("UDEF_FIRSTRUN", true));
        // Both times are in minutes since the epoch: the vote popup is due one day after the
        // launch (1440 minutes) and the promo popup three days after (4320).
        EXPECT_EQ(settings.getInt("MINUTES_NEXT_POPUP_VOTE"), 29453760 + 1440);
        EXPECT_EQ(settings.getInt("MINUTES_NEXT_POPUP_PROMO"), 29453760 + 4320);
        EXPECT_EQ(settings.getInt("ACTIONS_GAME_LEFT_TOTAL"), 16);
        EXPECT_FALSE(settings.getBool("ARCHMAP_EXIST", true));
        // The delegate goes before the director it was launched on, and the clock is set again so
        // that the minute values above hold for the next row too.
        delegate_.reset();
        Director::reset();
        Director::getInstance()->setWallClockStart(kClock);
    }
}

TEST_F(AppDelegateTest, ASecondLaunchOfTheSameVersionSkipsTheMigrationAndTheMerge) {
    Settings& settings = Settings::getInstance();
    // The same version the bridge reports in SetUp, which is what makes this a repeated launch.
    settings.setString("LAST_VERSION_INSTALLED", "1.4.0");
    settings.setBool("UDEF_FIRSTRUN", false);
    settings.setInt("POS_PEDINA", 5);
    settings.setInt("ACTIONS_GAME_LEFT_TOTAL", 3);
    settings.setBool("ARCHMAP_EXIST", true);
    settings.flush();
    std::ofstream(dir_ / "data" / GameManager::PROGRESS_FILE) << progress(true, false);
    launch();
    // Compares the whole text: an appended entry for 18 or a moved flag would both show up here.
    EXPECT_EQ(readProgress(), progress(true, false));
    EXPECT_EQ(settings.getInt("POS_PEDINA"), 5);
    EXPECT_EQ(settings.getInt("ACTIONS_GAME_LEFT_TOTAL"), 3);
    EXPECT_FALSE(settings.getBool("ARCHMAP_EXIST", true)) << "reset on every launch";
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndPausesSoundsForegroundBringsThemBack) {
    launch();
    frames(0.6);  // the logo tune has started
    delegate_->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    const int music = KORVO_AudioEngine::sharedInstance()->getMusicId();
    EXPECT_EQ(engine::AudioEngine::getInstance()->getState(music), engine::AudioState::Paused);

    // Lowered while in the background, so reading 4 afterwards shows that coming back refills the
    // session count.
    Settings::getInstance().setInt("ACTIONS_GAME_LEFT_SESSION", 1);
    delegate_->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getState(music), engine::AudioState::Playing);
    EXPECT_EQ(Settings::getInstance().getInt("ACTIONS_GAME_LEFT_SESSION"), 4);

    std::vector<std::string> notifications;
    for (const auto& event : trace_.events("notification")) notifications.push_back(event["name"]);
    EXPECT_EQ(notifications, (std::vector<std::string>{"NOTIFY_EnterBackground", "NOTIFY_EnterForeground"}));
    bool askedForPack = false;
    for (const auto& event : trace_.events("bridge"))
        askedForPack |= event["op"] == "checkResourcesOnDemand" && event["args"] == nlohmann::json::parse(R"(["art_odr", true])");
    EXPECT_TRUE(askedForPack);
}

TEST_F(AppDelegateTest, TheSplashPlaysItsTuneThenTheThemeThenGoesHomeThroughAWhiteFade) {
    FakeManager manager;
    KORVO_GameManager::setShared(&manager);
    // The theme depends on this setting, so it is fixed before the launch.
    Settings::getInstance().setBool("MUSIC_DISABLED", false);
    launch();
    ASSERT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 1u);
    // 27 frames without a sound, then 6 more in which the tune must start: its start is pinned
    // between frames 28 and 33.
    frames(0.45);
    EXPECT_TRUE(soundsPlayed().empty());
    frames(0.1);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"logoSoundTrack.mp3"});
    frames(1.0);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"logoSoundTrack.mp3", "maintheme.mp3"}));
    EXPECT_TRUE(manager.requests.empty());
    // 381 frames have run by now, about 6.35 seconds. The request for the home page must fall
    // within these last 288 and happen once.
    frames(4.8);
    ASSERT_EQ(manager.requests.size(), 1u);
    EXPECT_EQ(manager.requests[0], std::make_pair(6, false));
    // The scene asked for takes over on the following frame, so the transition is looked for one
    // frame later.
    frames(1.0 / 60.0);
    EXPECT_TRUE(Director::getInstance()->getRunningScene()->isTransition());
}

TEST_F(AppDelegateTest, WithMusicOffTheTuneStillPlaysButTheThemeDoesNot) {
    FakeManager manager;
    KORVO_GameManager::setShared(&manager);
    engine::Device::setPlatformApiLevel(22);
    Settings::getInstance().setBool("MUSIC_DISABLED", true);
    launch();
    frames(7.0);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"logoSoundTrack.mp3"});
    // The splash still moves on with music off; only the theme and, at this API level, the fade
    // are missing.
    ASSERT_EQ(manager.requests.size(), 1u);
    EXPECT_FALSE(Director::getInstance()->getRunningScene()->isTransition()) << "no fade at API level 22";
    Settings::getInstance().setBool("MUSIC_DISABLED", false);
}

TEST_F(AppDelegateTest, ASplashWithNothingToGoToStaysAndReports) {
    FakeManager manager;
    manager.fail = true;
    KORVO_GameManager::setShared(&manager);
    launch();
    engine::Scene* splash = Director::getInstance()->getRunningScene();
    // Longer than the splash needs to ask for the next page, so the failed request has happened by
    // the time the scene is compared.
    frames(7.0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), splash);
    bool reported = false;
    for (const auto& event : trace_.events("analytics")) reported |= event["category"] == "Error";
    EXPECT_TRUE(reported);
}

}  // namespace
