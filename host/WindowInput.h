#pragma once
// WindowInput: the desktop window's events turned into what a device would report.
//   left mouse button            one finger (id 0)
//   Ctrl held when it goes down  two fingers: the pointer (0) and its mirror image through the
//                                centre of the world (1), so dragging away from the centre spreads them
//   Escape, Backspace, AC Back   the back key, pressed and released
//   arrow keys                   tilt of TILT g along x (left/right) and y (up/down) while held, one
//                                sample per frame; letting go of the last one sends the flat device
//   focus lost, minimised        background (once); focus gained, restored: foreground (once)
//   window closed                quit
// Mouse coordinates are window coordinates (top-left origin, screen units). They reach the world
// through the same fit as the picture (View): a press on a bar beside or above the picture is no
// touch at all, while a finger already down that is dragged off the picture (or out of the window)
// stays on its nearest edge, so it still moves and ends there.
#include <SDL2/SDL_events.h>

#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "host/ScriptTarget.h"

namespace host {

class WindowInput {
public:
    static constexpr float TILT = 0.5f;

    // How the window shows the world: its size in screen units, its drawable in pixels (more of
    // them than units on a high-DPI display) and the world in points, which the renderer fits
    // uniformly and centred into the drawable (engine::Renderer::fitWorld).
    struct View {
        int windowWide = 1, windowHigh = 1;
        int pixelsWide = 1, pixelsHigh = 1;
        engine::Size world{1.f, 1.f};
    };
    struct WorldPoint {
        engine::Vec2 at;  // in points, clamped to the picture's edges
        bool inPicture = false;
    };
    // Window coordinates to points; off the picture (on a bar, or beyond the window) inPicture is false.
    static WorldPoint toWorld(const View& view, int x, int y);

    // What the window's input acts on (the host session, or a test).
    class Target {
    public:
        virtual ~Target() = default;
        virtual void touches(TouchPhase phase, const std::vector<TouchPoint>& points) = 0;
        virtual void key(engine::KeyCode code, bool pressed) = 0;
        virtual void tilt(float x, float y, float z) = 0;
        virtual void enterBackground() = 0;
        virtual void enterForeground() = 0;
        virtual bool isInBackground() const = 0;
        virtual void quit() = 0;
        virtual void drawableResized() = 0;
        virtual View view() const = 0;
    };

    explicit WindowInput(Target& target) : target_(target) {}

    void handle(const SDL_Event& event);
    // Called once per frame: streams the tilt while an arrow key is held.
    void everyFrame();

private:
    void window(const SDL_WindowEvent& event);
    void press(int x, int y);
    void fingers(TouchPhase phase, int x, int y);
    void fingers(TouchPhase phase, engine::Vec2 at, engine::Size world);
    void key(const SDL_KeyboardEvent& event);
    void sendTilt();

    Target& target_;
    bool pressed_ = false;
    bool twoFingers_ = false;
    int tiltKeys_ = 0;
};

}  // namespace host
