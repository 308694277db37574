/*
 * Plays short generated WAV files through KORVO_AudioEngine and checks the outcome both there and
 * in engine::AudioEngine, which accepts the same ids. The fixture puts the files in a temporary
 * directory on the search path and switches audio to the game clock, so that frames() decides when
 * a sound ends. Both audio objects are shared between tests, so volumes and settings changed by a
 * test have to be put back.
 */
#include "KORVO/KORVO_AudioEngine.h"

#include <gtest/gtest.h>

#include "support/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"

namespace {

class KorvoAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture never share a
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-korvo-audio-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        writeTestWav(dir_ / "pop.wav", 0.1);
        writeTestWav(dir_ / "theme.wav", 0.5);
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string());
        engine::Settings::getInstance().setBool("SFX_DISABLED", false);
        // With real time the end of a sound would depend on how fast the test runs.
        engine::AudioEngine::setTimedByGameClock(true);
        engine::Trace::setCurrent(&trace_);
        audio_ = KORVO_AudioEngine::sharedInstance();
        // An earlier test may have left the shared engine at another volume, such as 0.3.
        audio_->setEffectsVolume(1.f);
    }
    void TearDown() override {
        audio_->stopAllEffects();
        audio_->stopBackgroundMusic();
        engine::AudioEngine::end();
        engine::Director::reset();
        // The trace is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        engine::Trace::setCurrent(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }

    std::filesystem::path dir_;
    engine::Trace trace_;
    KORVO_AudioEngine* audio_ = nullptr;
};

// Ten frames are about 0.167 s, longer than the 0.1 s of pop.wav: the one-shot has left the list
// by then, while the looping effect stays until it is stopped.
TEST_F(KorvoAudioTest, EffectsAreListedWhileTheySoundAndLeaveWhenTheyEnd) {
    const int a = audio_->playEffect("pop.wav");
    const int b = audio_->playEffect("pop.wav", true);
    EXPECT_EQ(audio_->getPlayingEffects(), (std::vector<int>{a, b}));
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isLoop(b));
    frames(10);
    EXPECT_EQ(audio_->getPlayingEffects(), (std::vector<int>{b}));
    audio_->stopEffect(b);
    EXPECT_TRUE(audio_->getPlayingEffects().empty());
}

// Both refusals give -1. The setting is turned back on before the second one, so that the missing
// file is the sole cause left.
TEST_F(KorvoAudioTest, MutedEffectsAndUnplayableFilesGetNoId) {
    engine::Settings::getInstance().setBool("SFX_DISABLED", true);
    EXPECT_EQ(audio_->playEffect("pop.wav"), -1);
    engine::Settings::getInstance().setBool("SFX_DISABLED", false);
    EXPECT_EQ(audio_->playEffect("missing.wav"), -1);
    EXPECT_TRUE(audio_->getPlayingEffects().empty());
}

// One loop starts before the volume change and one after it, to cover both updating running
// effects and applying the volume to new ones.
TEST_F(KorvoAudioTest, TheEffectsVolumeReachesEverySoundingEffect) {
    const int a = audio_->playEffect("pop.wav", true);
    audio_->setEffectsVolume(0.3f);
    const int b = audio_->playEffect("pop.wav", true);
    auto* engineAudio = engine::AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(engineAudio->getVolume(a), 0.3f);
    EXPECT_FLOAT_EQ(engineAudio->getVolume(b), 0.3f);
    audio_->unloadEffect("pop.wav");
    EXPECT_TRUE(audio_->getPlayingEffects().empty()) << "stopped by the unload";
}

TEST_F(KorvoAudioTest, MusicReplacesTheCurrentThemeAndIgnoresTheMusicSetting) {
    engine::Settings::getInstance().setBool("MUSIC_DISABLED", true);
    const int first = audio_->playBackgroundMusic("theme.wav", true);
    ASSERT_NE(first, -1);
    auto* engineAudio = engine::AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(engineAudio->getVolume(first), 0.2f);
    const int second = audio_->playBackgroundMusic("theme.wav", false);
    // The engine reports Error for an id it no longer plays, which is how the test sees that the
    // first theme was stopped.
    EXPECT_EQ(engineAudio->getState(first), engine::AudioState::Error);
    EXPECT_EQ(audio_->getMusicId(), second);
    audio_->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(engineAudio->getVolume(second), 0.5f);
    audio_->stopBackgroundMusic();
    EXPECT_EQ(engineAudio->getState(second), engine::AudioState::Error);
    // Puts back the 0.2 that the start of this test expects, since the shared engine keeps its
    // volume.
    audio_->setBackgroundMusicVolume(0.2f);
    engine::Settings::getInstance().setBool("MUSIC_DISABLED", false);
}

}  // namespace
