#pragma once
// AudioEngine: plays sound effects and music, each play known by an integer id.
//
// Every play may loop, has its own volume and an optional finish callback, delivered on the main
// thread during a frame (never inside the call that started the sound). Ids are never reused.
//
// Two ways to keep time: on the device (the desktop: a sound ends when SDL_mixer has played it),
// or on the game clock (headless runs and tests: a sound ends when the director's frames have
// advanced by its length; nothing is played aloud). The second makes the same script give the same
// trace. Both decode the file, so a missing or unreadable file is reported the same way: a log line
// and INVALID_AUDIO_ID.
//
// Every start, stop, change of looping and natural end is recorded in the trace as a "sound" event.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerOutput;

enum class AudioState { Error, Playing, Paused };

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using FinishCallback = std::function<void(int audioId, const std::string& path)>;

    // Created on first use, lasts until end().
    static AudioEngine* getInstance();
    // Stops every sound, frees the decoded files and closes the device; the next getInstance() opens anew.
    static void end();
    // Chooses game-clock timing for the next instance created (headless hosts and tests).
    static void setTimedByGameClock(bool timed);

    int play2d(const std::string& path, bool loop = false, float volume = 1.f);
    void setLoop(int audioId, bool loop);
    bool isLoop(int audioId) const;
    void setVolume(int audioId, float volume);
    float getVolume(int audioId) const;
    void pause(int audioId);
    void resume(int audioId);
    void pauseAll();
    void resumeAll();
    void stop(int audioId);
    void stopAll();
    // Replaces the callback of a playing id; ignored for an id that is not playing.
    void setFinishCallback(int audioId, FinishCallback callback);
    // Seconds of one play; -1 for an unknown id.
    double getDuration(int audioId) const;
    // Error for ids that ended, were stopped or never existed.
    AudioState getState(int audioId) const;
    size_t getPlayingCount() const { return plays_.size(); }

    // Decodes a file ahead of its first play; false when it cannot be read.
    bool preload(const std::string& path);
    // Stops the plays of the file and drops its decoded sound.
    void uncache(const std::string& path);
    void uncacheAll();

    // Advances game-clock plays and delivers finish callbacks; the engine schedules it every frame.
    void update(float dt);

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    struct Play {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        int channel = -1;  // device timing only
        bool loop = false;
        float volume = 1.f;
        bool paused = false;
        double duration = 0.0;
        double elapsed = 0.0;  // game time played, pauses excluded
        FinishCallback onFinish;
    };

    explicit AudioEngine(bool timedByGameClock);
    void ensureTicking();
    void finish(int audioId);
    void deliverDeviceFinishes();
    void halt(Play& play);
    void recordTrace(const char* action, int audioId, const Play& play) const;

    bool timedByGameClock_;
    std::unique_ptr<MixerOutput> output_;
    std::map<int, Play> plays_;
    int nextId_ = 0;
    // Device plays can end naturally between frames and on the same channel a new play may start
    // before the end is collected: such stale reports are skipped per channel.
    std::map<int, int> staleFinishesByChannel_;
    // Ids that ended and whose callbacks go out at the next update.
    std::vector<int> pendingFinishes_;
};

}  // namespace engine
