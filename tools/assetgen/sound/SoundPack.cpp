/*
 * Turns the recipe tables into MP3 bytes and, on request, files. soundCatalogue(), renderSound()
 * and writeSounds() walk the same list from allRecipes(), so they agree on names and order.
 * renderOne() does the work for one recipe: render with a seeded random stream, clean up the
 * edges, set the level, then encode and decode until the decoded peak is low enough. Failures
 * travel up as false with a message that starts with the file concerned.
 */
#include "tools/assetgen/sound/SoundPack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/assetgen/sound/DinosaurCalls.h"
#include "tools/assetgen/sound/Effects.h"
#include "tools/assetgen/sound/Mp3Decoder.h"
#include "tools/assetgen/sound/Mp3Encoder.h"
#include "tools/assetgen/sound/Music.h"

namespace assetgen {
namespace {

using sound::Sound;
using sound::SoundRecipe;

std::vector<SoundRecipe> allRecipes() {
    std::vector<SoundRecipe> recipes = sound::effectRecipes();
    // Both functions must have the same type for this list to compile. The resulting order,
    // effects, then dinosaurs, then music, is the order of the catalogue and of writing.
    for (auto* more : {sound::dinosaurRecipes, sound::musicRecipes}) {
        std::vector<SoundRecipe> extra = more();
        std::move(extra.begin(), extra.end(), std::back_inserter(recipes));
    }
    return recipes;
}

// Each sound draws from its own stream, seeded by its name, so adding a sound never changes another.
std::uint64_t seedFor(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    // Bytes are taken as unsigned so that a non-ASCII name hashes alike whether char is signed or
    // not. The hash depends on every byte and its position, so renaming a file also changes its
    // random stream.
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

float loudestWindowRms(const Sound& s) {
    const std::size_t ch = static_cast<std::size_t>(s.channels());
    // Windows are 2205 frames (50 ms) and start every 1102 frames, so neighbours overlap by about
    // half and a short burst is less likely to be split between two.
    const std::size_t window = sound::kSampleRate / 20, hop = window / 2;
    const std::vector<float>& x = s.samples();
    double best = 0;
    // The first window runs even when the sound is shorter than 50 ms; it is then averaged over
    // the frames that exist.
    for (std::size_t start = 0; start == 0 || start + window <= s.frames(); start += hop) {
        const std::size_t end = std::min(s.frames(), start + window);
        double sum = 0;
        for (std::size_t i = start * ch; i < end * ch; ++i) sum += static_cast<double>(x[i]) * x[i];
        best = std::max(best, sum / static_cast<double>(std::max<std::size_t>(1, (end - start) * ch)));
        if (end == s.frames()) break;
    }
    return static_cast<float>(std::sqrt(best));
}

void level(Sound& s, float loudnessDb) {
    const float rms = loudestWindowRms(s);
    const float peak = s.peak();
    if (rms <= 0.f || peak <= 0.f) return;
    // The smaller gain wins, so the peak limit can hold a sound below its loudness target. With a
    // target of -15, an rms of 0.1 asks for 1.78, but a peak of 0.8 allows just 1.11, and 1.11 is
    // used.
    const float gain = std::min(std::pow(10.f, loudnessDb / 20.f) / rms, std::pow(10.f, -1.f / 20.f) / peak);
    s.scale(gain);
}

float decodedPeak(const sound::DecodedMp3& decoded) {
    float peak = 0.f;
    for (float v : decoded.samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

bool sameBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A file that does not exist yet counts as different, which makes the caller create it.
    if (!in) return false;
    const std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

bool renderOne(const SoundRecipe& recipe, std::vector<unsigned char>& mp3, std::string& error) {
    sound::Random random(seedFor(recipe.file));
    Sound s = recipe.render(random);
    if (s.frames() == 0) {
        error = recipe.file + ": the recipe rendered no sound";
        return false;
    }
    // The offset goes before the fades: subtracting it afterwards would shift the faded ends away
    // from zero.
    s.removeDc();
    // A loop gets neither fades nor padding, since both would leave an audible gap each time it
    // restarts.
    if (!recipe.loop) {
        s.fadeEdges(0.002f, 0.01f);
        // A little silence after the fade keeps the encoder's last frame from ringing.
        s.resize(s.frames() + sound::kSampleRate / 40);
    }
    level(s, recipe.loudness);
    // The encoder can overshoot a little on sharp attacks; turn down until the decoded file stays clear of full scale.
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (!sound::Mp3Encoder::encode(s, recipe.kbps, mp3, error)) {
            error = recipe.file + ": " + error;
            return false;
        }
        sound::DecodedMp3 decoded;
        if (!sound::Mp3Decoder::decode(mp3, decoded, error)) {
            error = recipe.file + ": the encoded file does not decode: " + error;
            return false;
        }
        const float peak = decodedPeak(decoded);
        if (peak < 0.97f) return true;
        // Aims the next decoded peak at 0.873, a margin under the 0.97 limit. A peak of 1.05 gives
        // a gain of about 0.83. The scaling stays in s, so it accumulates over the attempts.
        s.scale(0.9f * 0.97f / peak);
    }
    error = recipe.file + ": still too loud after encoding";
    return false;
}

}  // namespace

std::vector<SoundFileInfo> soundCatalogue() {
    std::vector<SoundFileInfo> files;
    for (const SoundRecipe& recipe : allRecipes()) files.push_back({recipe.file, recipe.loop});
    return files;
}

bool renderSound(const std::string& file, std::vector<unsigned char>& mp3, std::string& error) {
    // The first recipe with this name is used, and the others are not rendered.
    for (const SoundRecipe& recipe : allRecipes())
        if (recipe.file == file) return renderOne(recipe, mp3, error);
    error = file + ": no such sound in the catalogue";
    return false;
}

bool writeSounds(const std::filesystem::path& outDir, std::vector<std::string>& written, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = outDir.string() + ": cannot create the folder: " + ec.message();
        return false;
    }
    for (const SoundRecipe& recipe : allRecipes()) {
        std::vector<unsigned char> mp3;
        // The first failure ends the run; files written before it stay on disk and in the list.
        if (!renderOne(recipe, mp3, error)) return false;
        const std::filesystem::path path = outDir / recipe.file;
        if (!sameBytes(path, mp3)) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
            if (!out) {
                error = path.string() + ": cannot write the file";
                return false;
            }
        }
        written.push_back(recipe.file);
    }
    return true;
}

}  // namespace assetgen
