// ossavale: the game's program. Reads the command line and the script, then runs the desktop host
// (a window) or the headless host. See `ossavale --help` and README.md.
#include <cstdio>
#include <cstdlib>

#include "host/AssetPack.h"
#include "host/CommandLine.h"
#include "host/DesktopHost.h"
#include "host/HeadlessHost.h"
#include "host/ScriptParser.h"

// Options, assets and script are checked in that order before a host starts, and the first failure
// prints to stderr and returns EXIT_USAGE. The option and asset checks share `error`, while script
// faults come in a ScriptError that can add the line. After that, the chosen host's return value
// becomes the exit code.
int main(int argc, char** argv) {
    std::string error;
    std::optional<host::HostOptions> options = host::CommandLine::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ossavale: %s\nrun 'ossavale --help' for the options\n", error.c_str());
        return host::CommandLine::EXIT_USAGE;
    }
    // Handled before the asset check, so help prints even when the assets are missing.
    if (options->help) {
        std::fputs(host::CommandLine::helpText("ossavale").c_str(), stdout);
        return 0;
    }

    if (!host::AssetPack::check(host::AssetPack::folderFor(*options), error)) {
        std::fprintf(stderr, "ossavale: %s\n", error.c_str());
        return host::CommandLine::EXIT_USAGE;
    }

    // Stays empty when no script was given; the host is run with it either way.
    std::vector<host::ScriptCommand> script;
    if (!options->script.empty()) {
        host::ScriptError scriptError;
        if (!host::ScriptParser::parseFile(options->script, script, scriptError)) {
            std::fprintf(stderr, "ossavale: %s\n", scriptError.describe(options->script).c_str());
            return host::CommandLine::EXIT_USAGE;
        }
    }

    if (!options->headless) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // An empty variable counts as unset. SDL_VIDEODRIVER alone is enough, so SDL's "dummy"
        // driver gets through without a display.
        if (!(x11 && *x11) && !(wayland && *wayland) && !(driver && *driver)) {
            std::fputs("ossavale: no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless\n", stderr);
            return 1;
        }
        return host::DesktopHost::run(*options, std::move(script), options->script);
    }
    return host::HeadlessHost::run(*options, std::move(script), options->script);
}
