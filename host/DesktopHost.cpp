/*
 * Runs one session in a window, from its start to the exit code. Each pass of the loop hands the
 * waiting SDL events to WindowInput, which acts on the session through SessionInput, then lets the
 * script take its step, runs one frame and waits out the rest of that frame's time. The loop ends
 * when the session has ended, the script fails or the frame limit is reached; each of these ways
 * leads through finish(), and only a failed start returns before it.
 */
#include "host/DesktopHost.h"

#include <SDL2/SDL.h>

#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "host/HostSession.h"
#include "host/ScriptRunner.h"
#include "host/WindowInput.h"

namespace host {
namespace {

// The window's input acting on the session.
class SessionInput final : public WindowInput::Target {
public:
    explicit SessionInput(HostSession& session) : session_(session) {}
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points) override { session_.touches(phase, points); }
    void key(engine::KeyCode code, bool pressed) override { session_.input().key(code, pressed); }
    void tilt(float x, float y, float z) override { session_.tilt(x, y, z); }
    void enterBackground() override { session_.enterBackground(); }
    void enterForeground() override { session_.enterForeground(); }
    bool isInBackground() const override { return session_.isInBackground(); }
    void quit() override { session_.quit(); }
    void drawableResized() override { session_.drawableResized(); }
    WindowInput::View view() const override { return session_.windowView(); }

private:
    // Not owned. run() declares the session before this object, so the session is destroyed after
    // it.
    HostSession& session_;
};

}  // namespace

int DesktopHost::run(const HostOptions& options, std::vector<ScriptCommand> script, const std::string& scriptName) {
    HostSession session(options, false);
    std::string error;
    if (!session.start(error)) {
        engine::Log::error("ossavale: ", error);
        return 1;
    }
    SessionInput target(session);
    WindowInput input(target);
    const bool scripted = !options.script.empty();
    std::optional<ScriptRunner> runner;
    if (scripted) runner.emplace(std::move(script), session, scriptName);
    const bool fixedSteps = scripted || options.frames.has_value();
    const uint64_t limit = options.frames ? *options.frames : std::numeric_limits<uint64_t>::max();
    const double dt = ScriptRunner::FRAME_SECONDS;
    const uint64_t ticksPerFrame = SDL_GetPerformanceFrequency() / 60;

    int code = 0;
    uint64_t frames = 0;
    uint64_t lastFrame = SDL_GetPerformanceCounter();
    while (!session.hasEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.handle(event);
        input.everyFrame();

        const bool ending = engine::Director::getInstance()->isEnding();
        // Once the director is ending, the script takes no more steps and only frames run until
        // the session has ended.
        if (!ending && runner && !runner->isDone() && runner->next() == ScriptRunner::Step::Failed) {
            engine::Log::error("ossavale: ", runner->error());
            code = 1;
            break;
        }
        const bool scriptOver = !runner || runner->isDone();
        // quit() does not leave the loop: the frame below can still run, and hasEnded() is asked
        // at the top of the next pass. With --frames the run goes on to its limit instead.
        if (!ending && scripted && scriptOver && !options.frames) session.quit();
        if (frames >= limit) {
            if (!scriptOver) {
                engine::Log::error("ossavale: ", scriptName, ": still running after ", frames, " frames (--frames ",
                                   limit, ")");
                code = 1;
            }
            break;
        }
        session.frame(fixedSteps ? dt : -1.0);
        ++frames;

        // Without vsync (some drivers ignore it) the loop would spin: keep to about 60 frames a second.
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now - lastFrame < ticksPerFrame) {
            // With 1,000,000,000 ticks a second a frame has 16,666,666; after 4,000,000 of them
            // 12,666,666 remain, which makes a delay of 12 ms, rounded down.
            SDL_Delay(static_cast<Uint32>((ticksPerFrame - (now - lastFrame)) * 1000 / SDL_GetPerformanceFrequency()));
        }
        lastFrame = SDL_GetPerformanceCounter();
    }
    if (session.endedByGame()) session.recordEndOfGame(runner ? runner->commandsLeft() : 0);
    session.finish();
    return code;
}

}  // namespace host
