/*
 * Composes two stereo pieces from note numbers and timings, and wraps each in a recipe that
 * carries its render function and output settings. Both build a dry mix by adding notes at frame
 * offsets, then put reverb over the whole mix. The theme also folds its tail back to the loop
 * length, while the jingle simply rings out. The theme takes its chance from the generator passed
 * in, so the order of the draws is part of the tune.
 */
#include "tools/assetgen/sound/Music.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Synth.h"

namespace assetgen::sound {
namespace {

constexpr double kBpm = 92.0;
// Seconds per beat, about 0.652, which makes a bar about 2.61 s and the 16-bar loop about 41.7 s.
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 16;

struct Chord {
    int root;                  // MIDI note of the bass
    std::array<int, 3> tones;  // MIDI notes of the pad
};

// C, A minor, F, G: four bars each time round, twice a line, with a turn to E minor in the second half.
constexpr std::array<Chord, 8> kProgression = {{{48, {60, 64, 67}},
                                                {45, {57, 60, 64}},
                                                {41, {57, 60, 65}},
                                                {43, {59, 62, 67}},
                                                {48, {60, 64, 67}},
                                                {40, {59, 64, 67}},
                                                {41, {57, 60, 65}},
                                                {43, {59, 62, 67}}}};
// Kept in rising order, because the melody moves by index and a small step must mean a nearby
// pitch.
constexpr std::array<int, 10> kPentatonic = {67, 69, 72, 74, 76, 79, 81, 84, 86, 88};

std::size_t at(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// Lays one chord as three triangle voices. Each drifts by 0.2 percent at its own slow rate (0.3,
// 0.4 and 0.5 Hz), so they never move in step.
void pad(Sound& out, const Chord& chord, double start, double length) {
    for (std::size_t i = 0; i < chord.tones.size(); ++i) {
        const double hz = midiHz(chord.tones[i]);
        const Curve drift = [hz, i](double t) {
            return hz * (1.0 + 0.002 * std::sin(2.0 * 3.14159265 * (0.3 + 0.1 * static_cast<double>(i)) * t));
        };
        // The gate closes 0.4 s before the chord's time is up and the release lasts 0.8 s, so each
        // chord fades out under the start of the next. The length must therefore be more than 0.4.
        const auto note = tone(Wave::Triangle, drift, Envelope(0.5f, 0.5f, 0.8f, 0.8f),
                               static_cast<float>(length - 0.4), constant(1400));
        out.add(note, at(start), 0.07f, -0.5f + 0.5f * static_cast<float>(i));
    }
}

Sound mainTheme(Random& r) {
    Sound out(2);
    const double bar = 4 * kBeat;
    int step = 4;  // position in the pentatonic scale, wandering by small steps
    for (int b = 0; b < kBars; ++b) {
        // Eight chords over 16 bars, so the progression is played twice per loop.
        const Chord& chord = kProgression[static_cast<std::size_t>(b % 8)];
        const double start = b * bar;
        pad(out, chord, start, bar);
        for (int beat = 0; beat < 4; beat += 2)
            out.add(tone(Wave::Sine, constant(midiHz(chord.root)), Envelope(0.01f, 0.4f, 0.5f, 0.3f),
                         static_cast<float>(kBeat * 1.4)),
                    at(start + beat * kBeat), 0.32f, 0.f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double t = start + eighth * kBeat / 2;
            out.add(noise(r, FilterType::HighPass, constant(7000), 0.8, Envelope(0.002f, 0.03f, 0.f, 0.03f), 0.005f),
                    at(t), eighth % 2 == 0 ? 0.05f : 0.03f, 0.4f);
            // The melody rests now and then, and holds a note at the end of every other bar.
            const bool rest = r.uniform() < 0.3 || (b % 2 == 1 && eighth >= 6);
            if (rest) continue;
            // The draw gives 0 to 4, less 2 is a move of -2 to 2: 0.9 becomes 4, so two notes up.
            // The clamp holds the walk at the ends of the scale, and a rest leaves the position
            // where it was.
            step =
                std::clamp(step + static_cast<int>(r.uniform() * 5) - 2, 0, static_cast<int>(kPentatonic.size()) - 1);
            // In every second bar the sixth eighth starts 2.5 beats in, and 1.5 beats carry it to
            // the bar line across the two forced rests.
            const float length =
                (b % 2 == 1 && eighth == 5) ? static_cast<float>(kBeat * 1.5) : static_cast<float>(kBeat * 0.9);
            out.add(mallet(midiHz(kPentatonic[static_cast<std::size_t>(step)]), length), at(t), 0.22f, -0.15f);
        }
    }
    // The reverb has to come before the fold, so that echoes running past the last bar are there
    // to be folded back.
    Reverb(0.7f, 0.5f, 0.25f).apply(out, 2.5f);
    out.foldIntoLoop(at(kBars * bar));
    return out;
}

Sound logoJingle(Random&) {
    Sound out(2);
    const std::array<int, 5> rise = {60, 64, 67, 72, 76};
    // Notes start 0.12 s apart, the last at 0.48 s, just ahead of the chord that enters at about
    // 0.6 s.
    for (std::size_t i = 0; i < rise.size(); ++i)
        out.add(mallet(midiHz(rise[i]), 0.8f), at(0.12 * static_cast<double>(i)), 0.3f,
                -0.4f + 0.2f * static_cast<float>(i));
    for (int note : {72, 76, 79, 84}) out.add(bell(midiHz(note), 2.5f, 1.4, 1.2), at(0.62), 0.12f, 0.f);
    pad(out, {48, {60, 64, 67}}, 0.6, 2.6);
    out.add(tone(Wave::Sine, constant(midiHz(36)), Envelope(0.05f, 1.0f, 0.5f, 1.0f), 1.5f), at(0.6), 0.3f);
    Reverb(0.7f, 0.4f, 0.3f).apply(out, 1.5f);
    return out;
}

}  // namespace

std::vector<SoundRecipe> musicRecipes() {
    SoundRecipe theme;
    theme.file = "maintheme.mp3";
    theme.channels = 2;
    theme.kbps = 128;
    // Set only for the theme, whose render folds its tail into the loop.
    theme.loop = true;
    theme.loudness = -16.f;
    theme.render = mainTheme;
    SoundRecipe jingle;
    jingle.file = "logoSoundTrack.mp3";
    jingle.channels = 2;
    jingle.kbps = 128;
    jingle.loudness = -16.f;
    jingle.render = logoJingle;
    return {theme, jingle};
}

}  // namespace assetgen::sound
