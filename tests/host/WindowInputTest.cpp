/*
 * Feeds hand-made SDL events to the window input and checks the touches, keys, tilts and
 * life-cycle calls that reach a recording target. A left press begins a touch, motion moves it and
 * a release ends it, each position being converted from window coordinates to world points through
 * the view the target reports. Arrow keys just change a held state, which everyFrame() turns into
 * tilt samples. The target also keeps the background flag it reports back. The conversion itself
 * is checked on its own with a table of window shapes.
 */
#include "host/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::TouchPhase;
using host::TouchPoint;
using host::WindowInput;

// By default a 1000x500 window showing a world of the same size: window y runs down, points run up.
class RecordingTarget : public WindowInput::Target {
public:
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points) override {
        touchEvents.push_back({phase, points});
    }
    // The code is written as a plain number, and the tests build their expected strings with the
    // same cast.
    void key(engine::KeyCode code, bool pressed) override {
        calls.push_back(std::string(pressed ? "press " : "release ") + std::to_string(static_cast<int>(code)));
    }
    void tilt(float x, float y, float z) override { tilts.push_back({x, y, z}); }
    // Sets the flag as well as logging, so that isInBackground() answers truthfully between
    // events.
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
    WindowInput::View view() const override { return shown; }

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
    // Window size in screen units, drawable size in pixels, then world size in points. Tests that
    // need bars or high DPI assign another view before sending events.
    WindowInput::View shown{1000, 500, 1000, 500, {1000.f, 500.f}};
};

// SDL_Event is a union in which motion and button events keep their coordinates in different
// members, so the type decides which one is filled in. The button argument has no effect on a
// motion event.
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

// A non-zero repeat marks a key-down that the system generates while the key stays held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

// Window events share one SDL type; what happened to the window is told by the inner event field.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

class WindowInputTest : public ::testing::Test {
protected:
    // The modifier state is global to SDL, not part of an event. It is cleared before and after
    // each test so that a Ctrl set by one cannot turn another's press into a pinch.
    void SetUp() override { SDL_SetModState(KMOD_NONE); }
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
    // Must come before the input, which is constructed from it.
    RecordingTarget target;
    WindowInput input{target};
};

TEST_F(WindowInputTest, LeftButtonIsOneFingerInPoints) {
    input.handle(mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is no touch
    // Window y counts down from the top and world y up from the bottom, so 400 in a 500 high
    // window becomes 100.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 400));
    input.handle(mouse(SDL_MOUSEMOTION, 150, 300));
    // Another button pressed while the left one is held adds no finger and does not restart the
    // touch.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 300, SDL_BUTTON_RIGHT));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 160, 290));
    // After the release the mouse is hovering again, so this makes no fourth event.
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
    // The press is at (600, 300) in world points. The second finger is its mirror image through
    // the centre (500, 250): 1000 - 600 = 400 and 500 - 300 = 200.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 600, 200));
    SDL_SetModState(KMOD_NONE);  // letting go of Ctrl mid-drag keeps the pinch going
    input.handle(mouse(SDL_MOUSEMOTION, 700, 200));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 700, 200));
    ASSERT_EQ(target.touchEvents.size(), 3u);
    EXPECT_EQ(target.touchEvents[0].points, (std::vector<TouchPoint>{{0, {600.f, 300.f}}, {1, {400.f, 200.f}}}));
    EXPECT_EQ(target.touchEvents[1].points, (std::vector<TouchPoint>{{0, {700.f, 300.f}}, {1, {300.f, 200.f}}}));
    EXPECT_EQ(target.touchEvents[2].phase, TouchPhase::Ended);
    EXPECT_EQ(target.touchEvents[2].points.size(), 2u);

    // Ctrl counts at the moment of the press, so the number of fingers is settled anew for each
    // one.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 600, 200));
    EXPECT_EQ(target.touchEvents.back().points.size(), 1u) << "without Ctrl the next press is one finger";
}

TEST_F(WindowInputTest, EscapeAndBackspaceAreTheBackKeyWithoutRepeats) {
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    // Marked as a repeat, so it adds no second press before the release.
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    input.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    input.handle(keyEvent(SDL_KEYUP, SDLK_BACKSPACE));
    // A key with no meaning here makes no call at all.
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_a));
    const std::string back = std::to_string(static_cast<int>(engine::KeyCode::Back));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"press " + back, "release " + back, "press " + back, "release " + back}));
}

