/*
 * SetUp points the engine's process-wide services (files, settings, sound, trace, random numbers,
 * director) at folders and members owned by the fixture, and TearDown detaches them again before
 * those members die. In between, a test adds its files, calls startPage to run a page, and
 * advances time itself with step or frame, so nothing moves unless the test asks. Results are read
 * back from the writable folder or from trace_, which the sound and analytics helpers turn into
 * plain strings.
 */
#pragma once
// A game page on a stage of its own, stepped frame by frame: the generated asset pack behind a
// folder of the test's own files (which win), a fresh writable folder and settings store, a trace,
// a fixed seed, and touch input through the engine's feed. Pages come from the game's scene factory.
//
//     class MapTest : public GamePageFixture {};
//     TEST_F(MapTest, ...) { auto* map = startPage<ArchPageLayer>(GameManager::SceneArch); step(2.f); ... }
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KORVO/KORVO_PageLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/transitions/TransitionScene.h"
#include "game/GameManager.h"

class GamePageFixture : public GLTestContext {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        GLTestContext::SetUp();
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have a slash in their name, which would turn into a subfolder, so
        // anything but letters and digits becomes an underscore. The process id keeps test
        // programs running in parallel out of each other's folder.
        std::string safe;
        for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        root_ = std::filesystem::temp_directory_path() / ("ossavale-page-" + safe + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(ownAssets());
        std::filesystem::create_directories(data());
        useSearchPaths({ownAssets().string() + "/", pack().string() + "/"});
        engine::FileUtils::getInstance().setWritablePath(data().string());
        // Has to follow setWritablePath, so that the settings are read from the new, empty folder
        // and not kept from the test before.
        engine::Settings::getInstance().reloadFromDisk();
        engine::AudioEngine::setTimedByGameClock(true);
        engine::Trace::setCurrent(&trace_);
        engine::Random::seedAll(7);
        engine::Director::getInstance()->setWinSize({1024.f, 768.f});
        engine::Director::getInstance()->setWallClockStart(1700000000.25);
        // The manager is a singleton that outlives a test, so the choices an earlier test may have
        // left in it are put back to known values.
        GameManager* manager = GameManager::sharedInstance();
        manager->setKey(1);
        manager->setDinoFounded(false);
        manager->setNextPosPedina(0);
    }
    void TearDown() override {
        // The scene goes first, while the trace, the files and the GL context that its pages may
        // use are still in place. The base class's TearDown comes last, mirroring SetUp.
        engine::Director::reset();
        engine::AudioEngine::end();
        engine::Trace::setCurrent(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({""});
        // A test may end in the middle of a page switch with events turned off; without this the
        // next test's touches would be ignored.
        engine::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        // Passing an error code keeps a failed clean-up from throwing and failing a test that has
        // passed.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        GLTestContext::TearDown();
    }

    static std::filesystem::path pack() { return std::filesystem::path(OSSAVALE_BINARY_DIR) / "assets"; }
    std::filesystem::path ownAssets() const { return root_ / "assets"; }
    std::filesystem::path data() const { return root_ / "data"; }
    static void useSearchPaths(const std::vector<std::string>& paths) {
        engine::FileUtils::getInstance().setSearchPaths(paths);
    }
    // The pack without some of its files: links to the others in a folder of their own, alone on
    // the search path.
    void usePackWithout(const std::set<std::string>& left_out) {
        const std::filesystem::path folder = root_ / "pack";
        std::filesystem::create_directories(folder);
        // Files the test already wrote to ownAssets() get no link, as that folder is searched
        // first anyway. Call this once per test: creating a link that already exists throws.
        for (const auto& entry : std::filesystem::directory_iterator(pack())) {
            const std::string file = entry.path().filename().string();
            if (!left_out.count(file) && !std::filesystem::exists(ownAssets() / file))
                std::filesystem::create_symlink(entry.path(), folder / file);
        }
        // pack() itself must drop off the search path, or the files left out would still be found
        // there.
        useSearchPaths({ownAssets().string() + "/", folder.string() + "/"});
    }
    void writeAsset(const std::string& name, const std::string& bytes) const {
        std::ofstream(ownAssets() / name, std::ios::binary) << bytes;
    }
    // Puts a real picture from the pack under a name of the test's choice, replacing a file of
    // that name that the test wrote before.
    void copyAsset(const std::string& from, const std::string& to) const {
        std::filesystem::copy_file(pack() / from, ownAssets() / to, std::filesystem::copy_options::overwrite_existing);
    }
    void writeData(const std::string& name, const std::string& bytes) const {
        std::ofstream(data() / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string; dataExists tells the two apart.
    std::string readData(const std::string& name) const {
        std::ifstream in(data() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool dataExists(const std::string& name) const { return std::filesystem::exists(data() / name); }

    // The page of `type`, alone in the running scene, after its first frame.
    template <class Page>
    Page* startPage(int type) {
        // The false asks for a page without its opening animation. The result is null when the
        // type has no page, and also when the page is not a Page, so a test should check it before
        // use.
        engine::Scene* scene = GameManager::sharedInstance()->getScene(type, false);
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(kFrame);
        return dynamic_cast<Page*>(scene->getChildren().front());
    }
    static void step(double seconds) {
        // Time is rounded to whole frames: step(2.0) runs 120, step(0.01) is 0.6 of a frame and
        // runs 1, and step(0.005) runs none. Counting frames avoids the drift of summing 1/60.
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    // One frame of any length, for a test that needs a long or uneven one.
    static void frame(double dt = kFrame) { engine::Director::getInstance()->mainLoop(dt); }

    std::vector<nlohmann::json> events(const std::string& kind) const { return trace_.events(kind); }
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> files;
        // Keeps the order of playing and lists a repeated sound each time. The defaults in value()
        // keep an event without these fields from throwing.
        for (const nlohmann::json& sound : trace_.events("sound"))
            if (sound.value("action", "") == "play") files.push_back(sound.value("file", ""));
        return files;
    }
    size_t soundsStartingWith(const std::string& start) const {
        size_t count = 0;
        // rfind with position 0 can match just at the start of the name, so this is a prefix test.
        // An empty prefix counts every sound played.
        for (const std::string& file : soundsPlayed()) count += file.rfind(start, 0) == 0;
        return count;
    }
    // "category/action/label" of every analytics event (screens as "screen/<name>").
    std::vector<std::string> analytics() const {
        std::vector<std::string> out;
        for (const nlohmann::json& event : trace_.events("analytics")) {
            // A screen event is recognised by its "screen" field. In the others an absent part
            // becomes empty but its slash stays, as in "category/action/".
            if (event.contains("screen"))
                out.push_back("screen/" + event["screen"].get<std::string>());
            else
                out.push_back(event.value("category", "") + "/" + event.value("action", "") + "/" +
                              event.value("label", ""));
        }
        return out;
    }
    size_t countOf(const std::vector<std::string>& list, const std::string& what) const {
        return static_cast<size_t>(std::count(list.begin(), list.end(), what));
    }

    std::filesystem::path root_;
    engine::Trace trace_;
    engine::TouchInput input_;
};
