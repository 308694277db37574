#pragma once
// A stage for tests of the framework's touchable and modal pieces: a running scene on the test GL
// context, the game's search paths pointed at a temporary folder (one per process and test) for
// tiny pictures and sounds, effects and music on, sounds timed by the game clock and recorded in a
// trace, so a test reads back which sounds played and which events were recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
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
#include "support/WavFile.h"

class KorvoStage : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("ossavale-" + std::string(test->test_suite_name()) + "-" +
                                                         std::to_string(getpid()) + "-" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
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

    // A short sound in the game's folder (the audio engine reads it whatever its name says).
    void sound(const std::string& name, double seconds = 0.05) { writeTestWav(dir_ / name, seconds); }
    // A picture of one colour in the game's folder, by its bare name.
    std::string picture(const std::string& name, int width, int height, engine::Color4B color) {
        engine::Image image(width, height);
        image.fill(color);
        EXPECT_TRUE(image.saveToPng((dir_ / name).string()));
        return name;
    }
    // Files of the sounds started since the last clear, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> files;
        for (const auto& event : trace_.events("sound"))
            if (event.value("action", "") == "play") files.push_back(event.value("file", ""));
        return files;
    }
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
