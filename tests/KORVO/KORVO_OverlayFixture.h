#pragma once
// A stage for overlay tests (panels, message boxes, the pause box): a running scene holding a
// page that logs every touch, back key and overlay selector it gets; the game's search paths
// pointed at a temporary folder of tiny pictures and sounds; sounds timed by the game clock and
// recorded in a trace with the overlays shown and removed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Layer.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/TouchInput.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

// The layer overlays are opened on: logs under "page" what reaches it, and is the target of the
// overlays' selectors, logged by their names.
class OverlayTestPage : public KORVO_Layer {
public:
    static OverlayTestPage* create(std::vector<std::string>* log) {
        auto* page = new OverlayTestPage();
        page->log_ = log;
        if (!page->init()) {
            delete page;
            return nullptr;
        }
        page->enableSingleTouch(DispatchByNode);
        page->autorelease();
        return page;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        log_->push_back("page touch");
        return true;
    }
    void onKeyReleased(engine::KeyCode key, engine::Event*) override {
        if (key == engine::KeyCode::Back) log_->push_back("page back key");
    }
    void yes(engine::Ref*) { log_->push_back("yes"); }
    void no(engine::Ref*) { log_->push_back("no"); }
    void timeout(engine::Ref*) { log_->push_back("timeout"); }
    void closed(engine::Ref*) { log_->push_back("closed"); }
    void play(engine::Ref*) { log_->push_back("play"); }
    void back(engine::Ref*) { log_->push_back("back"); }
    std::string getDescription() const override { return "OverlayTestPage"; }

private:
    std::vector<std::string>* log_ = nullptr;
};

class OverlayFixture : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-overlays-" + std::to_string(getpid()) + "-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const char* sound : {"tap2_fase1.mp3", "tap2_fase2.mp3", "boing.mp3"}) writeWav(dir_ / sound, 0.05);
        picture("ui_bckgrayalpha.png", 8, 8, {0, 0, 0, 128});
        picture("popupmessage.png", 200, 100, {250, 240, 220, 255});
        picture("btnok.png", 40, 20, {0, 200, 0, 255});
        picture("btncancel.png", 40, 20, {200, 0, 0, 255});
        picture("pause_background.png", 100, 80, {200, 160, 80, 255});
        picture("pause_btnPlay.png", 30, 30, {0, 0, 200, 255});
        picture("pause_btnBack.png", 30, 20, {200, 0, 200, 255});
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        engine::Settings::getInstance().setBool("SFX_DISABLED", false);
        engine::Settings::getInstance().setBool("MUSIC_DISABLED", false);
        engine::AudioEngine::setTimedByGameClock(true);
        engine::FontLibrary::getInstance().setAlias("LuckiestGuy.ttf", "DejaVu Sans");
        engine::Trace::setCurrent(&trace_);
        KORVO_AudioEngine::sharedInstance()->setEffectsVolume(1.f);
        KORVO_AudioEngine::sharedInstance()->setBackgroundMusicVolume(0.2f);
        clearLocalizedString();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        page_ = OverlayTestPage::create(&log_);
        ASSERT_NE(page_, nullptr);
        scene_->addChild(page_);
        frames(0.1f);
        trace_.clearLines();
    }
    void TearDown() override {
        KORVO_AudioEngine::sharedInstance()->stopAllEffects();
        engine::AudioEngine::end();
        engine::Trace::setCurrent(nullptr);
        clearLocalizedString();
        GLTestContext::TearDown();
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }

    static void writeWav(const std::filesystem::path& path, double seconds) {
        const uint32_t rate = 44100;
        const auto samples = static_cast<uint32_t>(seconds * rate);
        std::vector<int16_t> data(samples, 1000);
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
            u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(samples * 2);
        out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
    }
    void picture(const std::string& name, int width, int height, engine::Color4B color) {
        engine::Image image(width, height);
        image.fill(color);
        EXPECT_TRUE(image.saveToPng((dir_ / name).string()));
    }

    void frames(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i)
            engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    void tap(engine::Vec2 at) {
        input_.touchDown(1, at);
        input_.touchUp(1, at);
    }
    // The world point at the middle of a node.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    void backKey() {
        engine::EventKeyboard pressed(engine::KeyCode::Back, true);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&pressed);
        engine::EventKeyboard released(engine::KeyCode::Back, false);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    }

    // Files of the sounds started since the last clear, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> files;
        for (const auto& event : trace_.events("sound"))
            if (event.value("action", "") == "play") files.push_back(event.value("file", ""));
        return files;
    }
    // "shown Class tag" / "removed Class tag", in order.
    std::vector<std::string> overlays() const {
        std::vector<std::string> lines;
        for (const auto& event : trace_.events("overlay"))
            lines.push_back(event.value("action", "") + " " + event.value("class", "") + " " +
                            std::to_string(event.value("tag", 0)));
        return lines;
    }
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

    std::filesystem::path dir_;
    engine::Trace trace_;
    engine::Scene* scene_ = nullptr;
    OverlayTestPage* page_ = nullptr;
    engine::TouchInput input_;
    std::vector<std::string> log_;
};
