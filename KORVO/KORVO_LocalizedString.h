#pragma once
// The game's texts in the child's language, and the language-dependent file names.
//
// Texts live in one file per language, "Localized_" + code (no extension), English the fallback,
// one `"key" = "value";` pair a line. The table fills on the first lookup and again after
// clearLocalizedString(). A key that is missing reads as itself, so a page shows the key rather
// than nothing; a missing or empty file reports an "Error" analytics event at every lookup.
#include <string>

// "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "pt", or "en" for every other language.
std::string currentLanguage();
// Chinese, Russian, Korean and Japanese: their labels use the system font.
bool isOrientalLanguage();
// base + "_" + language + "." + extension (no dot for an empty extension); "en" instead when the
// game's data has no file of that name.
std::string addLocalizedSuffix(const std::string& base, const std::string& extension);
// `comment` is a note for translators only.
std::string KORVO_LocalizedString(const std::string& key, const std::string& comment);
void clearLocalizedString();
