// A rendered sound: 32-bit float samples at 44.1 kHz, one or two interleaved channels.
// Every recipe of the sound pack builds one, mixes voices into it, then levels it
// before encoding. Sound owns its samples; writes past the end grow the buffer.
#pragma once

#include <cstddef>
#include <vector>

namespace assetgen::sound {

inline constexpr int kSampleRate = 44100;

class Sound {
public:
    explicit Sound(int channels = 1, std::size_t frames = 0);

    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
    const std::vector<float>& samples() const { return samples_; }
    float at(std::size_t frame, int channel = 0) const;

    // Adds a mono signal from `startFrame` on; pan runs from -1 (left) to 1 (right)
    // with equal power, and is ignored by a mono sound.
    void add(const std::vector<float>& mono, std::size_t startFrame, float gain = 1.f, float pan = 0.f);
    void resize(std::size_t frames) { samples_.resize(frames * static_cast<std::size_t>(channels_), 0.f); }

    float peak() const;
    void scale(float gain);
    // Scales every sample so that the peak sits at `dbfs` (negative). Silence stays silence.
    void normalise(float dbfs);
    // Raised-cosine fades at both ends, so a sound starts and stops without a click.
    void fadeEdges(float inSeconds, float outSeconds);
    // Folds everything after `loopFrames` back onto the start and cuts there, so that
    // notes and echoes ringing past the loop end sound again at its start: played in a
    // loop, the last frame runs straight into the first.
    void foldIntoLoop(std::size_t loopFrames);
    // Removes a constant offset (per channel), which would otherwise thump at the edges.
    void removeDc();

private:
    int channels_;
    std::vector<float> samples_;
};

}  // namespace assetgen::sound
