/*
 * Builds seven sound recipes for each dinosaur from one row of kVoices. dinosaurRecipes() stores
 * closures that render later; each calls one of the gesture functions, which layer syllables, hums
 * or noise bursts into a mono buffer. Everything is scaled from the row's pitch and formant, so
 * changing a row changes all seven sounds of that animal, while its length shapes only the main
 * call.
 */
#include "tools/assetgen/sound/DinosaurCalls.h"

#include <array>
#include <cmath>

#include "tools/assetgen/sound/Synth.h"

namespace assetgen::sound {
namespace {

// The kind decides the number of syllables and the direction of their pitch in call(), and the
// breath, tremble and added low tone in syllable().
enum class CallKind { Roar, Bellow, Honk, Hoot, Chirp, Screech, Grunt };

struct VoiceSpec {
    CallKind kind;
    double pitch;    // Hz of the voice's fundamental
    double formant;  // Hz of the first mouth resonance: lower for a bigger head
    float length;    // seconds of the main call
};

// By dinosaur key 1 to 18.
constexpr std::array<VoiceSpec, 18> kVoices = {{
    {CallKind::Roar, 70, 420, 1.3f},       // Tyrannosaurus
    {CallKind::Honk, 120, 520, 0.9f},      // Triceratops
    {CallKind::Grunt, 110, 480, 0.8f},     // Stegosaurus
    {CallKind::Bellow, 55, 300, 1.8f},     // Brachiosaurus
    {CallKind::Chirp, 520, 1500, 0.5f},    // Velociraptor
    {CallKind::Grunt, 95, 420, 0.9f},      // Ankylosaurus
    {CallKind::Hoot, 98, 400, 1.6f},       // Parasaurolophus
    {CallKind::Roar, 85, 500, 1.2f},       // Spinosaurus
    {CallKind::Bellow, 50, 280, 2.0f},     // Diplodocus
    {CallKind::Grunt, 170, 650, 0.6f},     // Pachycephalosaurus
    {CallKind::Honk, 105, 480, 1.0f},      // Iguanodon
    {CallKind::Roar, 95, 520, 1.1f},       // Allosaurus
    {CallKind::Screech, 700, 1700, 0.8f},  // Pteranodon
    {CallKind::Roar, 110, 560, 1.0f},      // Carnotaurus
    {CallKind::Chirp, 300, 1100, 0.7f},    // Dilophosaurus
    {CallKind::Honk, 220, 800, 0.6f},      // Protoceratops
    {CallKind::Chirp, 420, 1300, 0.6f},    // Gallimimus
    {CallKind::Honk, 130, 560, 1.0f},      // Therizinosaurus
}};

constexpr double kPi = 3.14159265358979323846;

Sound mono(const std::vector<float>& samples) {
    Sound s(1);
    s.add(samples, 0);
    return s;
}

// One syllable of the animal's voice with a pitch contour shaped by its kind.
std::vector<float> syllable(Random& r, const VoiceSpec& v, double pitchScale, float length, double rise) {
    const double hz = v.pitch * pitchScale;
    const Curve contour = [hz, length, rise](double t) {
        // Held at 1 past the end, where the sine is back at zero, so a tail rings on at the base
        // pitch instead of bending the other way.
        const double x = std::min(1.0, t / length);
        // The pitch leaves hz, is furthest away halfway and returns. With 520 Hz and a rise of
        // 0.25 the peak is 650 Hz; a negative rise dips, so 700 Hz at -0.3 falls to 490. The last
        // factor is a vibrato of 1.5 percent, six times a second.
        return hz * (1.0 + rise * std::sin(kPi * x)) * (1.0 + 0.015 * std::sin(2.0 * kPi * 6.0 * t));
    };
    const double f1 = v.formant, f2 = v.formant * 2.4;
    // The mouth opens and closes once per syllable: a formant of 420 Hz moves from 336 up to 504
    // and back.
    const Curve open1 = [f1, length](double t) { return f1 * (0.8 + 0.4 * std::sin(kPi * std::min(1.0, t / length))); };
    const Curve open2 = [f2, length](double t) { return f2 * (0.9 + 0.2 * std::sin(kPi * std::min(1.0, t / length))); };
    const float breath = v.kind == CallKind::Roar ? 0.5f : (v.kind == CallKind::Screech ? 0.3f : 0.12f);
    // The gate of 0.75 and the envelope's last value of 0.25 add up to the full length; change
    // them together.
    const float gate = length * 0.75f;
    std::vector<float> out =
        voice(r, contour, open1, open2, Envelope(length * 0.12f, length * 0.3f, 0.75f, length * 0.25f), gate, breath);
    if (v.kind == CallKind::Roar || v.kind == CallKind::Grunt) {
        // A slow tremble gives the big voices their rumble without harshness.
        const double rate = v.kind == CallKind::Roar ? 23.0 : 14.0;
        // The gain swings between 0.5 and 1, so the tremble can only lower the level.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] *=
                static_cast<float>(0.75 + 0.25 * std::sin(2.0 * kPi * rate * static_cast<double>(i) / kSampleRate));
    }
    if (v.kind == CallKind::Hoot || v.kind == CallKind::Bellow) {
        // The crest or the long neck: a resonant tube, so add a clean low tone under the voice.
        mixAt(out, tone(Wave::Sine, contour, Envelope(length * 0.2f, length * 0.3f, 0.8f, length * 0.25f), gate), 0.0,
              0.9f);
    }
    return out;
}

Sound call(Random& r, const VoiceSpec& v) {
    std::vector<float> out;
    switch (v.kind) {
        // Each chirp starts after three quarters of the one before and is a step higher. With a
        // length of 0.5 s the chirps last 0.167 s and start at 0, 0.125 and 0.25 s.
        case CallKind::Chirp:
            for (int i = 0; i < 3; ++i)
                mixAt(out, syllable(r, v, 1.0 + 0.12 * i, v.length / 3.f, 0.25), 0.75 * v.length / 3.0 * i);
            break;
        // The second, higher part starts exactly where the first ends, and 0.45 plus 0.55 fills
        // the length.
        case CallKind::Honk:
            mixAt(out, syllable(r, v, 1.0, v.length * 0.45f, 0.15), 0.0);
            mixAt(out, syllable(r, v, 1.12, v.length * 0.55f, 0.1), v.length * 0.45);
            break;
        // Here the first part ends at 0.4 and the second starts at 0.45, a short gap that keeps
        // the two grunts apart.
        case CallKind::Grunt:
            mixAt(out, syllable(r, v, 1.0, v.length * 0.4f, -0.1), 0.0);
            mixAt(out, syllable(r, v, 0.9, v.length * 0.5f, -0.15), v.length * 0.45);
            break;
        // Roar, Bellow, Hoot and Screech are a single syllable over the full length; only the
        // screech dips.
        default:
            mixAt(out, syllable(r, v, 1.0, v.length, v.kind == CallKind::Screech ? -0.3 : 0.2), 0.0);
            break;
    }
    return mono(out);
}

Sound sniff(Random& r, const VoiceSpec& v) {
    std::vector<float> out;
    // The cap matters for high voices: a formant of 1700 would give 5100 Hz and is held at 4000,
    // while 420 gives 1260.
    const double nose = std::min(4000.0, v.formant * 3.0);
    for (int i = 0; i < 3; ++i)
        mixAt(out,
              noise(r, FilterType::BandPass, glide(nose * 0.8, nose * 1.2, 0.12), 2.0,
                    Envelope(0.03f, 0.06f, 0.5f, 0.05f), 0.08f),
              0.2 * i, 0.9f);
    return mono(out);
}

Sound curious(Random& r, const VoiceSpec& v) {
    // "Hm?": a short closed-mouth hum that rises at the end.
    const double hz = v.pitch * 1.2;
    // The pitch is flat for 0.25 s and then climbs, reaching 1.24 times hz at 0.4 s, where the
    // gate ends. The two formants stay still because the mouth does not move.
    return mono(voice(
        r, [hz](double t) { return hz * (t < 0.25 ? 1.0 : 1.0 + (t - 0.25) * 1.6); }, constant(v.formant * 0.6),
        constant(v.formant * 1.8), Envelope(0.04f, 0.1f, 0.8f, 0.12f), 0.4f, 0.05f));
}

Sound happy(Random& r, const VoiceSpec& v, int variant) {
    // A munch, then a rising pleased sound; the second variant adds a little hop.
    std::vector<float> out;
    for (int i = 0; i < 2; ++i)
        mixAt(out,
              noise(r, FilterType::BandPass, constant(1800 + 400 * i), 1.4, Envelope(0.002f, 0.04f, 0.f, 0.03f), 0.01f),
              0.12 * i, 0.6f);
    mixAt(out, syllable(r, v, 1.3, 0.45f, 0.35), 0.25);
    // The hop starts at 0.68 s, just before the first syllable ends at 0.25 + 0.45 = 0.70, so the
    // two join without a hole.
    if (variant == 2) mixAt(out, syllable(r, v, 1.6, 0.3f, 0.3), 0.68);
    return mono(out);
}

Sound unhappy(Random& r, const VoiceSpec& v, int variant) {
    // "Bleh": a falling voice with a lip buzz; the second variant shakes its head (two falls).
    std::vector<float> out;
    const double hz = v.pitch * 1.1;
    // Each fall ends at 60 percent of its starting pitch: 70 Hz gives hz = 77, which drops to
    // about 46.
    const auto fall = [&](double from, float length) {
        return voice(r, glide(hz * from, hz * from * 0.6, length), constant(v.formant * 1.1), constant(v.formant * 2.0),
                     Envelope(0.02f, 0.1f, 0.7f, 0.12f), length * 0.8f, 0.35f);
    };
    mixAt(out, fall(1.0, 0.5f), 0.0);
    // It starts slightly lower and 0.05 s before the first fall is over, so the two run into each
    // other.
    if (variant == 2) mixAt(out, fall(0.9, 0.4f), 0.45);
    return mono(out);
}

}  // namespace

std::string feedingSoundFile(int key, const std::string& moment) {
    return std::to_string(key) + "_" + moment + ".mp3";
}

std::vector<SoundRecipe> dinosaurRecipes() {
    std::vector<SoundRecipe> recipes;
    for (int key = 1; key <= 18; ++key) {
        // Each closure below keeps its own copy of this row, because it runs after the loop
        // variable is gone.
        const VoiceSpec v = kVoices[static_cast<std::size_t>(key - 1)];
        const auto add = [&](std::string file, std::function<Sound(Random&)> render) {
            SoundRecipe recipe;
            recipe.file = std::move(file);
            recipe.render = std::move(render);
            recipes.push_back(std::move(recipe));
        };
        // The moment names below are spelled out a second time and must agree with
        // kFeedingMoments, or the data would name files that no recipe writes.
        add(std::to_string(key) + ".mp3", [v](Random& r) { return call(r, v); });
        add(feedingSoundFile(key, "breath2"), [v](Random& r) { return sniff(r, v); });
        add(feedingSoundFile(key, "breath3"), [v](Random& r) { return curious(r, v); });
        add(feedingSoundFile(key, "good1"), [v](Random& r) { return happy(r, v, 1); });
        add(feedingSoundFile(key, "good2"), [v](Random& r) { return happy(r, v, 2); });
        add(feedingSoundFile(key, "bad1"), [v](Random& r) { return unhappy(r, v, 1); });
        add(feedingSoundFile(key, "bad2"), [v](Random& r) { return unhappy(r, v, 2); });
    }
    return recipes;
}

}  // namespace assetgen::sound
