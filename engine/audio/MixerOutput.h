#pragma once
// MixerOutput: the sound device through SDL_mixer. It decodes files into sample buffers, plays them
// on mixer channels and reports channels that finished by themselves. The audio engine above it
// owns the ids, the game-time bookkeeping and the trace; this class only knows channels.
//
// SDL_mixer tells of finished channels on its audio thread; they queue here under a lock and the
// main thread collects them with takeFinishedChannels(). A channel halted by a call from the main
// thread is not reported.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerOutput {
public:
    MixerOutput() = default;
    ~MixerOutput();  // halts everything, frees the buffers, closes the device
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    // Opens the device (the SDL audio driver in use; with none, or when `silent`, the silent one)
    // and `channels` mixer channels. False with a log line when even that fails.
    bool open(int channels, bool silent);
    bool isOpen() const { return open_; }

    // The decoded sound of a file, kept until uncache(); null with a log line when it cannot be read.
    Mix_Chunk* load(const std::string& path);
    // Seconds of one play of a loaded sound.
    double durationOf(const Mix_Chunk* chunk) const;
    void uncache(const std::string& path);
    void uncacheAll();

    // Plays on a free channel; -1 when none is free. `loops`: -1 forever, else extra plays.
    int play(Mix_Chunk* chunk, int loops);
    void halt(int channel);
    void pause(int channel);
    void resume(int channel);
    void setVolume(int channel, float volume);
    // Makes a channel stop after `seconds` more.
    void expire(int channel, double seconds);

    // Channels that finished by themselves since the last call, in order.
    std::vector<int> takeFinishedChannels();

private:
    static void channelFinished(int channel);

    bool open_ = false;
    int frequency_ = 44100;
    int channelCount_ = 2;
    int bytesPerSample_ = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;

    std::mutex finishedMutex_;
    std::vector<int> finished_;
    std::thread::id mainThread_;
    std::atomic<bool> halting_ = false;  // set by the main thread: a halt's own callback is no natural end
};

}  // namespace engine