TEST_F(WindowInputTest, ArrowKeysTiltWhileHeldAndLevelWhenReleased) {
    input.everyFrame();
    EXPECT_TRUE(target.tilts.empty()) << "no samples while the device lies flat";
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_LEFT));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_UP));
    // The first two samples have both keys held; holding a key gives one sample per frame, not one
    // per key event. The third has just the up arrow, the fourth none.
    input.everyFrame();
    input.everyFrame();
    input.handle(keyEvent(SDL_KEYUP, SDLK_LEFT));
    input.everyFrame();
    input.handle(keyEvent(SDL_KEYUP, SDLK_UP));
    input.everyFrame();
    ASSERT_EQ(target.tilts.size(), 4u);
    EXPECT_FLOAT_EQ(target.tilts[0].x, -WindowInput::TILT);
    EXPECT_FLOAT_EQ(target.tilts[0].y, WindowInput::TILT);
    // The sample has length 1, like gravity measured in g: what x and y take up is taken from z,
    // which stays negative.
    EXPECT_FLOAT_EQ(target.tilts[0].x * target.tilts[0].x + target.tilts[0].y * target.tilts[0].y +
                        target.tilts[0].z * target.tilts[0].z,
                    1.f);
    EXPECT_LT(target.tilts[0].z, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[2].x, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[2].y, WindowInput::TILT);
    // One level sample follows the last release. Without it the target would be left with the tilt
    // it received last.
    EXPECT_FLOAT_EQ(target.tilts[3].x, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[3].y, 0.f);
    EXPECT_FLOAT_EQ(target.tilts[3].z, -1.f);
}

TEST_F(WindowInputTest, FocusAndMinimisingSwitchBackgroundOnceEach) {
    // The target is not in the background yet, so gaining focus must not report a return to the
    // foreground.
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // the first focus of a new window
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Minimising comes on top of the lost focus and finds the target in the background already, so
    // "background" is logged once. Restoring and regaining focus pair up in the same way for
    // "foreground".
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(mouse(SDL_MOUSEMOTION, 20, 20));  // the finger went with the focus
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    input.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"background", "foreground", "resized", "quit"}));
    // Just the press was passed on. Losing focus drops the finger without a touch call of its own,
    // and the later motion has nothing to move.
    EXPECT_EQ(target.touchEvents.size(), 1u);
}

