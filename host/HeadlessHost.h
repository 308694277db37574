#pragma once
// HeadlessHost: the game loop with no window (offscreen EGL: it sets SDL_VIDEODRIVER=offscreen,
// and SDL_AUDIODRIVER=dummy unless the environment names an audio driver), stepping exactly 1/60 s per frame whatever
// the wall time and ending sounds by those frames, so the same script and seed give the same trace
// and the same shots.
//
// Length of a run: with --frames N exactly N frames (a script not finished by then is a failure);
// otherwise until the script ends or quits; with neither, DEFAULT_FRAMES frames.
// Returns the program's exit code: 0 done, 1 a failure (reported with one line on stderr); a run
// in which a file could not be written plays on to its end and then returns 1.
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/ScriptCommand.h"

namespace host {

class HeadlessHost {
public:
    static constexpr uint64_t DEFAULT_FRAMES = 300;

    // `script` may be empty; `scriptName` names it in messages.
    static int run(const HostOptions& options, std::vector<ScriptCommand> script, const std::string& scriptName);
};

}  // namespace host
