// The game's texts: one "Localized_xx" file per language (zh, fr, it, de, es, ru, ko,
// ja, pt, en), written from the hand-kept sources in tools/assetgen/text/ (ui.json for
// the pages' words, dinosaur_texts.json for names and notebook sentences) and the facts
// in tools/assetgen/dinosaurs.json. Every language holds every key; a source that lacks
// one is an error, never a silent fallback to English.
// Each file is UTF-8 text, one `"key" = "value";` line per text, a \n pair for a line
// break, in a fixed order so that the same sources always give the same bytes.
// writeTexts() owns nothing after it returns; a failure (unreadable source, missing key,
// a value the game could not read back, unwritable file) is a false return plus one line
// in `error` naming the file and fault.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// The ten languages, in the order the files are written.
const std::vector<std::string>& textLanguages();

struct TextSources {
    std::filesystem::path ui;             // ui.json
    std::filesystem::path dinosaurTexts;  // dinosaur_texts.json
    std::filesystem::path dinosaurs;      // dinosaurs.json (the facts)
    // The sources kept in the repository.
    static TextSources inRepository();
};

// Writes the text files below outDir and appends each path written, relative to
// outDir, to `written`.
bool writeTexts(const std::string& outDir, std::vector<std::string>& written, std::string& error);
bool writeTexts(const TextSources& sources, const std::string& outDir, std::vector<std::string>& written,
                std::string& error);

}  // namespace assetgen
