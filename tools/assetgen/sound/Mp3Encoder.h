// Encodes a rendered sound as MP3 with libmp3lame at fixed settings: constant bit
// rate, fixed quality, no ID3 tag, and the encoder's "Info" frame, which records the
// encoder delay and padding so that a gapless decoder returns exactly the frames
// that went in (a looping theme then joins without a gap). The same samples always
// give the same bytes. Errors (an encoder that refuses the settings) are a false
// return and one line in `error`.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {

class Mp3Encoder {
public:
    // kbps is the constant bit rate, e.g. 96 for mono effects, 128 for stereo music.
    static bool encode(const Sound& sound, int kbps, std::vector<unsigned char>& mp3, std::string& error);
};

}  // namespace assetgen::sound
