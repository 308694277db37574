/*
 * Starts, stops and sets the level of sounds through the engine's player, with effects and music
 * kept apart. Effects are tracked as a list of ids: playEffect adds one, and the finish callback,
 * the stop methods and unloadEffect take ids out. Music has a single slot, musicId, which
 * playBackgroundMusic refills after stopping what it held. Both volumes are stored here, so a
 * sound started later gets the level set earlier.
 */
#include "KORVO/KORVO_AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/platform/Settings.h"

using engine::AudioEngine;

KORVO_AudioEngine* KORVO_AudioEngine::sharedInstance() {
    static KORVO_AudioEngine* instance = new KORVO_AudioEngine();
    return instance;
}

int KORVO_AudioEngine::playEffect(const std::string& path) { return playEffect(path, false); }

int KORVO_AudioEngine::playEffect(const std::string& path, bool loop) {
    // The setting is read at each call, so a change applies from the next effect on; effects
    // already sounding carry on.
    if (engine::Settings::getInstance().getBool("SFX_DISABLED", false)) return -1;
    AudioEngine* audio = AudioEngine::getInstance();
    const int id = audio->play2d(path, false, 1.f);
    // A sound that could not start has no id to keep: it would never finish and leave the list.
    if (id == AudioEngine::INVALID_AUDIO_ID) return id;
    playingEffects.push_back(id);
    for (int playing : playingEffects) audio->setVolume(playing, effectsVolume);
    audio->setLoop(id, loop);
    // Capturing this is sound because the single instance is never deleted, so it outlives every
    // play.
    audio->setFinishCallback(id, [this](int finished, const std::string&) { std::erase(playingEffects, finished); });
    return id;
}

void KORVO_AudioEngine::stopEffect(int id) {
    AudioEngine::getInstance()->stop(id);
    std::erase(playingEffects, id);
}

void KORVO_AudioEngine::stopAllEffects() {
    for (int id : playingEffects) AudioEngine::getInstance()->stop(id);
    playingEffects.clear();
}

void KORVO_AudioEngine::setEffectsVolume(float volume) {
    for (int id : playingEffects) AudioEngine::getInstance()->setVolume(id, volume);
    effectsVolume = volume;
    engine::Trace::recordEvent("sound volume", {{"effects", volume}});
}

void KORVO_AudioEngine::unloadEffect(const std::string& path) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->uncache(path);
    // Dropping a file stops its plays, which then never report an end.
    std::erase_if(playingEffects, [audio](int id) { return audio->getState(id) == engine::AudioState::Error; });
}

int KORVO_AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The old id must be stopped before musicId is overwritten, or nothing here could reach that
    // track again.
    audio->stop(musicId);
    const int id = audio->play2d(path, false, 1.f);
    audio->setLoop(id, loop);
    audio->setVolume(id, musicVolume);
    musicId = id;
    return id;
}

// musicId keeps its value after the stop, so getMusicId() does not tell whether music is sounding.
void KORVO_AudioEngine::stopBackgroundMusic() { AudioEngine::getInstance()->stop(musicId); }

void KORVO_AudioEngine::setBackgroundMusicVolume(float volume) {
    AudioEngine::getInstance()->setVolume(musicId, volume);
    musicVolume = volume;
    engine::Trace::recordEvent("sound volume", {{"music", volume}});
}
