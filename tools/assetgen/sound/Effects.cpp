/*
 * Synthesises the game's effects and lists them as recipes. A few building blocks (knock, spring,
 * blip, chord) return short buffers or sounds, the effect functions layer them with noise, voices
 * and bells at chosen start times, and effectRecipes() ties each function to a file name. Most
 * effects are mono; those spread across the stereo field build a two-channel Sound and must be
 * registered with two channels. Rendering happens only when a recipe's function is called with a
 * random source.
 */
#include "tools/assetgen/sound/Effects.h"

#include <array>
#include <cmath>

#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Synth.h"

namespace assetgen::sound {
namespace {

// Puts a finished buffer at the start of a one-channel Sound, the last step of the mono effects.
Sound mono(const std::vector<float>& samples) {
    Sound s(1);
    s.add(samples, 0);
    return s;
}

// A dry knock: a pitched body and a click of noise, the basis of taps and wood sounds.
std::vector<float> knock(Random& random, double hz, float seconds, double noiseHz) {
    // The body starts half as high again and drops to hz within 0.01 s, which the ear takes as the
    // hit: a 520 Hz knock starts at 780.
    std::vector<float> out = tone(Wave::Sine, glide(hz * 1.5, hz, 0.01),
                                  Envelope(0.001f, seconds * 0.6f, 0.f, seconds * 0.4f), seconds * 0.1f);
    mixAt(out,
          noise(random, FilterType::BandPass, constant(noiseHz), 1.2, Envelope(0.0005f, 0.02f, 0.f, 0.01f), 0.002f),
          0.0, 0.6f);
    return out;
}

// A spring: a tone whose pitch wobbles faster and narrower as it settles.
std::vector<float> spring(double hz, float seconds, double depth) {
    const Curve pitch = [hz, seconds, depth](double t) {
        // Falls from 1 to about 0.02 over the given time and drives both the wobble and the extra
        // pitch, so the two die away together.
        const double settle = std::exp(-t * 4.0 / seconds);
        // The tone starts 30 percent sharp: 196 Hz begins near 255 and sinks to 196 while it
        // wobbles.
        return hz * (1.0 + depth * settle * std::sin(2.0 * 3.14159265 * (9.0 + 6.0 * t / seconds) * t)) *
               (1.0 + 0.3 * settle);
    };
    return tone(Wave::Triangle, pitch, Envelope(0.003f, seconds * 0.7f, 0.2f, seconds * 0.3f), seconds * 0.6f);
}

// The slide is done after 80 percent of the time, so the end pitch is heard briefly before the
// sound dies.
std::vector<float> blip(double from, double to, float seconds) {
    return tone(Wave::Sine, glide(from, to, seconds * 0.8), Envelope(0.002f, seconds * 0.6f, 0.3f, seconds * 0.4f),
                seconds * 0.5f);
}

Sound tap(Random& r, double hz) {
    // The click sits at three times the body's pitch, so a higher tap is also brighter.
    return mono(knock(r, hz, 0.06f, hz * 3));
}

Sound transition(Random& r) {
    const Curve sweep = [](double t) {
        // Rises from 300 to 3000 Hz in 0.55 s and then falls to a quarter of that by 1.1 s. Both
        // halves give 3000 where they meet, so the sweep has no jump, and the powers make it move
        // evenly in pitch.
        return t < 0.55 ? 300.0 * std::pow(10.0, t / 0.55) : 3000.0 * std::pow(0.25, (t - 0.55) / 0.55);
    };
    return mono(noise(r, FilterType::BandPass, sweep, 1.5, Envelope(0.45f, 0.3f, 0.6f, 0.4f), 0.7f));
}

// The random source goes unnamed because nothing here varies; the parameter stays so that the
// function fits a recipe's render.
Sound boing(Random&) {
    return mono(spring(196.0, 0.6f, 0.35));
}
Sound pawnSpring(Random&) {
    return mono(spring(330.0, 0.5f, 0.3));
}

Sound ohOh(Random& r) {
    std::vector<float> out;
    mixAt(out, voice(r, glide(330, 320, 0.2), constant(600), constant(950), Envelope(0.02f, 0.1f, 0.8f, 0.08f), 0.16f),
          0.0);
    // The second "oh" is lower, falls further and is held longer, which makes it sound sorry.
    mixAt(out, voice(r, glide(262, 240, 0.3), constant(560), constant(900), Envelope(0.02f, 0.1f, 0.8f, 0.15f), 0.25f),
          0.26);
    return mono(out);
}

Sound professor(Random& r) {
    // "Aha!": a short low syllable then a higher, longer one, in a friendly voice.
    std::vector<float> out;
    mixAt(out,
          voice(r, glide(180, 200, 0.1), constant(750), constant(1150), Envelope(0.015f, 0.08f, 0.7f, 0.06f), 0.1f),
          0.0);
    mixAt(out,
          voice(r, glide(210, 270, 0.25), glide(650, 800, 0.2), constant(1200), Envelope(0.02f, 0.15f, 0.7f, 0.2f),
                0.25f),
          0.17);
    return mono(out);
}

Sound moundPop(Random&, int step) {
    // Four notes of a pentatonic scale, so the map's pop-ins make a little tune.
    static constexpr std::array<double, 4> notes = {72, 74, 76, 79};
    // The step must be 0 to 3, as the array access is not checked.
    const double hz = midiHz(notes[static_cast<std::size_t>(step)]);
    // The blip slides from below the note to above it, so the tune is heard as rising pops rather
    // than held notes.
    return mono(blip(hz * 0.6, hz * 1.2, 0.16f));
}

// The body is the pitch of the thud and grit the centre of the crumbling noise, so two calls with
// other numbers give two different digs.
Sound dig(Random& r, double body, double grit) {
    std::vector<float> out =
        noise(r, FilterType::LowPass, glide(900, 250, 0.15), 0.9, Envelope(0.002f, 0.12f, 0.f, 0.1f), 0.02f);
    mixAt(out, tone(Wave::Sine, glide(body * 1.6, body, 0.05), Envelope(0.001f, 0.08f, 0.f, 0.06f), 0.01f), 0.0, 0.8f);
    for (int i = 0; i < 6; ++i) {
        // Grains are 0.03 s apart with at most 0.02 s of jitter, so they sound uneven but never
        // change order.
        const double at = 0.02 + 0.03 * i + r.range(0.f, 0.02f);
        // Each grain is quieter than the last: the gain goes from 0.35 down to about 0.08 at the
        // sixth. With a grit of 2200 the centre varies between 1540 and 2860 Hz.
        mixAt(out,
              noise(r, FilterType::BandPass, constant(grit * r.range(0.7f, 1.3f)), 2.0,
                    Envelope(0.0005f, 0.015f, 0.f, 0.01f), 0.002f),
              at, 0.35f * static_cast<float>(std::exp(-i * 0.3)));
    }
    return mono(out);
}

// Duller than dig() and without grains: nothing crumbles when there is nothing to find.
Sound digMiss(Random& r) {
    std::vector<float> out =
        noise(r, FilterType::LowPass, glide(600, 200, 0.1), 0.8, Envelope(0.002f, 0.1f, 0.f, 0.08f), 0.01f);
    mixAt(out, tone(Wave::Sine, glide(140, 90, 0.06), Envelope(0.001f, 0.06f, 0.f, 0.05f), 0.01f), 0.0, 0.9f);
    return mono(out);
}

// Notes are MIDI numbers and start one after another: five notes 0.07 s apart begin between 0 and
// 0.28 s. A spacing of zero would strike them together.
Sound chord(const std::vector<double>& notes, double spacing, float ring, double ratio) {
    std::vector<float> out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        mixAt(out, bell(midiHz(notes[i]), ring, ratio, 1.5), spacing * static_cast<double>(i), 0.5f);
    return mono(out);
}

Sound yeah(Random& r) {
    // A few children's voices shouting "yeah!" (the vowel glides from ee to ah), over a bright chime.
    Sound out = chord({72, 76, 79, 84, 88}, 0.07, 1.2f, 2.0);
    // The chime is turned down before the voices are added, so only the chime gets quieter.
    out.scale(0.6f);
    for (int child = 0; child < 3; ++child) {
        // The children shout at 330, 375 and 420 Hz, each 0.02 s after the one before, so they are
        // heard as several voices and not one.
        const double pitch = 330.0 + 45.0 * child;
        const double start = 0.02 * child;
        std::vector<float> shout = voice(
            r,
            [pitch](double t) {
                // The pitch climbs by a quarter in the first 0.15 s, 330 to about 412 Hz, and sags
                // slowly after 0.25 s.
                return pitch * (1.0 + 0.25 * std::min(1.0, t / 0.15)) * (1.0 - 0.15 * std::max(0.0, t - 0.25));
            },
            glide(320, 850, 0.16), glide(2300, 1300, 0.16), Envelope(0.03f, 0.15f, 0.7f, 0.2f), 0.35f, 0.15f);
        out.add(shout, static_cast<std::size_t>(start * kSampleRate), 0.5f);
    }
    return out;
}

Sound applause(Random& r) {
    // Some hundred claps from a dozen pairs of hands, swelling and fading, spread across the stereo field.
    Sound out(2);
    const double length = 3.2;
    for (int hands = 0; hands < 14; ++hands) {
        // Place, pitch and pace are drawn once per pair of hands and kept, so each pair sounds
        // like one person; the draws inside the loop only vary the single claps.
        const float pan = r.range(-0.8f, 0.8f);
        const double pitch = r.range(900.f, 2200.f);
        double t = r.range(0.f, 0.25f);
        const double period = r.range(0.13f, 0.2f);
        while (t < length) {
            // Full level from 0.4 to 2.2 s, then a straight fade to zero at 3.2 s; at 2.7 s it is
            // one half.
            const double swell = t < 0.4 ? t / 0.4 : (t > 2.2 ? std::max(0.0, (length - t) / (length - 2.2)) : 1.0);
            const auto clap = noise(r, FilterType::BandPass, constant(pitch * r.range(0.85f, 1.15f)), 1.4,
                                    Envelope(0.0008f, 0.02f, 0.f, 0.02f), 0.003f);
            out.add(clap, static_cast<std::size_t>(t * kSampleRate), static_cast<float>(swell) * r.range(0.5f, 1.f),
                    pan);
            // The step is never shorter than about 0.11 s, so the loop always reaches its end.
            t += period * r.range(0.85f, 1.15f);
        }
    }
    // Applied once to the finished mix, so all the hands share one room.
    Reverb(0.5f, 0.4f, 0.25f).apply(out, 0.6f);
    return out;
}

Sound pong(Random&) {
    return mono(blip(700, 560, 0.12f));
}
// The blip rises by half, 880 to 1320 Hz, and detach() falls in the same proportion, 990 to 660,
// so the two read as opposites.
Sound attach(Random& r) {
    std::vector<float> out = knock(r, 900, 0.05f, 3000);
    mixAt(out, blip(880, 1320, 0.2f), 0.03, 0.7f);
    return mono(out);
}
Sound detach(Random& r) {
    std::vector<float> out = knock(r, 700, 0.04f, 2500);
    mixAt(out, blip(990, 660, 0.16f), 0.02, 0.6f);
    return mono(out);
}
// The note is a MIDI number, unlike the frequency in Hz that serviceBell() gives to bell().
Sound ding(Random&, double note) {
    return mono(bell(midiHz(note), 1.3f, 1.4, 1.8));
}

Sound fanfare(Random&) {
    // Trumpets: bright saw voices through an opening low-pass, a rising call and a held chord.
    Sound out(2);
    // Start and length are in seconds, and pan runs from negative on one side to positive on the
    // other.
    struct Note {
        double midi, start, length;
        float pan;
    };
    // Three short calls on one note lead to a chord of three notes at 0.54 s; a single passing
    // note at 1.5 s leads to the last pair at 1.75 s.
    const std::array<Note, 9> notes = {{{67, 0.0, 0.14, -0.3f},
                                        {67, 0.18, 0.14, -0.3f},
                                        {67, 0.36, 0.14, -0.3f},
                                        {72, 0.54, 0.9, -0.3f},
                                        {64, 0.54, 0.9, 0.3f},
                                        {76, 0.54, 0.9, 0.f},
                                        {74, 1.5, 0.2, 0.f},
                                        {79, 1.75, 1.0, 0.2f},
                                        {71, 1.75, 1.0, -0.2f}}};
    for (const Note& n : notes) {
        const double hz = midiHz(n.midi);
        // The vibrato grows over 0.3 s, so a note starts in tune and the short 0.14 s calls hardly
        // waver.
        const Curve vibrato = [hz](double t) {
            return hz * (1.0 + 0.006 * std::sin(2.0 * 3.14159265 * 5.5 * t) * std::min(1.0, t / 0.3));
        };
        // The filter opens from 800 to 4300 Hz within 0.08 s; this quick brightening at the start
        // of a note is what makes a saw wave sound like brass.
        const Curve brass = [](double t) { return 800.0 + 3500.0 * std::min(1.0, t / 0.08); };
        out.add(tone(Wave::Saw, vibrato, Envelope(0.03f, 0.2f, 0.7f, 0.12f), static_cast<float>(n.length), brass),
                static_cast<std::size_t>(n.start * kSampleRate), 0.35f, n.pan);
    }
    Reverb(0.6f, 0.5f, 0.3f).apply(out, 1.0f);
    return out;
}

Sound wow(Random& r) {
    // Pitch and both formants rise and return in one arc, so the mouth opens from "w" to "ah" and
    // closes again. The pitch peaks at 290 Hz after 0.3 s, the formants slightly later at 0.35 s.
    return mono(voice(
        r, [](double t) { return 200.0 + 90.0 * std::sin(3.14159265 * std::min(1.0, t / 0.6)); },
        [](double t) { return 350.0 + 500.0 * std::sin(3.14159265 * std::min(1.0, t / 0.7)); },
        [](double t) { return 700.0 + 600.0 * std::sin(3.14159265 * std::min(1.0, t / 0.7)); },
        Envelope(0.05f, 0.3f, 0.8f, 0.25f), 0.5f));
}

Sound glitter(Random& r, float seconds, int pings) {
    Sound out(2);
    for (int i = 0; i < pings; ++i) {
        // Scaling by 0.8 moves the starts forward, which leaves the late pings time to ring.
        const double at = r.uniform() * seconds * 0.8;
        // Notes go up from 84 in steps of two semitones, so no two pings are a harsh single
        // semitone apart.
        const double hz = midiHz(84 + 2 * static_cast<int>(r.uniform() * 10));
        out.add(bell(hz, 0.5f, 2.0, 1.0), static_cast<std::size_t>(at * kSampleRate), r.range(0.2f, 0.5f),
                r.range(-0.9f, 0.9f));
    }
    Reverb(0.7f, 0.3f, 0.35f).apply(out, 0.6f);
    return out;
}

Sound serviceBell(Random&) {
    return mono(bell(2093.0, 1.6f, 3.5, 3.0));
}
Sound pieceTap(Random& r) {
    return mono(knock(r, 520, 0.08f, 1800));
}

Sound lizardTongue(Random& r) {
    // The tongue shoots out on a rising sweep, hits at 0.14 s with a small knock, and goes back on
    // a falling sweep from 0.18 s.
    std::vector<float> out = tone(Wave::Sine, glide(300, 2400, 0.12), Envelope(0.005f, 0.1f, 0.f, 0.05f), 0.05f);
    mixAt(out, knock(r, 1200, 0.03f, 4000), 0.14, 0.8f);
    mixAt(out, tone(Wave::Sine, glide(2400, 400, 0.1), Envelope(0.005f, 0.08f, 0.f, 0.04f), 0.04f), 0.18, 0.6f);
    return mono(out);
}

Sound coconut(Random& r) {
    std::vector<float> out = knock(r, 420, 0.18f, 900);
    // The bounces come sooner each time, after 0.22 and then 0.14 s, each shorter and at half the
    // gain of the one before, as with a real falling object.
    mixAt(out, knock(r, 440, 0.12f, 900), 0.22, 0.5f);
    mixAt(out, knock(r, 450, 0.08f, 900), 0.36, 0.25f);
    return mono(out);
}

Sound thunder(Random& r) {
    // A soft far rumble rather than a crack: it should not frighten a five-year-old.
    std::vector<float> out =
        noise(r, FilterType::LowPass, glide(1800, 120, 0.5), 0.7, Envelope(0.01f, 0.4f, 0.3f, 1.4f), 0.6f);
    // A low-pass at 90 Hz takes away most of the noise's energy, so this layer needs a gain above
    // 1 to be felt under the first.
    mixAt(out, noise(r, FilterType::LowPass, constant(90), 1.0, Envelope(0.3f, 0.8f, 0.5f, 1.0f), 0.8f), 0.1, 1.5f);
    return mono(out);
}

Sound cloud(Random& r) {
    // The wind swells from 500 to 1400 Hz at 0.6 s and returns by 1.2 s; the clamp holds it at 500
    // after that.
    return mono(noise(
        r, FilterType::BandPass, [](double t) { return 500.0 + 900.0 * std::sin(3.14159265 * std::min(1.0, t / 1.2)); },
        0.8, Envelope(0.4f, 0.4f, 0.6f, 0.5f), 0.7f));
}

Sound chuckle(Random& r) {
    std::vector<float> out;
    // Each "ha" starts 10 Hz lower than the last, 190, 180 and 170, and slides down by 20 Hz.
    for (int i = 0; i < 3; ++i)
        mixAt(out,
              voice(r, glide(190 - 10 * i, 170 - 10 * i, 0.12), constant(700), constant(1100),
                    Envelope(0.01f, 0.06f, 0.6f, 0.06f), 0.09f),
              0.17 * i);
    return mono(out);
}

Sound pteroCall(Random& r) {
    // The cry falls to 60 percent every half second, 900 to 540 Hz, with a flutter of 3 percent 14
    // times a second.
    return mono(voice(
        r,
        [](double t) { return 900.0 * std::pow(0.6, t / 0.5) * (1.0 + 0.03 * std::sin(2.0 * 3.14159265 * 14.0 * t)); },
        constant(1800), constant(2900), Envelope(0.03f, 0.2f, 0.6f, 0.25f), 0.4f, 0.25f));
}

Sound eggBlink(Random&) {
    std::vector<float> out = blip(600, 900, 0.09f);
    // The same blip again after 0.2 s, one for each blink.
    mixAt(out, blip(600, 900, 0.09f), 0.2);
    return mono(out);
}

Sound eggCrack(Random& r) {
    std::vector<float> out;
    // Seven small cracks, the last at 0.36 to 0.39 s, so the shell is quiet before the rising blip
    // at 0.5 s.
    for (int i = 0; i < 7; ++i)
        mixAt(out, noise(r, FilterType::HighPass, constant(2500), 0.9, Envelope(0.0005f, 0.01f, 0.f, 0.01f), 0.002f),
              0.06 * i + r.range(0.f, 0.03f), r.range(0.4f, 0.9f));
    mixAt(out, blip(400, 900, 0.2f), 0.5, 0.8f);
    return mono(out);
}

Sound volcano(Random& r) {
    std::vector<float> out = noise(r, FilterType::LowPass, constant(160), 0.9, Envelope(0.4f, 0.5f, 0.7f, 0.8f), 1.0f);
    // Four bursts a quarter of a second apart, from 0.5 to 1.25 s, over the steady rumble, each
    // sweeping upwards as if thrown out.
    for (int i = 0; i < 4; ++i)
        mixAt(out, noise(r, FilterType::BandPass, glide(300, 900, 0.2), 1.0, Envelope(0.01f, 0.15f, 0.f, 0.1f), 0.03f),
              0.5 + 0.25 * i, 0.5f);
    return mono(out);
}

Sound crunch(Random& r) {
    std::vector<float> out;
    // All the grains of a bite start within 0.09 s and bites are 0.16 s apart; the pause between
    // them is what makes three bites countable.
    for (int bite = 0; bite < 3; ++bite) {
        const double start = 0.16 * bite;
        for (int i = 0; i < 14; ++i)
            mixAt(out,
                  noise(r, FilterType::BandPass, constant(r.range(1500.f, 4500.f)), 1.5,
                        Envelope(0.0005f, 0.025f, 0.f, 0.015f), 0.003f),
                  start + r.range(0.f, 0.09f), r.range(0.3f, 1.f));
        mixAt(out, noise(r, FilterType::LowPass, constant(400), 0.8, Envelope(0.002f, 0.06f, 0.f, 0.04f), 0.01f), start,
              0.6f);
    }
    return mono(out);
}

Sound pop(Random&) {
    return mono(blip(400, 1000, 0.09f));
}

Sound sunshine(Random& r) {
    Sound out = chord({79, 83, 86, 91}, 0.06, 1.0f, 2.0);
    Sound stereo(2);
    // The chord is mono, so its samples are already one plain channel and can be added to the
    // stereo sound as they are.
    std::vector<float> m(out.samples().begin(), out.samples().end());
    stereo.add(m, 0);
    Sound sparkle = glitter(r, 0.8f, 8);
    std::vector<float> left, right;
    // A buffer being added counts as one channel with a pan, so the stereo glitter is split here
    // and each half is put back on its own side with pan -1 and 1.
    for (std::size_t i = 0; i < sparkle.frames(); ++i) {
        left.push_back(sparkle.at(i, 0));
        right.push_back(sparkle.at(i, 1));
    }
    stereo.add(left, 0, 0.6f, -1.f);
    stereo.add(right, 0, 0.6f, 1.f);
    return stereo;
}

// The channel count must agree with the Sound that render returns: 2 for applause, fanfare,
// glitter and sunshine, and 1 for the rest. Stereo gets the higher bit rate because it carries two
// channels.
SoundRecipe make(std::string file, std::function<Sound(Random&)> render, int channels = 1) {
    SoundRecipe recipe;
    recipe.file = std::move(file);
    recipe.channels = channels;
    recipe.kbps = channels == 1 ? 96 : 128;
    recipe.render = std::move(render);
    return recipe;
}

}  // namespace

std::vector<SoundRecipe> effectRecipes() {
    // Functions that need only the random source are passed directly, and those with a pitch or
    // size are wrapped in a lambda that sets it. Any name containing "_anim", "_anim2" included,
    // gets the lower loudness at the end of this function, so the file name matters beyond being
    // found.
    std::vector<SoundRecipe> recipes = {
        make("tap2_fase1.mp3", [](Random& r) { return tap(r, 1250); }),
        make("tap2_fase2.mp3", [](Random& r) { return tap(r, 940); }),
        make("transition.mp3", transition),
        make("boing.mp3", boing),
        make("main_prof_sound.mp3", professor),
        make("pedina_molla.mp3", pawnSpring),
        make("pedina_ohoh.mp3", ohOh),
        make("dig1.mp3", [](Random& r) { return dig(r, 110, 2200); }),
        make("dig2.mp3", [](Random& r) { return dig(r, 95, 1700); }),
        make("dig3.mp3", digMiss),
        make("yeah.mp3", yeah),
        make("applausi.mp3", applause, 2),
        make("pong.mp3", pong),
        make("attach.mp3", attach),
        make("detach.mp3", detach),
        make("ding.mp3", [](Random& r) { return ding(r, 88); }),
        make("ding2.mp3", [](Random& r) { return ding(r, 93); }),
        make("trombe.mp3", fanfare, 2),
        make("wow.mp3", wow),
        make(
            "GlitterShort.mp3", [](Random& r) { return glitter(r, 1.2f, 16); }, 2),
        make("servicebell.mp3", serviceBell),
        make("piecetap.mp3", pieceTap),
        make("camaleont_anim.mp3", lizardTongue),
        make("cocco_anim.mp3", coconut),
        make("fulmine_anim.mp3", thunder),
        make("nuvola_anim.mp3", cloud),
        make("prof_anim.mp3", chuckle),
        make("ptero_anim2.mp3", pteroCall),
        make("uovo_occhi_anim2.mp3", eggBlink),
        make("uovo_rotto_anim.mp3", eggCrack),
        make("vulcano_anim.mp3", volcano),
        make("crunch1.mp3", crunch),
        make("pop.mp3", pop),
        make("sole.mp3", sunshine, 2),
    };
    // The step is captured by value because the recipe is rendered after the loop has ended. The
    // files are numbered 0 to 3, matching the indexes in moundPop().
    for (int step = 0; step < 4; ++step)
        recipes.push_back(
            make("cunetta_up_" + std::to_string(step) + ".mp3", [step](Random& r) { return moundPop(r, step); }));
    // Background noises sit a little below the taps the child makes.
    for (SoundRecipe& recipe : recipes)
        if (recipe.file.find("_anim") != std::string::npos) recipe.loudness = -18.f;
    return recipes;
}

}  // namespace assetgen::sound
