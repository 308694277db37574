/*
 * Wraps SDL_mixer: opens a device or the silent driver, keeps decoded chunks by path and plays
 * them on mixer channels. load() and play() give nothing until open() has succeeded. Natural ends
 * arrive on the mixer's audio thread and are listed under a mutex until takeFinishedChannels()
 * collects them, while halts made here are kept out of that list by halting_.
 */
#include "engine/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// SDL_mixer's finish hook is a plain function; one output is open at a time.
MixerOutput* openOutput = nullptr;

}  // namespace

MixerOutput::~MixerOutput() {
    if (!open_) return;
    halting_ = true;
    Mix_HaltChannel(-1);
    halting_ = false;
    Mix_ChannelFinished(nullptr);
    // Chunks are freed while the mixer is still open, because uncache() asks it which channels use
    // them.
    uncacheAll();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openOutput = nullptr;
}

bool MixerOutput::open(int channels, bool silent) {
    if (open_) return true;
    mainThread_ = std::this_thread::get_id();
    bool ready = !silent && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (!ready && !silent) {
        // No sound card is no reason to stop the game: play into the silent driver instead.
        Log::warning("audio: no sound device (", SDL_GetError(), "); sounds play silently");
        // The driver is chosen when the subsystem starts, so it is shut down before the dummy
        // driver is requested.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!ready) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!ready) {
        Log::error("audio: cannot open even the silent driver: ", Mix_GetError());
        return false;
    }
    Uint16 format = AUDIO_S16SYS;
    // The device may not match the request, so the real format is read back for durationOf().
    Mix_QuerySpec(&frequency_, &format, &channelCount_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(channels);
    openOutput = this;
    Mix_ChannelFinished(&MixerOutput::channelFinished);
    open_ = true;
    return true;
}

Mix_Chunk* MixerOutput::load(const std::string& path) {
    // The cache owns the chunk; callers borrow the pointer, which is valid until the path is
    // uncached.
    if (auto found = chunks_.find(path); found != chunks_.end()) return found->second;
    if (!open_) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::error("audio: cannot read '", path, "': ", Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

double MixerOutput::durationOf(const Mix_Chunk* chunk) const {
    if (!chunk || frequency_ <= 0) return 0.0;
    // At 44100 Hz with 2 channels of 2 bytes, a second takes 176400 bytes, so a chunk of 88200
    // bytes lasts 0.5 seconds.
    const double bytesPerSecond = double(frequency_) * channelCount_ * bytesPerSample_;
    return chunk->alen / bytesPerSecond;
}

void MixerOutput::uncache(const std::string& path) {
    auto found = chunks_.find(path);
    if (found == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0, count = Mix_AllocateChannels(-1); channel < count; ++channel) {
        // A channel still names its last chunk after playing it, hence the second test.
        if (Mix_GetChunk(channel) == found->second && Mix_Playing(channel)) halt(channel);
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

void MixerOutput::uncacheAll() {
    while (!chunks_.empty()) uncache(chunks_.begin()->first);
}

int MixerOutput::play(Mix_Chunk* chunk, int loops) {
    if (!open_ || !chunk) return -1;
    return Mix_PlayChannel(-1, chunk, loops);
}

void MixerOutput::halt(int channel) {
    // Mix_HaltChannel() calls the finish hook before it returns, and the flag makes
    // channelFinished() ignore that call.
    halting_ = true;
    Mix_HaltChannel(channel);
    halting_ = false;
}

void MixerOutput::pause(int channel) { Mix_Pause(channel); }
void MixerOutput::resume(int channel) { Mix_Resume(channel); }

void MixerOutput::setVolume(int channel, float volume) {
    const float clamped = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
    Mix_Volume(channel, int(std::lround(clamped * MIX_MAX_VOLUME)));
}

void MixerOutput::expire(int channel, double seconds) {
    // At least 1 millisecond, because SDL_mixer takes zero as a request to remove the expiry.
    Mix_ExpireChannel(channel, std::max(1, int(std::lround(seconds * 1000.0))));
}

std::vector<int> MixerOutput::takeFinishedChannels() {
    std::lock_guard lock(finishedMutex_);
    std::vector<int> finished;
    finished.swap(finished_);
    return finished;
}

void MixerOutput::channelFinished(int channel) {
    MixerOutput* output = openOutput;
    if (!output) return;
    // The thread is compared too, so a natural end on the audio thread still counts while the main
    // thread is halting another channel.
    if (output->halting_ && std::this_thread::get_id() == output->mainThread_) return;
    std::lock_guard lock(output->finishedMutex_);
    output->finished_.push_back(channel);
}

}  // namespace engine
