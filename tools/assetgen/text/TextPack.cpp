/*
 * Turns three JSON sources into one key and value file per language. writeTexts() reads all the
 * sources first, then has collectUi() and collectDinosaurs() flatten them into a single entry list
 * whose order becomes the line order of each file. Only then does it go language by language,
 * passing each text through checkValue(), building the whole file in memory and writing it if it
 * differs from what is on disk. The first failure stops the run, with its reason left in `error`.
 */
#include "tools/assetgen/text/TextPack.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/text/NotebookText.h"

namespace assetgen {
namespace {

using nlohmann::json;

bool readJson(const std::filesystem::path& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot open the file";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (buffer.str().empty()) {
        error = path.string() + ": the file is empty";
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw;
    // writeTexts() calls this outside its try block, so a throw would not be caught there.
    out = json::parse(buffer.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = path.string() + ": not a JSON object";
        return false;
    }
    return true;
}

// The game reads a line as key = value and skips lines that look like comments, so a
// value must stay on one line and hold none of the comment marks.
bool checkValue(const std::string& language, const std::string& key, std::string& value, std::string& error) {
    std::string escaped;
    for (char c : value) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            // Dropping the carriage return makes a Windows line end (\r\n) come out as one \n
            // pair, the same as a plain line feed.
            continue;
        } else {
            escaped += c;
        }
    }
    // The caller's string is rewritten before the checks, so what is tested below is exactly what
    // gets written to the file.
    value = escaped;
    for (const char* bad : {"//", "/*", "*/", "\""}) {
        if (value.find(bad) != std::string::npos) {
            error = "text '" + key + "' in " + language + " holds " + bad + ", which the game cannot read back";
            return false;
        }
    }
    // Tested after the rewrite, so a value made only of carriage returns also counts as empty.
    if (value.empty()) {
        error = "text '" + key + "' in " + language + " is empty";
        return false;
    }
    return true;
}

// One text in its raw form, before line breaks are escaped. The collectors fill in every language
// or fail, so later lookups by language find a value.
struct Entry {
    std::string key;
    std::map<std::string, std::string> byLanguage;
};

