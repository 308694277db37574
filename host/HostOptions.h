#pragma once
// What the `ossavale` command line asks for (see CommandLine for the options and their defaults).
// Fields left unset by the user keep the "use the mode's default" value documented beside them.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool showcase = false;   // the engine showcase even when the game is built in
    int width = 1024;  // window size in points
    int height = 768;
    int pixelsWide = 0;  // headless: the screen in pixels, the world scaled into it; 0: the size in points
    int pixelsHigh = 0;
    std::string assets;      // empty: the assets folder beside the program's build folder
    std::string data;        // writable directory; empty: the user's (desktop) or a fresh temporary one (headless)
    std::string language;    // empty: from the environment (desktop) or "en" (headless)
    std::string appVersion;  // empty: the program's own version
    std::optional<uint64_t> seed;        // unset: from the time (desktop) or a fixed seed (headless)
    std::optional<double> clock;         // seconds since the epoch; unset: now (desktop) or a fixed day (headless)
    std::string script;
    std::string trace;
    std::string shots;                   // empty: the working directory
    std::string photos;                  // empty: pictures folder + "/Ossavale" (desktop), shots + "/photos" (headless)
    std::optional<uint64_t> frames;      // run exactly this many frames
    int stencilBits = 8;                 // asked of the context, and the most the renderer reports; 0: none
    std::optional<uint64_t> monkeyEvents;  // headless: a soak run of this many random events
    std::optional<uint64_t> monkeyReplay;  // headless: the soak run's events up to this index
};

}  // namespace host
