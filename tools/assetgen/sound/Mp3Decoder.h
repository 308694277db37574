// Decodes an MP3 held in memory with libmpg123 to 32-bit float samples, gapless
// (the encoder's delay and padding are cut, as the game's player does). Float output
// is not clamped, so a decoded sample that overshoots full scale stays visible: the
// sound pack uses this to check what it wrote, and the tests to check the pack.
// Bad data (not an MP3, a stream that changes format) is a false return plus one
// line in `error`.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {

struct DecodedMp3 {
    long sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

class Mp3Decoder {
public:
    static bool decode(const std::vector<unsigned char>& mp3, DecodedMp3& out, std::string& error);
};

}  // namespace assetgen::sound
