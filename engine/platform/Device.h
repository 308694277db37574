#pragma once
// Device: what the engine knows of the device the game runs on. The host sets the language at
// start from its own settings (the desktop's locale, the runner's --language); the game reads it.
#include <string>
#include <string_view>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Turkish,
    Ukrainian,
    Romanian,
    Bulgarian,
    Greek,
};

class Device {
public:
    static LanguageType getCurrentLanguage();
    static void setCurrentLanguage(LanguageType language);
    // The ISO 639-1 code of the language ("it"), or its start ("pt_BR.UTF-8"); English when unknown.
    static LanguageType languageFromCode(std::string_view code);
    static std::string_view codeOf(LanguageType language);

    // The host platform's API level: Android's SDK level on a device; the desktop hosts report the
    // level of the newest Android release the game is built for, so that it behaves as there.
    static int getPlatformApiLevel();
    static void setPlatformApiLevel(int level);
    static constexpr int DESKTOP_API_LEVEL = 34;
};

}  // namespace engine
