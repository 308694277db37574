/*
 * Runs a session without a window, stepping each frame by the same fixed time and never waiting
 * for the clock. The script takes its step before each frame, and the loop stops on a failed
 * script, a finished one, the frame limit or the end of the session. A soak run is handed to
 * MonkeySoak before any session is made here.
 */
#include "host/HeadlessHost.h"

#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "host/HostSession.h"
#include "host/MonkeySoak.h"
#include "host/ScriptRunner.h"

namespace host {

int HeadlessHost::run(const HostOptions& options, std::vector<ScriptCommand> script, const std::string& scriptName) {
    if (options.monkeyEvents || options.monkeyReplay) return MonkeySoak::run(options);
    HostSession session(options, true);
    std::string error;
    if (!session.start(error)) {
        engine::Log::error("ossavale: ", error);
        return 1;
    }
    const bool scripted = !options.script.empty();
    std::optional<ScriptRunner> runner;
    if (scripted) runner.emplace(std::move(script), session, scriptName);
    // --frames 120 gives 120, with or without a script; a script alone gets no practical limit;
    // with neither, DEFAULT_FRAMES applies.
    const uint64_t limit = options.frames ? *options.frames
                           : scripted     ? std::numeric_limits<uint64_t>::max()
                                          : DEFAULT_FRAMES;
    const double dt = ScriptRunner::FRAME_SECONDS;

    int code = 0;
    uint64_t frames = 0;
    while (!session.hasEnded()) {
        if (runner && !runner->isDone() && runner->next() == ScriptRunner::Step::Failed) {
            engine::Log::error("ossavale: ", runner->error());
            code = 1;
            break;
        }
        const bool scriptOver = !runner || runner->isDone();
        // Read after the script's step, so an ending begun by that step is seen: frames then go on
        // until the session has ended or the limit is reached.
        const bool ending = engine::Director::getInstance()->isEnding();
        if (scripted && scriptOver && !options.frames && !ending) break;
        if (frames >= limit) {
            if (!scriptOver) {
                engine::Log::error("ossavale: ", scriptName, ": still running after ", frames, " frames (--frames ",
                                   limit, ")");
                code = 1;
            }
            break;
        }
        session.frame(dt);
        ++frames;
    }
    if (session.endedByGame()) session.recordEndOfGame(runner ? runner->commandsLeft() : 0);
    session.finish();
    // The game plays on past a save that failed (a child sees nothing), but the run did not succeed.
    if (code == 0 && session.failedWrites() > 0) {
        engine::Log::error("ossavale: ", session.failedWrites(), " file(s) could not be written (see the log above)");
        code = 1;
    }
    return code;
}

}  // namespace host
