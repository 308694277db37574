/*
 * Holds interleaved samples in one flat vector, where frame f of channel c sits at f * channels +
 * c, and edits them in place. add() mixes mono signals in and may lengthen the buffer; the other
 * methods work on the finished mix. Level changes use one gain for both channels, which keeps the
 * stereo balance, while removeDc() treats the channels separately.
 */
#include "tools/assetgen/sound/Sound.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace assetgen::sound {

Sound::Sound(int channels, std::size_t frames) : channels_(channels) {
    assert((channels == 1 || channels == 2) && "a sound has one or two channels");
    samples_.assign(frames * static_cast<std::size_t>(channels), 0.f);
}

float Sound::at(std::size_t frame, int channel) const {
    assert(channel >= 0 && channel < channels_ && "channel out of range");
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

void Sound::add(const std::vector<float>& mono, std::size_t startFrame, float gain, float pan) {
    // Growing first, with zeros, lets the loops below add without a bounds check.
    if (frames() < startFrame + mono.size()) resize(startFrame + mono.size());
    if (channels_ == 1) {
        for (std::size_t i = 0; i < mono.size(); ++i) samples_[startFrame + i] += mono[i] * gain;
        return;
    }
    // Maps pan -1..1 to an angle of 0..pi/2. Centre gives pi/4, so both sides get about 0.707 of
    // the gain and their squares still sum to the gain squared.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * std::numbers::pi_v<float> / 4.f;
    const float left = std::cos(angle) * gain;
    const float right = std::sin(angle) * gain;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        samples_[(startFrame + i) * 2] += mono[i] * left;
        samples_[(startFrame + i) * 2 + 1] += mono[i] * right;
    }
}

float Sound::peak() const {
    float p = 0.f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

void Sound::scale(float gain) {
    for (float& s : samples_) s *= gain;
}

void Sound::normalise(float dbfs) {
    const float p = peak();
    if (p <= 0.f) return;
    // The decibel target becomes a linear peak: -6 dBFS is about 0.501, so a peak of 0.25 gives a
    // gain near 2. Silence has returned above, before the division.
    const float gain = std::pow(10.f, dbfs / 20.f) / p;
    for (float& s : samples_) s *= gain;
}

void Sound::fadeEdges(float inSeconds, float outSeconds) {
    const std::size_t n = frames();
    const auto fade = [&](std::size_t length, bool atStart) {
        // A fade longer than the sound is cut to its length. If the two fades overlap, their gains
        // multiply.
        length = std::min(length, n);
        for (std::size_t i = 0; i < length; ++i) {
            const float g =
                0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(length));
            // The gain is 0 at i = 0, so counting inwards from either end puts the outermost frame
            // at exactly zero.
            const std::size_t frame = atStart ? i : n - 1 - i;
            for (int c = 0; c < channels_; ++c)
                samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] *= g;
        }
    };
    fade(static_cast<std::size_t>(inSeconds * kSampleRate), true);
    fade(static_cast<std::size_t>(outSeconds * kSampleRate), false);
}

void Sound::foldIntoLoop(std::size_t loopFrames) {
    assert(loopFrames > 0 && "a loop needs at least one frame");
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const std::size_t loopSamples = loopFrames * ch;
    if (samples_.size() < loopSamples) samples_.resize(loopSamples, 0.f);
    // The modulo lets a tail longer than the loop wrap several times: with 4 loop samples, sample
    // 9 lands on 1. Since loopSamples is a multiple of the channel count, left stays on left.
    // Targets lie below loopSamples, so the samples still to be read are unchanged.
    for (std::size_t i = loopSamples; i < samples_.size(); ++i) samples_[i % loopSamples] += samples_[i];
    samples_.resize(loopSamples);
}

void Sound::removeDc() {
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const std::size_t n = frames();
    if (n == 0) return;
    for (std::size_t c = 0; c < ch; ++c) {
        // Summed in double, because a float total over a long sound would lose the small offset
        // being measured.
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += samples_[i * ch + c];
        const float mean = static_cast<float>(sum / static_cast<double>(n));
        for (std::size_t i = 0; i < n; ++i) samples_[i * ch + c] -= mean;
    }
}

}  // namespace assetgen::sound
