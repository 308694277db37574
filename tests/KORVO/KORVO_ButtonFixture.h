#pragma once
// A stage for button tests: a running scene on the test GL context, the game's search paths
// pointed at a temporary folder (one per process) of tiny pictures and sounds, effects on,
// sounds timed by the game clock and recorded in a trace, so a test reads back which sounds
// played and which analytics events were sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/events/TouchInput.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

class ButtonFixture : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-buttons-" + std::to_string(getpid()) + "-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const char* sound : {"tap2_fase1.mp3", "tap2_fase2.mp3", "click.mp3", "boing.mp3"})
            writeWav(dir_ / sound, 0.05);
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        engine::Settings::getInstance().setBool("SFX_DISABLED", false);
        engine::Settings::getInstance().setBool("MUSIC_DISABLED", false);
        engine::AudioEngine::setTimedByGameClock(true);
        engine::FontLibrary::getInstance().setAlias("LuckiestGuy.ttf", "DejaVu Sans");
        engine::Trace::setCurrent(&trace_);
        KORVO_AudioEngine::sharedInstance()->setEffectsVolume(1.f);
        clearLocalizedString();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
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
    // A picture of one colour in the game's folder, by its bare name.
    std::string picture(const std::string& name, int width, int height, engine::Color4B color) {
        engine::Image image(width, height);
        image.fill(color);
        EXPECT_TRUE(image.saveToPng((dir_ / name).string()));
        return name;
    }
    void writeText(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    // Files of the sounds started since the last clear, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> files;
        for (const auto& event : trace_.events("sound"))
            if (event.value("action", "") == "play") files.push_back(event.value("file", ""));
        return files;
    }
    std::vector<nlohmann::json> analytics() const { return trace_.events("analytics"); }

    void frames(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i)
            engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    void tap(engine::Vec2 at, int64_t finger = 1) {
        input_.touchDown(finger, at);
        input_.touchUp(finger, at);
    }

    std::filesystem::path dir_;
    engine::Trace trace_;
    engine::Scene* scene_ = nullptr;
    engine::TouchInput input_;
};
