#pragma once
// A stage for the menu pages: the test GL context, the generated asset pack as the game's files,
// a fresh writable folder, the pack's font aliases, effects and music on, a fixed wall clock and
// a trace. A page is started alone in its scene, as the scene factory makes it, in a window of
// the size the test asks for, and stepped frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_PageLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/TouchInput.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/transitions/TransitionScene.h"
#include "game/GameManager.h"

class MenuPageTest : public GLTestContext {
public:
    static constexpr float kFrame = 1.f / 60.f;
    // A fixed wall clock (seconds since the epoch, with a fraction, so the seed has microseconds).
    static constexpr double kWallClock = 1767225600.123456;

    static std::filesystem::path pack() { return std::filesystem::path(OSSAVALE_BINARY_DIR) / "assets"; }

protected:
    void SetUp() override {
        GLTestContext::SetUp();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("ossavale-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        useFiles(pack());
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string() + "/");
        engine::FontLibrary::getInstance().loadAliasFile("FontAliases.xml");
        engine::Settings& settings = engine::Settings::getInstance();
        settings.setBool("SFX_DISABLED", false);
        settings.setBool("MUSIC_DISABLED", false);
        settings.setBool("MOREGAMES_DISABLED", false);
        settings.setBool("INFORESET_ENABLED", true);
        engine::AudioEngine::setTimedByGameClock(true);
        engine::Trace::setCurrent(&trace_);
        clearLocalizedString();
        GameManager::sharedInstance()->setKey(0);
    }
    void TearDown() override {
        KORVO_AudioEngine::sharedInstance()->stopAllEffects();
        KORVO_AudioEngine::sharedInstance()->stopBackgroundMusic();
        engine::AudioEngine::end();
        engine::Trace::setCurrent(nullptr);
        engine::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        clearLocalizedString();
        GLTestContext::TearDown();
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static void useFiles(const std::filesystem::path& folder) {
        engine::FileUtils::getInstance().setSearchPaths({folder.string() + "/"});
    }
    // A copy of the pack (links to its files) without `missing`, made the game's files.
    void usePackWithout(const std::string& missing) {
        const std::filesystem::path copy = dir_ / "pack";
        std::filesystem::create_directories(copy);
        for (const auto& entry : std::filesystem::directory_iterator(pack()))
            if (entry.path().filename() != missing)
                std::filesystem::create_symlink(entry.path(), copy / entry.path().filename());
        useFiles(copy);
    }

    // The page of `type` alone in the running scene of a `window` window, one frame in.
    template <class Page>
    Page* start(int type, engine::Size window) {
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize(window);
        director->setWallClockStart(kWallClock);
        engine::Scene* scene = GameManager::sharedInstance()->getScene(type, false);
        if (!scene) return nullptr;
        director->runWithScene(scene);
        frames(kFrame);
        return dynamic_cast<Page*>(shownPage());
    }
    static KORVO_PageLayer* shownPage() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene && scene->isTransition()) scene = static_cast<engine::TransitionScene*>(scene)->getInScene();
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<KORVO_PageLayer*>(scene->getChildren()[0])
                                                       : nullptr;
    }

    static void frames(float seconds) {
        for (int n = std::max(1, static_cast<int>(std::lround(seconds / kFrame))); n > 0; --n)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    // The front-most node of that name in the tree of `root`.
    static engine::Node* find(engine::Node* root, const std::string& name) {
        const auto& children = root->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (engine::Node* found = find(*it, name)) return found;
        return root->getName() == name ? root : nullptr;
    }
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
    }
    void tap(const engine::Node* node, int64_t finger = 1) {
        const engine::Vec2 at = middleOf(node);
        input_.touchDown(finger, at);
        input_.touchUp(finger, at);
    }
    static void backKey() {
        engine::EventKeyboard released(engine::KeyCode::Back, false);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    }
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> files;
        for (const auto& event : trace_.events("sound"))
            if (event.value("action", "") == "play") files.push_back(event.value("file", ""));
        return files;
    }
    size_t errorsReported() const {
        size_t errors = 0;
        for (const auto& event : trace_.events("analytics")) errors += event.value("category", "") == "Error";
        return errors;
    }

    std::filesystem::path dir_;
    engine::Trace trace_;
    engine::TouchInput input_;
};

// Landscape window sizes (the game's) around the aspect classes' thresholds.
struct WindowCase {
    const char* name;
    engine::Size window;
};
inline void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}
inline const std::vector<WindowCase>& windowCases() {
    static const std::vector<WindowCase> cases{
        {"1024x768", {1024.f, 768.f}},   {"1680x1000", {1680.f, 1000.f}}, {"1690x1000", {1690.f, 1000.f}},
        {"1920x1000", {1920.f, 1000.f}}, {"2160x1080", {2160.f, 1080.f}},
    };
    return cases;
}
inline std::string windowCaseName(const testing::TestParamInfo<WindowCase>& param) {
    return std::string("w") + param.param.name;
}
