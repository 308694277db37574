// Building blocks the sound recipes share: one voice rendered to a mono buffer. A pitch
// or a cutoff may follow a curve over the note's life (a function of seconds), so a
// single call gives a sweep, a glide or a wobble. Every buffer ends on silence, because
// each voice runs through an envelope that reaches exactly zero.
#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/sound/Biquad.h"
#include "tools/assetgen/sound/Envelope.h"
#include "tools/assetgen/sound/Oscillator.h"
#include "tools/assetgen/sound/Random.h"

namespace assetgen::sound {

using Curve = std::function<double(double seconds)>;

Curve constant(double value);
// Exponential glide from `from` to `to` over `seconds`, then held.
Curve glide(double from, double to, double seconds);

// An oscillator note held for `gate` seconds; optional low-pass at `cutoff` (0: none).
std::vector<float> tone(Wave wave, const Curve& hz, const Envelope& env, float gate, const Curve& cutoff = {});
// Filtered white noise held for `gate` seconds.
std::vector<float> noise(Random& random, FilterType type, const Curve& hz, double q, const Envelope& env, float gate);
// A struck bell or chime: frequency modulation with an inharmonic ratio and a bright attack
// that mellows as it rings. `ratio` 1.4 sounds like a glockenspiel, 3.5 like a desk bell.
std::vector<float> bell(double hz, float seconds, double ratio = 1.4, double brightness = 2.0);
// A mallet note (marimba-like): a sine and a quieter fourth harmonic with a short decay.
std::vector<float> mallet(double hz, float seconds);
// A voice: a buzzy source through two band-pass formants, pitch and vowel following curves.
// It gives the professor's and the dinosaurs' calls their mouth.
std::vector<float> voice(Random& random, const Curve& hz, const Curve& formant1, const Curve& formant2,
                         const Envelope& env, float gate, float breath = 0.1f);

// Equal-tempered pitch of a MIDI note number (69 = A 440 Hz).
double midiHz(double note);

// Mixes `src` into `dst` from `start` seconds on, growing `dst` as needed.
void mixAt(std::vector<float>& dst, const std::vector<float>& src, double start, float gain = 1.f);

}  // namespace assetgen::sound
