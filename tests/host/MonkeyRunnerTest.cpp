/*
 * Drives MonkeyRunner without the game, using a target that records touch-downs and a made-up
 * screen. A run is pumped frame by frame: next() gives the step, and frameDone() reports the
 * frame's CPU time and whether input was on, which is also how a run comes to fail. The tests
 * cover repeatability by seed, where taps land, the limits that stop a run and the script text of
 * an event.
 */
#include "host/MonkeyRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::MonkeyRunner;
using host::MonkeyView;
using host::ScriptRunner;

// Records the fingers that went down; everything else is accepted and forgotten.
class RecordingTarget : public host::ScriptTarget {
public:
    // One entry is kept for each Began call, holding all its fingers, so a tap and the start of a
    // drag count alike.
    void touches(host::TouchPhase phase, const std::vector<host::TouchPoint>& points) override {
        if (phase == host::TouchPhase::Began) downs.push_back(points);
    }
    void backKey() override {}
    void tilt(float, float, float) override {}
    void enterBackground() override {}
    void enterForeground() override {}
    std::optional<engine::Vec2> findNode(const std::string&) override { return std::nullopt; }
    bool shot(const std::string&, std::string&) override { return true; }
    bool dump(const std::string&, std::string&) override { return true; }
    bool answer(const nlohmann::json&, std::string&) override { return true; }
    void quit() override {}

    std::vector<std::vector<host::TouchPoint>> downs;
};

// The button covers 50 x 50 of 1024 x 768, about 0.3 % of the screen, so blind taps would hardly
// ever hit it.
MonkeyView screenWithOneButton() {
    MonkeyView view;
    view.world = {1024.f, 768.f};
    view.touchables = {engine::Rect{100.f, 100.f, 50.f, 50.f}};
    return view;
}

// Plays the whole run, one frame per Frame step, as the host does.
ScriptRunner::Step play(MonkeyRunner& monkey) {
    // The bound turns a run that never finishes into a returned Frame, which fails the callers'
    // check for Done instead of hanging.
    for (int frame = 0; frame < 1000000; ++frame) {
        const ScriptRunner::Step step = monkey.next();
        if (step != ScriptRunner::Step::Frame) return step;
        // A quick frame with input on stays clear of both limits tested below.
        monkey.frameDone(0.001, true);
    }
    return ScriptRunner::Step::Frame;
}

TEST(MonkeyRunner, TheSameSeedPlaysTheSameEventsAndMostTapsFindTheButton) {
    RecordingTarget first, second, other;
    // Runs a and b share seed 9 and must match touch for touch; c differs only in its seed, 10.
    MonkeyRunner a(400, 9, first, screenWithOneButton);
    MonkeyRunner b(400, 9, second, screenWithOneButton);
    MonkeyRunner c(400, 10, other, screenWithOneButton);
    ASSERT_EQ(play(a), ScriptRunner::Step::Done);
    ASSERT_EQ(play(b), ScriptRunner::Step::Done);
    ASSERT_EQ(play(c), ScriptRunner::Step::Done);
    EXPECT_EQ(a.eventsPlayed(), 400u);
    EXPECT_EQ(first.downs, second.downs);
    EXPECT_NE(first.downs, other.downs);

    const engine::Rect button = screenWithOneButton().touchables[0];
    size_t onButton = 0;
    for (const auto& fingers : first.downs) onButton += button.containsPoint(fingers[0].at) ? 1 : 0;
    // Taps aimed at the button are half the events; drags start there too.
    EXPECT_GT(onButton, first.downs.size() / 3) << onButton << " of " << first.downs.size();
}

TEST(MonkeyRunner, AGateIsAnsweredRightAboutHalfTheTime) {
    MonkeyView gate = screenWithOneButton();
    // The buttons start at x = 300, 360 and so on up to 780, with gaps of 10 between them, so a
    // point falls in one at most.
    for (int k = 0; k < 9; ++k) gate.gateButtons.push_back(engine::Rect{300.f + 60.f * k, 300.f, 50.f, 50.f});
    // The answer is an index from zero into gateButtons: 4 is the fifth button, at x = 540.
    gate.gateAnswer = 4;
    RecordingTarget target;
    MonkeyRunner monkey(1000, 3, target, [&gate] { return gate; });
    int right = 0, wrong = 0;
    for (int event = 0; event < 1000; ++event) {
        // Events are only chosen here, not played, so the gate stays up for all 1000.
        for (const host::ScriptCommand& c : monkey.chooseEvent(gate)) {
            if (c.kind != host::ScriptCommand::Kind::Tap) continue;
            for (size_t k = 0; k < gate.gateButtons.size(); ++k) {
                if (gate.gateButtons[k].containsPoint(c.at)) (k == *gate.gateAnswer ? right : wrong)++;
            }
        }
    }
    EXPECT_GT(right, 350);
    EXPECT_LT(right, 500);
    EXPECT_GT(wrong, 350);
}

TEST(MonkeyRunner, StopsAtASlowFrameOrInputOffForFiveSeconds) {
    struct Case {
        const char* name;
        double cpuSeconds;
        int framesWithInputOff;
        const char* failure;  // empty: the run goes on
    };
    // Each limit is pinned from both sides: 0.69 s of CPU passes and 0.71 s fails; 300 frames
    // without input pass and 301 fail. Five seconds are counted as frames at 60 a second, since
    // 300 x 0.01 s of CPU would make only 3.
    const Case cases[] = {
        {"fast frames, input on", 0.69, 0, ""},
        {"one slow frame", 0.71, 0, "ms of CPU"},
        {"input off for exactly five seconds", 0.01, 300, ""},
        {"input off a frame longer", 0.01, 301, "input has been off"},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        // A million events keep the run from being Done before a limit is tested.
        MonkeyRunner monkey(1000000, 1, target, screenWithOneButton);
        ASSERT_EQ(monkey.next(), ScriptRunner::Step::Frame) << c.name;
        monkey.frameDone(c.cpuSeconds, true);
        for (int frame = 0; frame < c.framesWithInputOff; ++frame) monkey.frameDone(0.01, false);
        // A broken limit shows up as the step returned by the following next(), with its reason in
        // failure().
        const ScriptRunner::Step step = monkey.next();
        if (std::string(c.failure).empty()) {
            EXPECT_NE(step, ScriptRunner::Step::Failed) << c.name << ": " << monkey.failure();
        } else {
            EXPECT_EQ(step, ScriptRunner::Step::Failed) << c.name;
            EXPECT_NE(monkey.failure().find(c.failure), std::string::npos) << c.name << ": " << monkey.failure();
        }
    }
}

TEST(MonkeyRunner, EventsReadAsScriptLines) {
    host::ScriptCommand tap;
    tap.kind = host::ScriptCommand::Kind::Tap;
    tap.at = {512.25f, 384.f};
    // Coordinates are written with one decimal, and the exact tie 512.25 goes up to 512.3.
    EXPECT_EQ(MonkeyRunner::scriptLine(tap), R"({"tap":[512.3,384.0]})");
    host::ScriptCommand drag;
    drag.kind = host::ScriptCommand::Kind::Drag;
    drag.at = {1.f, 2.f};
    drag.to = {3.f, 4.f};
    drag.seconds = 0.5;
    EXPECT_EQ(MonkeyRunner::scriptLine(drag), R"({"drag":[[1.0,2.0],[3.0,4.0]],"seconds":0.5})");
}

}  // namespace
