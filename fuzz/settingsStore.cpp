// libFuzzer target: the settings store reading "settings.xml", then writing it back. Every value
// it read must read the same after the write, and a copy set aside must be the file as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "fuzz/FuzzScratch.h"

namespace {

// Keys the game uses and a few short ones the mutations reach easily.
constexpr const char* KEYS[] = {"UDEF_FIRSTRUN", "POS_PEDINA", "ARCHMAP_ZOOM", "D", "LAST_VERSION_INSTALLED", "a", "k"};
constexpr const char* NEW_KEY = "FUZZ_WRITTEN";

struct Reading {
    bool has;
    bool asBool;
    int asInt;
    float asFloat;
    double asDouble;
    std::string asString;
};

bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

Reading read(engine::Settings& settings, const char* key) {
    // Defaults no file is likely to hold, so a value that went missing shows.
    return {settings.hasKey(key),          settings.getBool(key, true),    settings.getInt(key, -77),
            settings.getFloat(key, -7.5f), settings.getDouble(key, -7.25), settings.getString(key, "\x01missing")};
}

bool same(const Reading& a, const Reading& b) {
    return a.has == b.has && a.asBool == b.asBool && a.asInt == b.asInt && same(a.asFloat, b.asFloat) &&
           same(a.asDouble, b.asDouble) && a.asString == b.asString;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.clear();
    scratch.write("settings.xml", data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);

    engine::Settings& settings = engine::Settings::getInstance();
    settings.reloadFromDisk();
    std::vector<Reading> before;
    for (const char* key : KEYS) before.push_back(read(settings, key));

    settings.setInt(NEW_KEY, 7);
    const bool written = settings.flush();
    settings.reloadFromDisk();
    if (written) {
        for (size_t i = 0; i < before.size(); ++i) {
            if (!same(before[i], read(settings, KEYS[i]))) std::abort();
        }
        if (settings.getInt(NEW_KEY, 0) != 7) std::abort();
    }
    const std::string aside = scratch.read("settings.xml.bad");
    if (!aside.empty() && aside != original) std::abort();
    return 0;
}
