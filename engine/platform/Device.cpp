/*
 * Keeps two process-wide values, the current language and the platform API level, and converts
 * between languages and their two-letter codes through one table. Both values live in
 * function-local statics, so they exist from their first use, even during static initialisation,
 * and hold their defaults until a setter replaces them. The two conversions scan the same table in
 * opposite directions and fall back to English when nothing matches.
 */
#include "engine/platform/Device.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// The size is written out by hand: a 21st entry does not compile until it is raised, while a size
// above the number of entries would leave trailing pairs of English with an empty code.
constexpr std::array<std::pair<LanguageType, std::string_view>, 20> kCodes{{
    {LanguageType::English, "en"},   {LanguageType::Chinese, "zh"},   {LanguageType::French, "fr"},
    {LanguageType::Italian, "it"},   {LanguageType::German, "de"},    {LanguageType::Spanish, "es"},
    {LanguageType::Dutch, "nl"},     {LanguageType::Russian, "ru"},   {LanguageType::Korean, "ko"},
    {LanguageType::Japanese, "ja"},  {LanguageType::Hungarian, "hu"}, {LanguageType::Portuguese, "pt"},
    {LanguageType::Arabic, "ar"},    {LanguageType::Norwegian, "nb"}, {LanguageType::Polish, "pl"},
    {LanguageType::Turkish, "tr"},   {LanguageType::Ukrainian, "uk"}, {LanguageType::Romanian, "ro"},
    {LanguageType::Bulgarian, "bg"}, {LanguageType::Greek, "el"},
}};

LanguageType& currentLanguage() {
    static LanguageType language = LanguageType::English;
    return language;
}

int& platformApiLevel() {
    static int level = Device::DESKTOP_API_LEVEL;
    return level;
}

}  // namespace

LanguageType Device::getCurrentLanguage() { return currentLanguage(); }

void Device::setCurrentLanguage(LanguageType language) { currentLanguage() = language; }

int Device::getPlatformApiLevel() { return platformApiLevel(); }

void Device::setPlatformApiLevel(int level) { platformApiLevel() = level; }

LanguageType Device::languageFromCode(std::string_view code) {
    if (code.size() < 2) return LanguageType::English;
    // std::tolower needs a value in the unsigned char range, so plain chars, which may be
    // negative, are cast first.
    const char prefix[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))),
                            static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])))};
    // Only a two-letter code, or one followed by a region or an encoding, counts.
    if (code.size() > 2 && std::isalpha(static_cast<unsigned char>(code[2]))) return LanguageType::English;
    // "DE-at" arrives here as "de" and gives German; "deu" has already returned English because
    // its third character is a letter.
    for (const auto& [language, iso] : kCodes) {
        if (iso == std::string_view(prefix, 2)) return language;
    }
    return LanguageType::English;
}

std::string_view Device::codeOf(LanguageType language) {
    for (const auto& [candidate, iso] : kCodes) {
        if (candidate == language) return iso;
    }
    return "en";
}

}  // namespace engine
