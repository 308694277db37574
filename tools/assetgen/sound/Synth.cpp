/*
 * Renders single notes and noises into mono buffers, one sample at a time. The length is fixed
 * first, from the envelope and gate or from a given duration, and the loop then evaluates the
 * curves at t = i / kSampleRate, runs the oscillator or filter and applies the gain. Oscillators
 * and filters are local and carry state from sample to sample, so the loops must run in order.
 * mixAt() then layers such buffers into a longer one.
 */
#include "tools/assetgen/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {
namespace {

std::size_t framesFor(double seconds) {
    // Negative times count as zero, so a negative length gives an empty buffer and a negative
    // start in mixAt() means the beginning. Fractions of a frame are dropped.
    return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

}  // namespace

Curve constant(double value) {
    return [value](double) { return value; };
}

Curve glide(double from, double to, double seconds) {
    return [from, to, seconds](double t) {
        // Also catches a zero or negative duration before it is used as a divisor.
        if (t >= seconds || seconds <= 0.0) return to;
        // Equal times give equal ratios, which the ear hears as an even slide: 400 to 100 over one
        // second passes 200 at the half. Both ends must be non-zero and of the same sign for the
        // power to be usable.
        return from * std::pow(to / from, t / seconds);
    };
}

std::vector<float> tone(Wave wave, const Curve& hz, const Envelope& env, float gate, const Curve& cutoff) {
    std::vector<float> out(framesFor(env.length(gate)));
    Oscillator osc(wave);
    Biquad lowPass(FilterType::LowPass, cutoff ? cutoff(0.0) : 20000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        float s = osc.next(hz(t));
        if (cutoff) {
            // The cutoff is followed in steps of 32 frames, about 1378 times a second, to spare a
            // retune per sample. The pitch is still read at every sample.
            if (i % 32 == 0) lowPass.tune(cutoff(t));
            s = lowPass.process(s);
        }
        out[i] = s * env.gain(static_cast<float>(t), gate);
    }
    return out;
}

std::vector<float> noise(Random& random, FilterType type, const Curve& hz, double q, const Envelope& env, float gate) {
    std::vector<float> out(framesFor(env.length(gate)));
    Biquad filter(type, hz(0.0), q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 32 == 0) filter.tune(hz(t), q);
        out[i] = filter.process(random.noise()) * env.gain(static_cast<float>(t), gate);
    }
    return out;
}

std::vector<float> bell(double hz, float seconds, double ratio, double brightness) {
    std::vector<float> out(framesFor(seconds));
    Oscillator carrier, modulator;
    const Envelope env(0.002f, seconds * 0.5f, 0.f, seconds * 0.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The modulation depth falls to e^-6, about 0.25% of its start, by the end of the note
        // whatever its length, which takes the bright partials away while the note still rings.
        const double index = brightness * std::exp(-t * 6.0 / seconds);
        // Dividing by two pi turns a depth in radians into cycles.
        const double mod = modulator.next(hz * ratio) * index / (2.0 * std::numbers::pi);
        out[i] = carrier.next(hz, mod) * env.gain(static_cast<float>(t), seconds * 0.5f);
    }
    return out;
}

std::vector<float> mallet(double hz, float seconds) {
    std::vector<float> out(framesFor(seconds));
    Oscillator fundamental, overtone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        // The body decay scales with the note and ends near 0.7%, whereas the overtone's click has
        // a fixed rate and is down to about 5% after 50 ms in a note of any length.
        const double body = std::exp(-t * 5.0 / seconds);
        const double click = std::exp(-t * 60.0);
        // The last 10 ms fade linearly so the note always ends on zero.
        const double tail = std::clamp((seconds - t) / 0.01, 0.0, 1.0);
        const double s = fundamental.next(hz) * body + 0.25 * overtone.next(hz * 4.0) * click;
        out[i] = static_cast<float>(s * attack * tail);
    }
    return out;
}

std::vector<float> voice(Random& random, const Curve& hz, const Curve& formant1, const Curve& formant2,
                         const Envelope& env, float gate, float breath) {
    std::vector<float> out(framesFor(env.length(gate)));
    Oscillator source(Wave::Saw);
    Biquad f1(FilterType::BandPass, formant1(0.0), 5.0);
    Biquad f2(FilterType::BandPass, formant2(0.0), 7.0);
    Biquad smooth(FilterType::LowPass, 5000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 32 == 0) {
            f1.tune(formant1(t), 5.0);
            f2.tune(formant2(t), 7.0);
        }
        // One random number is drawn per frame even when breath is 0, so changing the breath does
        // not shift later draws from the same stream. Both formants filter this same excitation
        // side by side.
        const float excitation = source.next(hz(t)) + breath * random.noise();
        const float s = 1.6f * f1.process(excitation) + 0.9f * f2.process(excitation);
        out[i] = smooth.process(s) * env.gain(static_cast<float>(t), gate);
    }
    return out;
}

double midiHz(double note) {
    // Twelve notes double the frequency, so 81 gives 880 Hz. Fractional notes work as detuning.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void mixAt(std::vector<float>& dst, const std::vector<float>& src, double start, float gain) {
    const std::size_t first = framesFor(start);
    // Adding half a second at 0.75 s to a one-second dst starts at frame 33075 and grows it from
    // 44100 to 55125 frames.
    if (dst.size() < first + src.size()) dst.resize(first + src.size(), 0.f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[first + i] += src[i] * gain;
}

}  // namespace assetgen::sound
