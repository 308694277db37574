/*
 * Translates SDL events into touches, keys, tilt and life-cycle calls on the target. A press
 * inside the picture starts a gesture, and pressed_ lets motion and release through only while it
 * lasts. Arrow keys just change the bits in tiltKeys_, while everyFrame() sends the samples, so
 * the host must call it each frame besides passing events to handle().
 */
#include "host/WindowInput.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace host {
namespace {
// One bit per key, so keys held together add up: Left and Up give 5.
enum TiltKey { Left = 1, Right = 2, Up = 4, Down = 8 };
}  // namespace

void WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            target_.quit();
            break;
        case SDL_WINDOWEVENT:
            window(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press on a bar leaves pressed_ false, so the motion and release that follow it are
            // ignored too.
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

void WindowInput::everyFrame() {
    if (tiltKeys_ != 0) sendTilt();
}

void WindowInput::window(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // The session cancels the fingers; the button's release will come to a window in the background.
            pressed_ = false;
            // Minimising can bring both events; asking the target first keeps the second from
            // entering the background again.
            if (!target_.isInBackground()) target_.enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (target_.isInBackground()) target_.enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            target_.drawableResized();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            target_.quit();
            break;
        default:
            break;
    }
}

WindowInput::WorldPoint WindowInput::toWorld(const View& view, int x, int y) {
    // Sizes below 1 are raised to 1 so that the divisions below cannot be by zero.
    const int windowWide = std::max(1, view.windowWide), windowHigh = std::max(1, view.windowHigh);
    const int pixelsWide = std::max(1, view.pixelsWide), pixelsHigh = std::max(1, view.pixelsHigh);
    const engine::PixelRect fit = engine::Renderer::fitWorld(view.world, pixelsWide, pixelsHigh);
    // Drawable pixels counted from the picture's top-left corner; the window's y runs down.
    const double px = static_cast<double>(x) * pixelsWide / windowWide - fit.x;
    // The fit's y counts from the bottom, so the bar above the picture is what remains after fit.y
    // and the height.
    const double py = static_cast<double>(y) * pixelsHigh / windowHigh - (pixelsHigh - fit.y - fit.height);
    WorldPoint point;
    point.inPicture = px >= 0.0 && px < fit.width && py >= 0.0 && py < fit.height;
    // With an 800 by 600 window, a 1600 by 1200 drawable and a 1024 by 768 world there are no
    // bars: (200, 150) becomes pixel (400, 300), u and v are 0.25, and the point is (256, 576).
    const double u = std::clamp(px / fit.width, 0.0, 1.0), v = std::clamp(py / fit.height, 0.0, 1.0);
    point.at = {static_cast<float>(u * view.world.width), static_cast<float>((1.0 - v) * view.world.height)};
    return point;
}

void WindowInput::press(int x, int y) {
    const View view = target_.view();
    const WorldPoint point = toWorld(view, x, y);
    if (!point.inPicture) return;
    pressed_ = true;
    // Ctrl is read only here, so pressing or releasing it during a drag does not change the number
    // of fingers.
    twoFingers_ = (SDL_GetModState() & KMOD_CTRL) != 0;
    fingers(TouchPhase::Began, point.at, view.world);
}

void WindowInput::fingers(TouchPhase phase, int x, int y) {
    const View view = target_.view();
    // inPicture is ignored on purpose: the clamped point keeps the gesture going outside the
    // picture.
    fingers(phase, toWorld(view, x, y).at, view.world);
}

void WindowInput::fingers(TouchPhase phase, engine::Vec2 at, engine::Size world) {
    std::vector<TouchPoint> points{{0, at}};
    // In a 1024 by 768 world a pointer at (256, 576) puts the second finger at (768, 192).
    if (twoFingers_) points.push_back({1, engine::Vec2{world.width, world.height} - at});
    target_.touches(phase, points);
}

void WindowInput::key(const SDL_KeyboardEvent& event) {
    const bool pressed = event.type == SDL_KEYDOWN;
    int bit = 0;
    switch (event.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            // A held key sends repeated key-down events; only the first counts as a press.
            if (event.repeat == 0) target_.key(engine::KeyCode::Back, pressed);
            return;
        case SDLK_LEFT: bit = Left; break;
        case SDLK_RIGHT: bit = Right; break;
        case SDLK_UP: bit = Up; break;
        case SDLK_DOWN: bit = Down; break;
        default: return;
    }
    const int before = tiltKeys_;
    tiltKeys_ = pressed ? (tiltKeys_ | bit) : (tiltKeys_ & ~bit);
    // With no bits left everyFrame() falls silent, so the level sample (0, 0, -1) has to be sent
    // here.
    if (before != 0 && tiltKeys_ == 0) sendTilt();
}

void WindowInput::sendTilt() {
    float x = 0.f, y = 0.f;
    if (tiltKeys_ & Left) x -= TILT;
    if (tiltKeys_ & Right) x += TILT;
    if (tiltKeys_ & Up) y += TILT;
    if (tiltKeys_ & Down) y -= TILT;
    // Gravity keeps its length: what is not along the screen points out of its back.
    const float z = -std::sqrt(std::max(0.f, 1.f - x * x - y * y));
    target_.tilt(x, y, z);
}

}  // namespace host
