#include "host/DesktopHost.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "host/HostSession.h"
#include "host/ScriptRunner.h"

namespace host {
namespace {

// How far the arrow keys tilt the device, in g along each axis.
constexpr float kTilt = 0.5f;

// The window's input, turned into fingers, keys and tilt for the session.
class WindowInput {
public:
    explicit WindowInput(HostSession& session) : session_(session) {}

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                session_.quit();
                break;
            case SDL_WINDOWEVENT:
                window(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !pressed_) press(event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (pressed_) fingers(TouchPhase::Moved, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                    fingers(TouchPhase::Ended, event.button.x, event.button.y);
                    pressed_ = false;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(event.key);
                break;
            default:
                break;
        }
    }

    // Arrow keys held: one accelerometer sample per frame, as a device streams them.
    void everyFrame() {
        if (tiltKeys_ != 0) sendTilt();
    }

private:
    void window(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                pressed_ = false;
                if (!session_.isInBackground()) session_.enterBackground();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (session_.isInBackground()) session_.enterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                session_.drawableResized();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                session_.quit();
                break;
            default:
                break;
        }
    }

    void press(int x, int y) {
        pressed_ = true;
        twoFingers_ = (SDL_GetModState() & KMOD_CTRL) != 0;
        fingers(TouchPhase::Began, x, y);
    }

    void fingers(TouchPhase phase, int x, int y) {
        const engine::Vec2 at = session_.windowToPoints(x, y);
        std::vector<TouchPoint> points{{0, at}};
        if (twoFingers_) {
            const engine::Size world = engine::Director::getInstance()->getWinSize();
            const engine::Vec2 centre{world.width * 0.5f, world.height * 0.5f};
            points.push_back({1, centre * 2.f - at});
        }
        session_.touches(phase, points);
    }

    void key(const SDL_KeyboardEvent& event) {
        const bool pressed = event.type == SDL_KEYDOWN;
        int bit = 0;
        switch (event.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK:
                if (event.repeat == 0) session_.input().key(engine::KeyCode::Back, pressed);
                return;
            case SDLK_LEFT: bit = 1; break;
            case SDLK_RIGHT: bit = 2; break;
            case SDLK_UP: bit = 4; break;
            case SDLK_DOWN: bit = 8; break;
            default: return;
        }
        const int before = tiltKeys_;
        tiltKeys_ = pressed ? (tiltKeys_ | bit) : (tiltKeys_ & ~bit);
        // Letting go of the last arrow puts the device back down flat.
        if (before != 0 && tiltKeys_ == 0) sendTilt();
    }

    void sendTilt() {
        float x = 0.f, y = 0.f;
        if (tiltKeys_ & 1) x -= kTilt;
        if (tiltKeys_ & 2) x += kTilt;
        if (tiltKeys_ & 4) y += kTilt;
        if (tiltKeys_ & 8) y -= kTilt;
        // Gravity keeps its length: what is not along the screen points out of its back.
        const float z = -std::sqrt(std::max(0.f, 1.f - x * x - y * y));
        session_.tilt(x, y, z);
    }

    HostSession& session_;
    bool pressed_ = false;
    bool twoFingers_ = false;
    int tiltKeys_ = 0;
};

}  // namespace

int DesktopHost::run(const HostOptions& options, std::vector<ScriptCommand> script, const std::string& scriptName) {
    HostSession session(options, false);
    std::string error;
    if (!session.start(error)) {
        engine::Log::error("ossavale: ", error);
        return 1;
    }
    WindowInput input(session);
    const bool scripted = !options.script.empty();
    std::optional<ScriptRunner> runner;
    if (scripted) runner.emplace(std::move(script), session, scriptName);
    const bool fixedSteps = scripted || options.frames.has_value();
    const uint64_t limit = options.frames ? *options.frames : std::numeric_limits<uint64_t>::max();
    const float dt = static_cast<float>(ScriptRunner::FRAME_SECONDS);
    const uint64_t ticksPerFrame = SDL_GetPerformanceFrequency() / 60;

    int code = 0;
    uint64_t frames = 0;
    uint64_t lastFrame = SDL_GetPerformanceCounter();
    while (!session.hasEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.handle(event);
        input.everyFrame();

        const bool ending = engine::Director::getInstance()->isEnding();
        if (!ending && runner && !runner->isDone() && runner->next() == ScriptRunner::Step::Failed) {
            engine::Log::error("ossavale: ", runner->error());
            code = 1;
            break;
        }
        const bool scriptOver = !runner || runner->isDone();
        if (!ending && scripted && scriptOver && !options.frames) session.quit();
        if (frames >= limit) {
            if (!scriptOver) {
                engine::Log::error("ossavale: ", scriptName, ": still running after ", frames, " frames (--frames ",
                                   limit, ")");
                code = 1;
            }
            break;
        }
        session.frame(fixedSteps ? dt : -1.f);
        ++frames;

        // Without vsync (some drivers ignore it) the loop would spin: keep to about 60 frames a second.
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now - lastFrame < ticksPerFrame) {
            SDL_Delay(static_cast<Uint32>((ticksPerFrame - (now - lastFrame)) * 1000 / SDL_GetPerformanceFrequency()));
        }
        lastFrame = SDL_GetPerformanceCounter();
    }
    session.finish();
    return code;
}

}  // namespace host
