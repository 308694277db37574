// The game's texts: one "Localized_xx" file per language (zh, fr, it, de, es, ru, ko,
// ja, pt, en), written from the hand-kept sources in tools/assetgen/text/*.json (page
// words) and tools/assetgen/dinosaurs.json (names and notebook facts). Every language
// holds every key; a source that lacks one is an error, never a silent English fallback.
// writeTexts() owns nothing after it returns; a failure (unreadable source, missing key,
// unwritable file) is a false return plus one line in `error` naming the file and fault.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Writes the text files below outDir and appends each path written, relative to
// outDir, to `written`.
bool writeTexts(const std::string& outDir, std::vector<std::string>& written, std::string& error);

}  // namespace assetgen
