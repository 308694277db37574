#pragma once
// KORVO_AudioEngine: the game's player of sound effects and background music, over the engine's
// audio engine. Effects honour the "SFX_DISABLED" setting; music does not look at
// "MUSIC_DISABLED" (its callers do). It keeps the ids of the effects still sounding so that a new
// effects volume reaches all of them. One instance, created on first use, never destroyed.
#include <string>
#include <vector>

class KORVO_AudioEngine {
public:
    static KORVO_AudioEngine* sharedInstance();

    // The engine's id, or -1 when effects are muted or the sound cannot be played.
    int playEffect(const std::string& path);
    int playEffect(const std::string& path, bool loop);
    void stopEffect(int id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    void unloadEffect(const std::string& path);

    int playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);

    int getMusicId() const { return musicId; }
    float getEffectsVolume() const { return effectsVolume; }
    float getMusicVolume() const { return musicVolume; }
    // Effects started and neither finished nor stopped, in start order.
    const std::vector<int>& getPlayingEffects() const { return playingEffects; }

private:
    KORVO_AudioEngine() = default;

    int musicId = -1;
    float effectsVolume = 1.f;
    float musicVolume = 0.2f;
    std::vector<int> playingEffects;
};
