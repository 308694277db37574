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
// Mouse coordinates are window coordinates (top-left origin); the target turns them into points.
#include <SDL2/SDL_events.h>

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "host/ScriptTarget.h"

namespace host {

class WindowInput {
public:
    static constexpr float TILT = 0.5f;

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
        virtual engine::Vec2 windowToPoints(int x, int y) const = 0;
        virtual engine::Vec2 worldCentre() const = 0;
    };

    explicit WindowInput(Target& target) : target_(target) {}

    void handle(const SDL_Event& event);
    // Called once per frame: streams the tilt while an arrow key is held.
    void everyFrame();

private:
    void window(const SDL_WindowEvent& event);
    void press(int x, int y);
    void fingers(TouchPhase phase, int x, int y);
    void key(const SDL_KeyboardEvent& event);
    void sendTilt();

    Target& target_;
    bool pressed_ = false;
    bool twoFingers_ = false;
    int tiltKeys_ = 0;
};

}  // namespace host