bool collectUi(const json& ui, const std::filesystem::path& path, std::vector<Entry>& entries, std::string& error) {
    const auto texts = ui.find("texts");
    if (texts == ui.end() || !texts->is_object()) {
        error = path.string() + ": no 'texts' object";
        return false;
    }
    // nlohmann's default object keeps its keys sorted, so the texts come out in key order whatever
    // their order in the source.
    for (const auto& [key, values] : texts->items()) {
        Entry entry{key, {}};
        for (const std::string& language : textLanguages()) {
            const auto value = values.find(language);
            if (!values.is_object() || value == values.end() || !value->is_string()) {
                error = path.string() + ": text '" + key + "' has no " + language + " version";
                return false;
            }
            entry.byLanguage[language] = value->get<std::string>();
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// Gathers names and descriptions in separate lists and appends them at the end, so `entries` is
// untouched when a dinosaur fails.
bool collectDinosaurs(const json& facts, const json& texts, const TextSources& sources, std::vector<Entry>& entries,
                      std::string& error) {
    const auto list = facts.find("dinosaurs");
    if (list == facts.end() || !list->is_array() || list->empty()) {
        error = sources.dinosaurs.string() + ": no 'dinosaurs' list";
        return false;
    }
    const text::NotebookText notebook(texts);
    std::vector<Entry> names, descriptions;
    for (const json& dino : *list) {
        text::DinosaurFacts f;
        // The is_object() test must come first, since value() throws on anything else. A missing
        // field falls back to null, which then fails its type test.
        if (!dino.is_object() || !dino.value("key", json()).is_number_integer() ||
            !dino.value("length_m", json()).is_number() || !dino.value("mya", json()).is_array() ||
            dino["mya"].size() != 2) {
            error = sources.dinosaurs.string() + ": an entry lacks key, length_m or a two-number mya";
            return false;
        }
        f.key = dino["key"].get<int>();
        f.lengthMetres = dino["length_m"].get<double>();
        f.lengthIsWingspan = dino.value("length_kind", std::string()) == "wingspan";
        // Only the size of mya was checked above; an element that is not a number throws here and
        // is reported by writeTexts().
        f.myaFrom = dino["mya"][0].get<int>();
        f.myaTo = dino["mya"][1].get<int>();
        // An absent era, place or diet is not refused here but handed on as an empty string; one
        // of the wrong type throws.
        f.era = dino.value("era", std::string());
        f.where = dino.value("where", std::string());
        f.diet = dino.value("diet", std::string());
        // JSON object keys are strings, so the number is turned into text for the lookup too: key
        // 7 reads dinosaurs / "7" and gives the entries dino_7 and desc_dino_7.
        const std::string key = std::to_string(f.key);
        Entry name{"dino_" + key, {}}, description{"desc_dino_" + key, {}};
        for (const std::string& language : textLanguages()) {
            // Each level is tested with contains() before it is indexed, because operator[] on a
            // const json must not be given a missing key.
            const json* names_ = texts.contains("dinosaurs") && texts["dinosaurs"].contains(key) &&
                                         texts["dinosaurs"][key].contains(language)
                                     ? &texts["dinosaurs"][key][language]
                                     : nullptr;
            if (!names_ || !names_->value("name", json()).is_string()) {
                error = sources.dinosaurTexts.string() + ": dinosaur " + key + " has no " + language + " name";
                return false;
            }
            name.byLanguage[language] = (*names_)["name"].get<std::string>();
            std::string sentence;
            if (!notebook.describe(f, language, sentence, error)) return false;
            description.byLanguage[language] = sentence;
        }
        names.push_back(std::move(name));
        descriptions.push_back(std::move(description));
    }
    // All names go in before the first description.
    std::move(names.begin(), names.end(), std::back_inserter(entries));
    std::move(descriptions.begin(), descriptions.end(), std::back_inserter(entries));
    return true;
}

}  // namespace

// These codes are both the keys looked up in the sources and the endings of the file names, so
// adding one demands that text in every source entry.
const std::vector<std::string>& textLanguages() {
    static const std::vector<std::string> languages = {"en", "fr", "it", "de", "es", "pt", "ru", "zh", "ja", "ko"};
    return languages;
}

TextSources TextSources::inRepository() {
    const std::filesystem::path here = artSourceDir() / "text";
    return {here / "ui.json", here / "dinosaur_texts.json", here.parent_path() / "dinosaurs.json"};
}

bool writeTexts(const std::string& outDir, std::vector<std::string>& written, std::string& error) {
    return writeTexts(TextSources::inRepository(), outDir, written, error);
}

bool writeTexts(const TextSources& sources, const std::string& outDir, std::vector<std::string>& written,
                std::string& error) {
    json ui, texts, facts;
    if (!readJson(sources.ui, ui, error) || !readJson(sources.dinosaurTexts, texts, error) ||
        !readJson(sources.dinosaurs, facts, error))
        return false;
    std::vector<Entry> entries;
    // Typed reads of a value of the wrong type surface here as one error line.
    try {
        if (!collectUi(ui, sources.ui, entries, error) || !collectDinosaurs(facts, texts, sources, entries, error))
            return false;
    } catch (const json::exception& e) {
        // The exception does not carry a path. collectUi() checks types before it reads, so the
        // fault lies in one of the two dinosaur sources.
        error = sources.dinosaurs.string() + " or " + sources.dinosaurTexts.string() +
                ": a value has the wrong type (" + e.what() + ")";
        return false;
    }

    // A folder that already exists is not an error for this call.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = outDir + ": cannot create the folder: " + ec.message();
        return false;
    }
    for (const std::string& language : textLanguages()) {
        std::string body = "/* Ossavale texts, language " + language +
                           ". Made by assetgen from tools/assetgen/text; edit the sources there. */\n";
        for (Entry& entry : entries) {
            // A copy, because checkValue() rewrites its argument and the entry should keep the raw
            // text.
            std::string value = entry.byLanguage[language];
            // Failing here leaves this language's file as it was, though files of earlier
            // languages may already have been written.
            if (!checkValue(language, entry.key, value, error)) return false;
            body += "\"" + entry.key + "\" = \"" + value + "\";\n";
        }
        const std::string name = "Localized_" + language;
        const std::filesystem::path path = std::filesystem::path(outDir) / name;
        // An unchanged file keeps its time stamp, so whatever depends on it is not redone.
        std::ifstream existing(path, std::ios::binary);
        std::stringstream old;
        if (existing) old << existing.rdbuf();
        if (!existing || old.str() != body) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << body;
            if (!out) {
                error = path.string() + ": cannot write the file";
                return false;
            }
        }
        // Listed even when the file was left unchanged, so the caller gets the full set of
        // outputs.
        written.push_back(name);
    }
    return true;
}

}  // namespace assetgen
