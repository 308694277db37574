/*
 * Adds a reverberated copy of a sound on top of the sound itself. apply() averages the channels to
 * mono, leaves silence after them for the tail, and runs that through processChannel() once for
 * mono or twice for stereo. There the combs read the same input and sum into one buffer, which the
 * all-passes then rewrite in turn. The delay lines are local to a call, so nothing carries over
 * between sounds.
 */
#include "tools/assetgen/sound/Reverb.h"

#include <array>
#include <cstddef>

namespace assetgen::sound {
namespace {

// Mutually prime delay lengths (in samples at 44.1 kHz) keep the echoes from lining up.
constexpr std::array<int, 8> kCombDelays = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassDelays = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

std::vector<float> Reverb::processChannel(const std::vector<float>& in, int spread) const {
    // Feedback runs from 0.7 to 0.98 for a room size in [0, 1]; it has to stay below 1 for the
    // echoes to die away.
    const float feedback = 0.7f + 0.28f * roomSize_;
    const float damp = damping_ * 0.4f;
    std::vector<float> out(in.size(), 0.f);
    for (int delay : kCombDelays) {
        std::vector<float> line(static_cast<std::size_t>(delay + spread), 0.f);
        std::size_t pos = 0;
        float lowState = 0.f;
        for (std::size_t i = 0; i < in.size(); ++i) {
            // Read before the slot is overwritten: it still holds what was stored line.size()
            // frames ago.
            const float y = line[pos];
            lowState = y * (1.f - damp) + lowState * damp;
            line[pos] = in[i] * 0.015f + lowState * feedback;
            out[i] += y;
            if (++pos == line.size()) pos = 0;
        }
    }
    for (int delay : kAllPassDelays) {
        std::vector<float> line(static_cast<std::size_t>(delay + spread), 0.f);
        std::size_t pos = 0;
        for (float& s : out) {
            const float buffered = line[pos];
            line[pos] = s + buffered * 0.5f;
            s = buffered - s;
            if (++pos == line.size()) pos = 0;
        }
    }
    return out;
}

void Reverb::apply(Sound& sound, float tailSeconds) const {
    const std::size_t frames = sound.frames() + static_cast<std::size_t>(tailSeconds * kSampleRate);
    const int channels = sound.channels();
    std::vector<float> mono(frames, 0.f);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        float sum = 0.f;
        for (int c = 0; c < channels; ++c) sum += sound.at(i, c);
        mono[i] = sum / static_cast<float>(channels);
    }
    // The dry samples stay where they are and zeros follow them, so the wet signal below mixes
    // onto both.
    sound.resize(frames);
    if (channels == 1) {
        sound.add(processChannel(mono, 0), 0, wet_);
        return;
    }
    sound.add(processChannel(mono, 0), 0, wet_, -1.f);
    sound.add(processChannel(mono, kStereoSpread), 0, wet_, 1.f);
}

}  // namespace assetgen::sound
