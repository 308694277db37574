/*
 * Plays short generated sound files through the audio engine and checks ids, states, callbacks,
 * volumes and trace events. The engine is timed by the game clock, so sounds advance only when the
 * director's main loop is stepped, which makes their ends predictable to the frame. The fixture
 * writes the files to a directory of its own, points the file search there, and ends the engine
 * after every test so that no play or cached file carries over.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "support/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path, so two tests do not write to or delete each other's
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        writeTestWav(dir_ / "half.wav", 0.5);
        writeTestWav(dir_ / "tenth.wav", 0.1);
        // Begins like a WAV file but has no valid content, so it is found and then fails to
        // decode. The temporary stream closes at the end of the statement, which flushes the text
        // to disk.
        std::ofstream(dir_ / "broken.wav") << "RIFF not really";
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        Trace::setCurrent(&trace_);
        AudioEngine::setTimedByGameClock(true);
        audio_ = AudioEngine::getInstance();
    }
    void TearDown() override {
        // The engine ends while the trace is still set. The trace is then cleared before trace_ is
        // destroyed with the fixture, so no pointer to it is left behind.
        AudioEngine::end();
        Director::reset();
        Trace::setCurrent(nullptr);
        FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }
    // Steps the director, and with it the sounds, by a sixtieth of a second per call.
    void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(kFrame);
    }

    std::filesystem::path dir_;
    Trace trace_;
    AudioEngine* audio_ = nullptr;
};

TEST_F(AudioEngineTest, FinishCallbackComesOnceAtTheEndOfTheSoundOnGameTime) {
    const int id = audio_->play2d("half.wav");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(audio_->getDuration(id), 0.5, 1e-3);
    int finished = 0;
    audio_->setFinishCallback(id, [&](int finishedId, const std::string& path) {
        EXPECT_EQ(finishedId, id);
        EXPECT_EQ(path, "half.wav");
        ++finished;
    });
    // 29 frames are 0.483 s, just short of the 0.5 s sound. Two more make 0.517 s, which leaves
    // one frame of room for rounding.
    frames(29);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(audio_->getState(id), AudioState::Playing);
    frames(2);
    EXPECT_EQ(finished, 1);
    // A finished play is forgotten, so its id now gives the same state as an unknown one.
    EXPECT_EQ(audio_->getState(id), AudioState::Error);
    frames(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioEngineTest, LoopsNeverFinishAndEndingTheLoopLetsTheRoundFinish) {
    const int id = audio_->play2d("tenth.wav", true);
    int finished = 0;
    audio_->setFinishCallback(id, [&](int, const std::string&) { ++finished; });
    frames(100);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(audio_->isLoop(id));
    audio_->setLoop(id, false);  // 100 frames = 1.6667 s: 0.0667 s into a round of 0.1 s
    // One frame brings the round to about 0.083 s, still under 0.1 s. Two more pass its end, so
    // the callback comes when the current round is over, not when the loop is switched off.
    frames(1);
    EXPECT_EQ(finished, 0);
    frames(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioEngineTest, PausedSoundsDoNotAdvance) {
    const int id = audio_->play2d("tenth.wav");
    audio_->pauseAll();
    // Ten times the length of the sound; it would be long gone if paused time counted.
    frames(60);
    EXPECT_EQ(audio_->getState(id), AudioState::Paused);
    audio_->resumeAll();
    frames(7);
    EXPECT_EQ(audio_->getState(id), AudioState::Error);
}

TEST_F(AudioEngineTest, StoppedSoundsGetNoFinishCallback) {
    const int id = audio_->play2d("tenth.wav");
    bool finished = false;
    audio_->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    audio_->stop(id);
    frames(30);
    EXPECT_FALSE(finished);
    EXPECT_EQ(audio_->getPlayingCount(), 0u);
}

TEST_F(AudioEngineTest, FinishCallbackMayStartAndStopSounds) {
    const int first = audio_->play2d("tenth.wav");
    const int other = audio_->play2d("half.wav");
    int second = AudioEngine::INVALID_AUDIO_ID;
    audio_->setFinishCallback(first, [&](int, const std::string&) {
        // The callback removes one play and adds another while the engine is handling a finished
        // one, so the engine must cope with its set of plays changing at that moment.
        audio_->stop(other);
        second = audio_->play2d("tenth.wav");
    });
    frames(7);
    ASSERT_NE(second, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(second, first);  // ids are never reused
    // Only about 0.12 s of its 0.5 s have passed, so this state comes from the stop and not from a
    // natural end.
    EXPECT_EQ(audio_->getState(other), AudioState::Error);
    EXPECT_EQ(audio_->getState(second), AudioState::Playing);
}

TEST_F(AudioEngineTest, UnreadableFilesGiveAnInvalidIdAndALogLine) {
    struct Case {
        const char* file;
        const char* logged;
    };
    for (const Case& c : {Case{"missing.wav", "no sound file 'missing.wav'"}, Case{"broken.wav", "cannot read"}}) {
        Log::Capture log;
        EXPECT_EQ(audio_->play2d(c.file), AudioEngine::INVALID_AUDIO_ID) << c.file;
        // Checked before preload is tried, so the line found was logged by play2d.
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
        EXPECT_FALSE(audio_->preload(c.file)) << c.file;
    }
}

TEST_F(AudioEngineTest, VolumesAreClampedAndUnknownIdsAreHarmless) {
    const int id = audio_->play2d("half.wav", false, 3.f);
    EXPECT_FLOAT_EQ(audio_->getVolume(id), 1.f);
    audio_->setVolume(id, -1.f);
    EXPECT_FLOAT_EQ(audio_->getVolume(id), 0.f);
    // These calls have nothing to compare; they must simply have no effect for ids that name no
    // play.
    audio_->setVolume(12345, 0.5f);
    audio_->stop(12345);
    audio_->setLoop(AudioEngine::INVALID_AUDIO_ID, true);
    EXPECT_EQ(audio_->getState(12345), AudioState::Error);
    EXPECT_EQ(audio_->getDuration(12345), -1.0);
}

TEST_F(AudioEngineTest, UncacheStopsThePlaysOfThatFileOnly) {
    const int a = audio_->play2d("half.wav");
    const int b = audio_->play2d("tenth.wav");
    audio_->uncache("half.wav");
    EXPECT_EQ(audio_->getState(a), AudioState::Error);
    EXPECT_EQ(audio_->getState(b), AudioState::Playing);
    // It can be played again: the file is decoded anew.
    EXPECT_NE(audio_->play2d("half.wav"), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, TraceRecordsStartsStopsAndEnds) {
    const int a = audio_->play2d("tenth.wav");
    const int b = audio_->play2d("half.wav", true);
    // Seven frames let the 0.1 s sound finish, while the looping one plays on and gives no finish
    // event of its own.
    frames(7);
    audio_->stop(b);
    const auto events = trace_.events("sound");
    // Stops the test on a wrong count, as the lines below index all four events.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["action"], "play");
    EXPECT_EQ(events[0]["file"], "tenth.wav");
    EXPECT_EQ(events[0]["id"], a);
    EXPECT_EQ(events[1]["loop"], true);
    EXPECT_EQ(events[2]["action"], "finish");
    EXPECT_EQ(events[2]["id"], a);
    EXPECT_EQ(events[3]["action"], "stop");
    EXPECT_EQ(events[3]["id"], b);
}

}  // namespace
}  // namespace engine