// The world fitted into the drawable the way the renderer fits the picture; window coordinates
// are screen units, the drawable may have more pixels than that (high DPI).
TEST(WindowToWorldTest, MapsThroughTheFittedPicture) {
    struct Case {
        const char* what;
        WindowInput::View view;
        int x, y;
        // The expected world point, held at the picture's nearest edge when the window position
        // lies outside it.
        engine::Vec2 at;
        // Tells a real hit from a position that was pulled to the edge, since the point alone
        // looks the same for both.
        bool inPicture;
    };
    const WindowInput::View same{1000, 500, 1000, 500, {1000.f, 500.f}};
    const WindowInput::View wider{1200, 500, 1200, 500, {1000.f, 500.f}};   // bars 100 wide left and right
    const WindowInput::View taller{1000, 700, 1000, 700, {1000.f, 500.f}};  // bars 100 high above and below
    const WindowInput::View smaller{500, 250, 500, 250, {1000.f, 500.f}};   // one unit is two points
    const WindowInput::View doubled{600, 250, 1200, 500, {1000.f, 500.f}};  // two pixels a unit, bars 50 units
    const WindowInput::View retina{800, 600, 1600, 1200, {1024.f, 768.f}};  // same proportions, 1.5625 px a point
    // The edges are half open: with bars 100 wide the picture covers x from 100 up to but not
    // including 1100, so 100 is inside while 1100 already counts as bar, though it maps to exactly
    // 1000. High DPI goes through pixels first: on the last view x 400 is pixel 800, and 800 /
    // 1.5625 = 512. For y, 450 is pixel 900, or 576 points from the top, which leaves 768 - 576 =
    // 192.
    const Case cases[] = {
        {"same size, top-left", same, 0, 0, {0.f, 500.f}, true},
        {"same size, centre", same, 500, 250, {500.f, 250.f}, true},
        {"wider, picture's left edge", wider, 100, 0, {0.f, 500.f}, true},
        {"wider, centre", wider, 600, 250, {500.f, 250.f}, true},
        {"wider, left bar", wider, 50, 250, {0.f, 250.f}, false},
        {"wider, right bar", wider, 1150, 100, {1000.f, 400.f}, false},
        {"wider, first pixel of the right bar", wider, 1100, 250, {1000.f, 250.f}, false},
        {"taller, picture's top edge", taller, 0, 100, {0.f, 500.f}, true},
        {"taller, centre", taller, 500, 350, {500.f, 250.f}, true},
        {"taller, top bar", taller, 500, 50, {500.f, 500.f}, false},
        {"taller, bottom bar", taller, 250, 650, {250.f, 0.f}, false},
        {"smaller window, same proportions", smaller, 125, 50, {250.f, 400.f}, true},
        {"high DPI, picture's left edge", doubled, 50, 0, {0.f, 500.f}, true},
        {"high DPI, centre", doubled, 300, 125, {500.f, 250.f}, true},
        {"high DPI, left bar", doubled, 25, 125, {0.f, 250.f}, false},
        {"high DPI, same proportions", retina, 400, 300, {512.f, 384.f}, true},
        {"high DPI, same proportions, corner", retina, 200, 450, {256.f, 192.f}, true},
        {"dragged out of the window", same, -50, 600, {0.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        const WindowInput::WorldPoint point = WindowInput::toWorld(c.view, c.x, c.y);
        EXPECT_FLOAT_EQ(point.at.x, c.at.x) << c.what;
        EXPECT_FLOAT_EQ(point.at.y, c.at.y) << c.what;
        EXPECT_EQ(point.inPicture, c.inPicture) << c.what;
    }
}

TEST_F(WindowInputTest, PressOnABarIsNoTouch) {
    target.shown = {1200, 500, 1200, 500, {1000.f, 500.f}};
    // The picture begins at x 100, so 50 is on the left bar. The press is dropped, and with no
    // finger down the motion and the release are dropped too.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 250));
    input.handle(mouse(SDL_MOUSEMOTION, 600, 250));  // sliding onto the picture does not start one
    input.handle(mouse(SDL_MOUSEBUTTONUP, 600, 250));
    EXPECT_TRUE(target.touchEvents.empty());

    // The refused press must leave no state behind that would keep a proper one from starting.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 600, 250));
    ASSERT_EQ(target.touchEvents.size(), 1u) << "a press on the picture after one on a bar";
    EXPECT_EQ(target.touchEvents[0].phase, TouchPhase::Began);
}

TEST_F(WindowInputTest, DragOffThePictureStaysOnItsEdgeAndEnds) {
    target.shown = {600, 350, 1200, 700, {1000.f, 500.f}};  // high DPI, bars 25 units (50 pixels) above and below
    // In pixels this is (600, 350). With the bar of 50 taken off the height and 1.2 pixels to a
    // point, that is 500 across and 250 from the top, the middle of the world.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 300, 175));
    input.handle(mouse(SDL_MOUSEMOTION, 300, 20));   // onto the top bar
    input.handle(mouse(SDL_MOUSEMOTION, 700, -40));  // out of the window, up and right
    // A release outside the picture still has to end the touch, or the finger would stay down for
    // good. It reports the same held position as the last move.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 700, -40));
    ASSERT_EQ(target.touchEvents.size(), 4u);
    EXPECT_EQ(target.touchEvents[0].points, (std::vector<TouchPoint>{{0, {500.f, 250.f}}}));
    EXPECT_EQ(target.touchEvents[1].points, (std::vector<TouchPoint>{{0, {500.f, 500.f}}}));
    EXPECT_EQ(target.touchEvents[2].points, (std::vector<TouchPoint>{{0, {1000.f, 500.f}}}));
    EXPECT_EQ(target.touchEvents[3].phase, TouchPhase::Ended);
    EXPECT_EQ(target.touchEvents[3].points, (std::vector<TouchPoint>{{0, {1000.f, 500.f}}}));
}

TEST_F(WindowInputTest, PinchMirrorsThroughTheWorldsCentreWhenLetterboxed) {
    target.shown = {1200, 500, 1200, 500, {1000.f, 500.f}};
    SDL_SetModState(KMOD_LCTRL);
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 700, 150));
    // Less the bar, 1180 is 1080 and is held at 1000. Its mirror is then 0 instead of -80, while
    // the heights stay at 350 and 150.
    input.handle(mouse(SDL_MOUSEMOTION, 1180, 150));  // onto the right bar: both fingers stay on the picture
    ASSERT_EQ(target.touchEvents.size(), 2u);
    EXPECT_EQ(target.touchEvents[0].points, (std::vector<TouchPoint>{{0, {600.f, 350.f}}, {1, {400.f, 150.f}}}));
    EXPECT_EQ(target.touchEvents[1].points, (std::vector<TouchPoint>{{0, {1000.f, 350.f}}, {1, {0.f, 150.f}}}));
}

}  // namespace
