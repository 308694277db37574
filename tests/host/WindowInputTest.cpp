#include "host/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::TouchPhase;
using host::TouchPoint;
using host::WindowInput;

// A 1000x500 window showing a world of the same size: window y runs down, points run up.
class RecordingTarget : public WindowInput::Target {
public:
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points) override {
        touchEvents.push_back({phase, points});
    }
    void key(engine::KeyCode code, bool pressed) override {
        calls.push_back(std::string(pressed ? "press " : "release ") + std::to_string(static_cast<int>(code)));
    }
    void tilt(float x, float y, float z) override { tilts.push_back({x, y, z}); }
    void enterBackground() override {
        background = true;
        calls.push_back("background");
    }
    void enterForeground() override {
        background = false;
        calls.push_back("foreground");
    }
    bool isInBackground() const override { return background; }
    void quit() override { calls.push_back("quit"); }
    void drawableResized() override { calls.push_back("resized"); }
    engine::Vec2 windowToPoints(int x, int y) const override {
        return {static_cast<float>(x), 500.f - static_cast<float>(y)};
    }
    engine::Vec2 worldCentre() const override { return {500.f, 250.f}; }

    struct Touches {
        TouchPhase phase;
        std::vector<TouchPoint> points;
    };
    struct Tilt {
        float x, y, z;
    };
    std::vector<Touches> touchEvents;
    std::vector<Tilt> tilts;
    std::vector<std::string> calls;
    bool background = false;
};

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { SDL_SetModState(KMOD_NONE); }
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
    RecordingTarget target;
    WindowInput input{target};
};

TEST_F(WindowInputTest, LeftButtonIsOneFingerInPoints) {
    input.handle(mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is no touch
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 400));
    input.handle(mouse(SDL_MOUSEMOTION, 150, 300));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 300, SDL_BUTTON_RIGHT));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 160, 290));
    input.handle(mouse(SDL_MOUSEMOTION, 200, 200));
    ASSERT_EQ(target.touchEvents.size(), 3u);
    EXPECT_EQ(target.touchEvents[0].phase, TouchPhase::Began);
    EXPECT_EQ(target.touchEvents[0].points, (std::vector<TouchPoint>{{0, {100.f, 100.f}}}));
    EXPECT_EQ(target.touchEvents[1].phase, TouchPhase::Moved);
    EXPECT_EQ(target.touchEvents[1].points, (std::vector<TouchPoint>{{0, {150.f, 200.f}}}));
    EXPECT_EQ(target.touchEvents[2].phase, TouchPhase::Ended);
    EXPECT_EQ(target.touchEvents[2].points, (std::vector<TouchPoint>{{0, {160.f, 210.f}}}));
}

TEST_F(WindowInputTest, CtrlDragIsTwoFingersMirroredThroughTheCentre) {
    SDL_SetModState(KMOD_LCTRL);
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 600, 200));
    SDL_SetModState(KMOD_NONE);  // letting go of Ctrl mid-drag keeps the pinch going
    input.handle(mouse(SDL_MOUSEMOTION, 700, 200));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 700, 200));
    ASSERT_EQ(target.touchEvents.size(), 3u);
    EXPECT_EQ(target.touchEvents[0].points, (std::vector<TouchPoint>{{0, {600.f, 300.f}}, {1, {400.f, 200.f}}}));
    EXPECT_EQ(target.touchEvents[1].points, (std::vector<TouchPoint>{{0, {700.f, 300.f}}, {1, {300.f, 200.f}}}));
    EXPECT_EQ(target.touchEvents[2].phase, TouchPhase::Ended);
    EXPECT_EQ(target.touchEvents[2].points.size(), 2u);

    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 600, 200));
    EXPECT_EQ(target.touchEvents.back().points.size(), 1u) << "without Ctrl the next press is one finger";
}

TEST_F(WindowInputTest, EscapeAndBackspaceAreTheBackKeyWithoutRepeats) {
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    input.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    input.handle(keyEvent(SDL_KEYUP, SDLK_BACKSPACE));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_a));
    const std::string back = std::to_string(static_cast<int>(engine::KeyCode::Back));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"press " + back, "release " + back, "press " + back, "release " + back}));
}

TEST_F(WindowInputTest, ArrowKeysTiltWhileHeldAndLevelWhenReleased) {
    input.everyFrame();
    EXPECT_TRUE(target.tilts.empty()) << "no samples while the device lies flat";
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_LEFT));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_UP));
    input.everyFrame();
    input.everyFrame();
    input.handle(keyEvent(SDL_KEYUP, SDLK_LEFT));
    input.everyFrame();
    input.handle(keyEvent(SDL_KEYUP, SDLK_UP));
    input.everyFrame();
    ASSERT_EQ(target.tilts.size(), 4u);
    EXPECT_FLOAT_EQ(target.tilts[0].x, -WindowInput::TILT);
    EXPECT_FLOAT_EQ(target.tilts[0].y, WindowInput::TILT);
    EXPECT_FLOAT_EQ(target.tilts[0].x * target.tilts[0].x + target.tilts[0].y * target.tilts[0].y +
                        target.tilts[0].z * target.tilts[0].z,
                    1.f);
    EXPECT_LT(target.tilts[0].z, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[2].x, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[2].y, WindowInput::TILT);
    EXPECT_FLOAT_EQ(target.tilts[3].x, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[3].y, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[3].z, -1.f);
}

TEST_F(WindowInputTest, FocusAndMinimisingSwitchBackgroundOnceEach) {
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // the first focus of a new window
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(mouse(SDL_MOUSEMOTION, 20, 20));  // the finger went with the focus
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    input.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"background", "foreground", "resized", "quit"}));
    EXPECT_EQ(target.touchEvents.size(), 1u);
}

}  // namespace
