// One sound file of the pack and how to make it: the file name the game opens, the
// channel count and bit rate it is encoded with, whether the game loops it, and the
// function that renders it. The recipe tables (Effects, DinosaurCalls, Music) build
// these; SoundPack levels, encodes and writes them.
#pragma once

#include <functional>
#include <string>

#include "tools/assetgen/sound/Random.h"
#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {

struct SoundRecipe {
    std::string file;
    int channels = 1;
    int kbps = 96;
    // A looping sound's last frame must run smoothly into its first (see Sound::foldIntoLoop).
    bool loop = false;
    // Loudness target of the loudest 50 ms, in dBFS; the peak is held below -1 dBFS whatever it says.
    float loudness = -15.f;
    std::function<Sound(Random&)> render;
};

}  // namespace assetgen::sound
