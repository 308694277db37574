/*
 * Keeps a table of plays by id and decides when each one ends, either from the mixer's reports of
 * finished channels or from added-up frame time. play2d() finds and decodes the file, starts a
 * channel when the device keeps the time, stores the play and makes sure update() is scheduled.
 * Ended ids gather in pendingFinishes_, which update() empties through finish(), where the
 * callback runs. An id missing from plays_ is ignored by the setters and gets a default answer
 * from the getters.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/MixerOutput.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr int kMixerChannels = 32;
constexpr const char* kTickKey = "audio.tick";
// A loop switched on this soon after the start restarts the sound looping; later it loops at its end.
constexpr double kRestartWindow = 0.1;

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// Read when an instance is constructed, so a change leaves a living engine's timing as it is.
bool& timedByGameClockDefault() {
    static bool timed = false;
    return timed;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& engine = instance();
    if (!engine) engine.reset(new AudioEngine(timedByGameClockDefault()));
    return engine.get();
}

void AudioEngine::end() {
    auto& engine = instance();
    if (!engine) return;
    engine->stopAll();
    // The scheduled tick holds a raw pointer to the engine, so it has to be removed before the
    // engine is destroyed.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(engine.get());
    engine.reset();
}

void AudioEngine::setTimedByGameClock(bool timed) { timedByGameClockDefault() = timed; }

AudioEngine::AudioEngine(bool timedByGameClock)
    : timedByGameClock_(timedByGameClock), output_(std::make_unique<MixerOutput>()) {
    // Game-clock timing opens the mixer too, on the silent driver, because a file must be decoded
    // before its length is known.
    output_->open(kMixerChannels, timedByGameClock_);
}

// Defined here because unique_ptr needs the full MixerOutput type to delete it, and the header
// only declares that class.
AudioEngine::~AudioEngine() = default;

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    // Collects the ends reported so far before a channel is chosen, so that an old report is not
    // taken for the end of the new play.
    if (!timedByGameClock_) deliverDeviceFinishes();
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        Log::error("audio: no sound file '", path, "' in the search paths");
        return INVALID_AUDIO_ID;
    }
    Mix_Chunk* chunk = output_->load(fullPath);
    if (!chunk) return INVALID_AUDIO_ID;

    Play play;
    play.path = path;
    play.chunk = chunk;
    play.loop = loop;
    play.volume = std::clamp(volume, 0.f, 1.f);
    play.duration = output_->durationOf(chunk);
    if (!timedByGameClock_) {
        // A loop count of -1 repeats without end; 0 plays the sound once.
        play.channel = output_->play(chunk, loop ? -1 : 0);
        if (play.channel < 0) {
            Log::warning("audio: every channel is busy; '", path, "' is not played");
            return INVALID_AUDIO_ID;
        }
        // The mixer gave us a channel whose earlier play ended since the last frame.
        for (auto& [id, other] : plays_) {
            // The old play's report was not in the collection made above. The stale count makes
            // deliverDeviceFinishes() skip it when it arrives, and the old id is queued here
            // instead.
            if (other.channel == play.channel) {
                other.channel = -1;
                ++staleFinishesByChannel_[play.channel];
                pendingFinishes_.push_back(id);
            }
        }
        output_->setVolume(play.channel, play.volume);
    }
    const int audioId = nextId_++;
    auto& stored = plays_.emplace(audioId, std::move(play)).first->second;
    recordTrace("play", audioId, stored);
    ensureTicking();
    return audioId;
}

void AudioEngine::setLoop(int audioId, bool loop) {
    auto found = plays_.find(audioId);
    if (found == plays_.end() || found->second.loop == loop) return;
    Play& play = found->second;
    play.loop = loop;
    recordTrace("loop", audioId, play);
    // Ending a loop lets the round in progress finish.
    if (!loop && play.duration > 0.0) play.elapsed = std::fmod(play.elapsed, play.duration);
    // On the game clock the loop flag is enough, since update() reads it. Without a channel there
    // is nothing on the device to change.
    if (timedByGameClock_ || play.channel < 0) return;
    if (loop && play.elapsed < kRestartWindow) {
        // This halt leaves no finish report, so the play can move to a new channel without seeming
        // to have ended.
        output_->halt(play.channel);
        play.channel = output_->play(play.chunk, -1);
        play.elapsed = 0.0;
        if (play.channel >= 0) {
            output_->setVolume(play.channel, play.volume);
            if (play.paused) output_->pause(play.channel);
        } else {
            // No channel was free, so the play ends at the next update, callback included.
            pendingFinishes_.push_back(audioId);
        }
    } else if (!loop && play.duration > 0.0) {
        // The elapsed time now counts within the current round: a 2 second sound 5 seconds in has
        // 1 second behind it, so the channel expires after 1 more.
        output_->expire(play.channel, play.duration - play.elapsed);
    }
}

bool AudioEngine::isLoop(int audioId) const {
    auto found = plays_.find(audioId);
    return found != plays_.end() && found->second.loop;
}

void AudioEngine::setVolume(int audioId, float volume) {
    auto found = plays_.find(audioId);
    if (found == plays_.end()) return;
    found->second.volume = std::clamp(volume, 0.f, 1.f);
    if (found->second.channel >= 0) output_->setVolume(found->second.channel, found->second.volume);
}

float AudioEngine::getVolume(int audioId) const {
    auto found = plays_.find(audioId);
    return found == plays_.end() ? 0.f : found->second.volume;
}

void AudioEngine::pause(int audioId) {
    auto found = plays_.find(audioId);
    if (found == plays_.end() || found->second.paused) return;
    found->second.paused = true;
    if (found->second.channel >= 0) output_->pause(found->second.channel);
}

void AudioEngine::resume(int audioId) {
    auto found = plays_.find(audioId);
    if (found == plays_.end() || !found->second.paused) return;
    found->second.paused = false;
    if (found->second.channel >= 0) output_->resume(found->second.channel);
}

void AudioEngine::pauseAll() {
    // pause() changes entries but neither adds nor erases them, so the iteration stays valid.
    for (auto& [id, play] : plays_) pause(id);
    Trace::recordEvent("sound", {{"action", "pauseAll"}});
}

void AudioEngine::resumeAll() {
    for (auto& [id, play] : plays_) resume(id);
    Trace::recordEvent("sound", {{"action", "resumeAll"}});
}

// Drops the play together with its callback, which is not called; only finish() calls it.
void AudioEngine::stop(int audioId) {
    auto found = plays_.find(audioId);
    if (found == plays_.end()) return;
    recordTrace("stop", audioId, found->second);
    halt(found->second);
    plays_.erase(found);
    // The id may already have ended and be waiting for its callback.
    std::erase(pendingFinishes_, audioId);
}

void AudioEngine::stopAll() {
    while (!plays_.empty()) stop(plays_.begin()->first);
}

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    auto found = plays_.find(audioId);
    if (found != plays_.end()) found->second.onFinish = std::move(callback);
}

double AudioEngine::getDuration(int audioId) const {
    auto found = plays_.find(audioId);
    return found == plays_.end() ? -1.0 : found->second.duration;
}

AudioState AudioEngine::getState(int audioId) const {
    auto found = plays_.find(audioId);
    if (found == plays_.end()) return AudioState::Error;
    return found->second.paused ? AudioState::Paused : AudioState::Playing;
}

bool AudioEngine::preload(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        Log::error("audio: no sound file '", path, "' in the search paths");
        return false;
    }
    return output_->load(fullPath) != nullptr;
}

void AudioEngine::uncache(const std::string& path) {
    // The ids are collected first because stop() erases from plays_, which would break a loop
    // running over it.
    std::vector<int> ids;
    for (const auto& [id, play] : plays_) {
        if (play.path == path) ids.push_back(id);
    }
    for (int id : ids) stop(id);
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (!fullPath.empty()) output_->uncache(fullPath);
}

void AudioEngine::uncacheAll() {
    stopAll();
    output_->uncacheAll();
}

void AudioEngine::update(float dt) {
    for (auto& [id, play] : plays_) {
        if (play.paused) continue;
        // Counted in both timings: the game clock ends plays by it, and setLoop() uses it to find
        // the place within a round.
        play.elapsed += dt;
        // A 1 second sound with steps of 0.25 is queued on the fourth frame. The search keeps an
        // id from being queued twice.
        if (timedByGameClock_ && !play.loop && play.elapsed >= play.duration &&
            std::find(pendingFinishes_.begin(), pendingFinishes_.end(), id) == pendingFinishes_.end()) {
            pendingFinishes_.push_back(id);
        }
    }
    if (!timedByGameClock_) deliverDeviceFinishes();

    // A finish callback may start, stop or end plays; take the list first.
    std::vector<int> finishing;
    // Ids queued while these callbacks run wait for the next update.
    finishing.swap(pendingFinishes_);
    for (int id : finishing) finish(id);
}

void AudioEngine::ensureTicking() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Each play gets here, but the check by key and owner keeps a single tick scheduled.
    if (!scheduler->isScheduled(kTickKey, this)) {
        scheduler->schedule([this](float dt) { update(dt); }, this, 0.f, false, kTickKey);
    }
}

void AudioEngine::deliverDeviceFinishes() {
    for (int channel : output_->takeFinishedChannels()) {
        // A stale report belongs to a play that play2d() has already queued. It uses up one count,
        // and once the counts are gone, reports on this channel apply to its current play.
        if (auto stale = staleFinishesByChannel_.find(channel); stale != staleFinishesByChannel_.end()) {
            if (--stale->second == 0) staleFinishesByChannel_.erase(stale);
            continue;
        }
        for (auto& [id, play] : plays_) {
            if (play.channel != channel) continue;
            play.channel = -1;
            if (play.loop) {
                // A loop switched on too late to restart: go round again ourselves.
                play.channel = output_->play(play.chunk, -1);
                if (play.channel >= 0) {
                    output_->setVolume(play.channel, play.volume);
                    break;
                }
            }
            // Reached by plays that do not loop and by loops that could not get a channel again.
            pendingFinishes_.push_back(id);
            break;
        }
    }
}

void AudioEngine::finish(int audioId) {
    auto found = plays_.find(audioId);
    // A callback earlier in the same batch may have stopped this id.
    if (found == plays_.end()) return;
    // Moved out and erased before the callback runs, so the callback may change plays_ freely and
    // already sees this id as ended.
    Play play = std::move(found->second);
    plays_.erase(found);
    recordTrace("finish", audioId, play);
    if (play.onFinish) play.onFinish(audioId, play.path);
}

void AudioEngine::halt(Play& play) {
    if (play.channel >= 0) output_->halt(play.channel);
    // With -1 stored, later volume or pause calls leave alone a channel that may by then carry
    // another play.
    play.channel = -1;
}

void AudioEngine::recordTrace(const char* action, int audioId, const Play& play) const {
    Trace::recordEvent("sound", {{"action", action}, {"file", play.path}, {"id", audioId}, {"loop", play.loop}});
}

}  // namespace engine
