// The game's sounds: every effect and music theme the pages play, synthesised from
// oscillators, noise and envelopes and encoded as MP3 with fixed settings, so the
// same generator always writes the same bytes.
// writeSounds() owns nothing after it returns; it reports a failure (a file it could
// not write, an encoder fault) as false plus one line in `error`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Writes every sound file below outDir (creating folders as needed) and appends the
// path of each file written, relative to outDir, to `written`.
bool writeSounds(const std::filesystem::path& outDir, std::vector<std::string>& written,
                 std::string& error);

}  // namespace assetgen
