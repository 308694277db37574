/*
 * Turns the device's language into a short code, builds file names from it and serves texts out of
 * one in-memory table. A lookup that finds the table empty first fills it from the file of the
 * current language, then searches it. The table does not remember which language filled it, so
 * after a change of language the old texts stay until clearLocalizedString() runs.
 */
#include "KORVO/KORVO_LocalizedString.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string_view>

#include "KORVO/KORVO_Bridge.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {

std::map<std::string, std::string>& textTable() {
    // Built on first use, so a lookup made while other statics are still being initialised finds a
    // constructed map.
    static std::map<std::string, std::string> table;
    return table;
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank-only text has to leave here: substr(npos) would throw std::out_of_range.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void fillTable(const std::string& contents) {
    auto& table = textTable();
    std::istringstream lines(contents);
    std::string line;
    while (std::getline(lines, line, '\n')) {
        // A comment marker anywhere in the line drops the whole line, even when it stands inside a
        // value.
        if (line.size() >= 2 && (line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
                                 line.find("*/") != std::string::npos)) {
            continue;
        }
        const auto equals = line.find('=');
        // A line that starts with "=" has no character before it to drop, and no key.
        if (equals == std::string::npos || equals == 0) continue;
        // Also drops the character just before the "=": in `"key" = "v";` the "=" is at index 6
        // and substr(0, 5) leaves `"key"`. An unquoted key therefore needs a blank there to keep
        // its last letter.
        std::string_view key = trimBlanks(std::string_view(line).substr(0, equals - 1));
        // The loops below must take the ";" off before the closing quote, which is not the last
        // character until then: `"Hi";` becomes `Hi";`, `Hi"`, `Hi`.
        std::string_view value = trimBlanks(std::string_view(line).substr(equals + 1));
        while (!key.empty() && key.front() == '"') key.remove_prefix(1);
        while (!key.empty() && key.back() == '"') key.remove_suffix(1);
        while (!value.empty() && value.front() == '"') value.remove_prefix(1);
        while (!value.empty() && value.back() == ';') value.remove_suffix(1);
        while (!value.empty() && value.back() == '"') value.remove_suffix(1);
        std::string text;
        for (size_t i = 0; i < value.size(); ++i) {
            // Only backslash + n is translated, two characters into one line break; other escapes
            // stay as written. The length test keeps a backslash at the very end from reading past
            // the value.
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += value[i];
            }
        }
        table.emplace(std::string(key), std::move(text));  // the first line with a key wins
    }
}

}  // namespace

std::string currentLanguage() {
    using engine::LanguageType;
    switch (engine::Device::getCurrentLanguage()) {
        case LanguageType::Chinese: return "zh";
        case LanguageType::French: return "fr";
        case LanguageType::Italian: return "it";
        case LanguageType::German: return "de";
        case LanguageType::Spanish: return "es";
        case LanguageType::Russian: return "ru";
        case LanguageType::Korean: return "ko";
        case LanguageType::Japanese: return "ja";
        case LanguageType::Portuguese: return "pt";
        default: return "en";
    }
}

bool isOrientalLanguage() {
    const std::string language = currentLanguage();
    return language == "zh" || language == "ru" || language == "ko" || language == "ja";
}

std::string addLocalizedSuffix(const std::string& base, const std::string& extension) {
    const std::string extensionPart = extension.empty() ? std::string() : "." + extension;
    std::string name = base + "_" + currentLanguage() + extensionPart;
    if (!KORVO_Bridge::sharedBridge()->existBundleFile(name)) name = base + "_en" + extensionPart;
    return name;
}

std::string KORVO_LocalizedString(const std::string& key, const std::string& /*comment*/) {
    const std::string fileName = addLocalizedSuffix("Localized", "");
    auto& table = textTable();
    // Emptiness is the only sign of "not loaded", so a file that yields no pair is read again at
    // the next lookup.
    if (table.empty()) {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        const std::string contents = files.getStringFromFile(fileName);
        if (contents.empty()) {
            KORVO_Bridge::sharedBridge()->trackEvent("Error", "KORVO_LocalizedString",
                                                     "Buffer NULL fileName: " + fileName +
                                                         " fullPath: " + files.fullPathForFilename(fileName) +
                                                         " currentLanguage: " + currentLanguage(),
                                                     0);
            return key;
        }
        fillTable(contents);
    }
    // find() rather than operator[], which would insert an empty text for a missing key.
    const auto found = table.find(key);
    return found != table.end() ? found->second : key;
}

void clearLocalizedString() { textTable().clear(); }
