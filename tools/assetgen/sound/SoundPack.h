// The game's sounds: every effect, dinosaur voice and music theme the pages play,
// synthesised from oscillators, noise and envelopes (Effects, DinosaurCalls, Music),
// levelled to a common loudness with the peak held below -1 dBFS, and encoded as MP3
// with fixed settings, so the same generator always writes the same bytes. Each file is
// decoded again after encoding and turned down if the encoder pushed a sample to full scale.
// writeSounds() owns nothing after it returns; it reports a failure (a file it could
// not write, an encoder fault) as false plus one line in `error`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct SoundFileInfo {
    std::string file;   // relative to the pack's folder
    bool loop = false;  // the game plays it as looping music
};

// Every sound file writeSounds() makes, in the order it makes them.
std::vector<SoundFileInfo> soundCatalogue();

// Renders and encodes one file of the catalogue into `mp3` (what writeSounds would write
// for it); false with one line in `error` for a name not in the catalogue or an encoder fault.
bool renderSound(const std::string& file, std::vector<unsigned char>& mp3, std::string& error);

// Writes every sound file below outDir (creating folders as needed) and appends the
// path of each file written, relative to outDir, to `written`. A file whose bytes
// would not change is left alone (and still listed).
bool writeSounds(const std::filesystem::path& outDir, std::vector<std::string>& written, std::string& error);

}  // namespace assetgen
