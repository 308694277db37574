/*
 * Checks the generated sound pack from its list of names down to the decoded audio. The catalogue
 * is compared with the names pages use and with the manifest, then sounds are rendered, decoded
 * again and measured for peak, loudness and clean edges or loop seams. The measuring helpers work
 * on interleaved samples, where a frame holds one sample per channel. Smaller tests cover unknown
 * names, a folder that can't be created, input that is not MP3, and the folding of a tail into a
 * loop.
 */
#include "tools/assetgen/sound/SoundPack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/data/Manifest.h"
#include "tools/assetgen/sound/Mp3Decoder.h"
#include "tools/assetgen/sound/Sound.h"

namespace assetgen {
namespace {

using sound::DecodedMp3;

// Every sound name a page plays, spelled as the pages spell them.
TEST(SoundPack, CatalogueHoldsEverySoundThePagesPlay) {
    // The set serves twice: insert reports a repeated file name through its second member, and the
    // finished set answers the lookups below.
    std::set<std::string> names;
    for (const SoundFileInfo& info : soundCatalogue())
        EXPECT_TRUE(names.insert(info.file).second) << "twice: " << info.file;
    for (const char* name : {"logoSoundTrack.mp3",
                             "maintheme.mp3",
                             "transition.mp3",
                             "boing.mp3",
                             "tap2_fase1.mp3",
                             "tap2_fase2.mp3",
                             "main_prof_sound.mp3",
                             "pedina_molla.mp3",
                             "pedina_ohoh.mp3",
                             "cunetta_up_0.mp3",
                             "cunetta_up_3.mp3",
                             "dig1.mp3",
                             "dig2.mp3",
                             "dig3.mp3",
                             "yeah.mp3",
                             "applausi.mp3",
                             "pong.mp3",
                             "attach.mp3",
                             "detach.mp3",
                             "ding.mp3",
                             "ding2.mp3",
                             "trombe.mp3",
                             "wow.mp3",
                             "GlitterShort.mp3",
                             "servicebell.mp3",
                             "piecetap.mp3",
                             "camaleont_anim.mp3",
                             "cocco_anim.mp3",
                             "fulmine_anim.mp3",
                             "nuvola_anim.mp3",
                             "prof_anim.mp3",
                             "ptero_anim2.mp3",
                             "uovo_occhi_anim2.mp3",
                             "uovo_rotto_anim.mp3",
                             "vulcano_anim.mp3",
                             "crunch1.mp3",
                             "pop.mp3",
                             "sole.mp3",
                             "1.mp3",
                             "18.mp3",
                             "7_breath2.mp3",
                             "7_bad2.mp3"})
        EXPECT_TRUE(names.count(name)) << name;
    // Kept in a local vector so that begin, end and the iterator found all belong to the same
    // container.
    const std::vector<SoundFileInfo> catalogue = soundCatalogue();
    const auto theme =
        std::find_if(catalogue.begin(), catalogue.end(), [](const auto& i) { return i.file == "maintheme.mp3"; });
    ASSERT_NE(theme, catalogue.end());
    EXPECT_TRUE(theme->loop);
}

// The sound pack and the manifest agree: every sound a page opens is made, and nothing is
// made that no page opens.
TEST(SoundPack, CatalogueAndManifestNameTheSameSounds) {
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load(Manifest::inRepository(), error)) << error;
    std::set<std::string> made;
    for (const SoundFileInfo& info : soundCatalogue()) {
        // First direction: each sound made must be listed by the manifest. The set collects the
        // names for the opposite check below.
        made.insert(info.file);
        EXPECT_TRUE(manifest.lists(info.file)) << info.file << " is made but no page opens it";
    }
    for (const Manifest::Entry& entry : manifest.entries()) {
        // The length test must come first: for a pattern shorter than four characters the unsigned
        // size() - 4 would wrap round.
        if (entry.pattern.size() < 4 || entry.pattern.compare(entry.pattern.size() - 4, 4, ".mp3") != 0) continue;
        // The folder doesn't exist, so an open count such as {1+} expands to its first name only,
        // while fixed ranges and placeholders expand in full.
        for (const std::string& name : Manifest::expand(entry.pattern, "/nonexistent"))
            EXPECT_TRUE(made.count(name)) << name << " (" << entry.feature << ") is not made";
    }
}

TEST(SoundPack, AnUnknownNameIsReported) {
    std::vector<unsigned char> mp3;
    std::string error;
    EXPECT_FALSE(renderSound("nope.mp3", mp3, error));
    EXPECT_NE(error.find("nope.mp3: no such sound"), std::string::npos);
}

// The largest jump between neighbouring samples that the sound makes 99 times in 100.
float typicalStep(const DecodedMp3& d, int channel) {
    // Needs at least two frames, since a single frame gives no step to pick from.
    std::vector<float> steps;
    const std::size_t ch = static_cast<std::size_t>(d.channels);
    // Sample c of frame i sits at i * ch + c, so neighbours in one channel are ch samples apart.
    // In stereo, channel 1 of frame 3 is sample 7 and is compared with sample 5.
    for (std::size_t i = 1; i < d.frames(); ++i)
        steps.push_back(std::fabs(d.samples[i * ch + static_cast<std::size_t>(channel)] -
                                  d.samples[(i - 1) * ch + static_cast<std::size_t>(channel)]));
    // Puts the element of that rank in place without sorting everything. With 1000 steps the index
    // is 990, so the ten steps behind it, the rare hard attacks, don't set the result.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
    return steps[steps.size() * 99 / 100];
}

// The level of the loudest 50 ms, in dB below full scale.
double loudestWindowDb(const DecodedMp3& d) {
    // The window is counted in frames, a twentieth of a second, and is multiplied by ch wherever
    // samples are indexed.
    const std::size_t ch = static_cast<std::size_t>(d.channels), window = sound::kSampleRate / 20;
    double best = 0;
    // Windows overlap by half, so a short burst cut by the edge of one window lies nearer the
    // middle of the next.
    for (std::size_t start = 0; start < d.frames(); start += window / 2) {
        const std::size_t end = std::min(d.frames(), start + window);
        double sum = 0;
        for (std::size_t i = start * ch; i < end * ch; ++i) sum += double(d.samples[i]) * d.samples[i];
        // Divides by the samples really summed, not by the full window, so the shortened windows
        // at the end of the file aren't made to look quieter.
        best = std::max(best, sum / double((end - start) * ch));
    }
    // The factor is 10, not 20, because best is a mean square: 0.01 gives -20 dB. Pure silence
    // gives minus infinity, which fails the lower loudness limit.
    return 10.0 * std::log10(best);
}

// Checks one file as the game's decoder reads it: it decodes, it is about as loud as the
// others, no sample reaches full scale, an effect starts and stops on silence, and a looping
// theme's last sample runs into its first no harder than the music steps anyway.
void checkSound(const SoundFileInfo& info, const std::vector<unsigned char>& mp3) {
    // Adds the file name to each failure below, which would otherwise look the same for every
    // sound.
    SCOPED_TRACE(info.file);
    DecodedMp3 decoded;
    std::string error;
    // A fatal failure only leaves this function, so a caller's loop still goes on to the next
    // file. ASSERT macros also require the function to return void.
    ASSERT_TRUE(sound::Mp3Decoder::decode(mp3, decoded, error)) << error;
    EXPECT_EQ(decoded.sampleRate, sound::kSampleRate);
    float peak = 0.f;
    for (float s : decoded.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.99f);
    const double loudness = loudestWindowDb(decoded);
    EXPECT_GT(loudness, -22.0) << "too quiet next to the other sounds";
    EXPECT_LT(loudness, -12.0) << "too loud next to the other sounds";
    const std::size_t channels = static_cast<std::size_t>(decoded.channels);
    // An effect is judged by its edges alone and returns early; the length and seam checks after
    // this block are for loops.
    if (!info.loop) {
        float edge = 0.f;
        for (std::size_t i = 0; i < channels; ++i) edge = std::max(edge, std::fabs(decoded.samples[i]));
        // Looks at the last 44 frames, 88 samples in stereo, while the loop above covers just the
        // first frame. The subtraction is unsigned and relies on the effect having at least 44
        // frames.
        for (std::size_t i = decoded.samples.size() - 44 * channels; i < decoded.samples.size(); ++i)
            edge = std::max(edge, std::fabs(decoded.samples[i]));
        EXPECT_LT(edge, 0.03f);
        return;
    }
    EXPECT_GT(decoded.frames(), static_cast<std::size_t>(10 * sound::kSampleRate));
    const std::size_t last = decoded.frames() - 1;
    for (int c = 0; c < decoded.channels; ++c) {
        // On repeat the last frame is followed by the first, so their difference is the step heard
        // at the join. It is taken per channel, as a click in one side could hide in a mix of
        // both.
        const float seam = std::fabs(decoded.samples[last * channels + static_cast<std::size_t>(c)] -
                                     decoded.samples[static_cast<std::size_t>(c)]);
        EXPECT_LE(seam, typicalStep(decoded, c)) << "channel " << c;
    }
}

// The whole sound pack in one generation (a few seconds). Sanitizer runs, which set
// OSSAVALE_SKIP_SLOW, check a sample of each kind of sound instead.
TEST(SoundPack, EveryFileDecodesCleanlyAndLoopsJoinWithoutAClick) {
    const std::vector<SoundFileInfo> catalogue = soundCatalogue();
    std::string error;
    // Only the presence of the variable counts; its value isn't read.
    if (std::getenv("OSSAVALE_SKIP_SLOW")) {
        for (const SoundFileInfo& info : catalogue) {
            // Skips a sound only if it is neither a loop nor one of the four named effects, so
            // every looping theme is still checked.
            if (!info.loop && info.file != "tap2_fase1.mp3" && info.file != "applausi.mp3" && info.file != "1.mp3" &&
                info.file != "7_bad2.mp3")
                continue;
            std::vector<unsigned char> mp3;
            ASSERT_TRUE(renderSound(info.file, mp3, error)) << error;
            checkSound(info, mp3);
        }
        return;
    }
    assettest::ScratchDir dir;
    std::vector<std::string> written;
    ASSERT_TRUE(writeSounds(dir.path(), written, error)) << error;
    // Fatal, so that the loop below doesn't start reading files when the pack is incomplete.
    ASSERT_EQ(written.size(), catalogue.size());
    for (const SoundFileInfo& info : catalogue) checkSound(info, assettest::readBytes(dir.path() / info.file));
    // Rendering again gives the very bytes that were written.
    std::vector<unsigned char> again;
    // Renders one sound by itself, outside the pack run, so equal bytes also show that its result
    // doesn't depend on the sounds made around it.
    ASSERT_TRUE(renderSound("applausi.mp3", again, error)) << error;
    EXPECT_EQ(again, assettest::readBytes(dir.path() / "applausi.mp3"));
}

TEST(SoundPack, AnUnwritableFolderIsReported) {
    assettest::ScratchDir dir;
    // A plain file stands where a parent folder is needed, so creating "sub" fails whatever rights
    // the user has.
    assettest::writeText(dir.path() / "file", "x");
    std::vector<std::string> written;
    std::string error;
    EXPECT_FALSE(writeSounds(dir.path() / "file" / "sub", written, error));
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
}

// Empty input has its own exact message; for plain text only the refusal is required, not the
// wording.
TEST(Mp3Decoder, RejectsWhatIsNotAnMp3) {
    DecodedMp3 decoded;
    std::string error;
    EXPECT_FALSE(sound::Mp3Decoder::decode({}, decoded, error));
    EXPECT_EQ(error, "no MP3 data");
    const std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_FALSE(sound::Mp3Decoder::decode(text, decoded, error));
}

// Six samples are folded into a loop of four: samples 4 and 5, which hold 0.5 and 0.25, lie past
// the end and come back at positions 0 and 1.
TEST(Sound, FoldingIntoALoopCarriesTheTailToTheStart) {
    sound::Sound s(1);
    s.add({0.f, 0.f, 0.f, 0.f, 0.5f, 0.25f}, 0);
    s.foldIntoLoop(4);
    ASSERT_EQ(s.frames(), 4u);
    EXPECT_FLOAT_EQ(s.at(0), 0.5f);
    EXPECT_FLOAT_EQ(s.at(1), 0.25f);
}

}  // namespace
}  // namespace assetgen
