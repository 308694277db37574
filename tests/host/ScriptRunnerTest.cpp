/*
 * Plays short JSON-lines scripts against a recording target and checks which host calls come out,
 * in what order and between which frames. The fixture parses the text, hands the commands to a
 * runner and keeps calling next() while it returns Frame. The target's frame counter goes up once
 * per such return, so a recorded call or touch carries the number of frames run before it. The
 * tests then compare those records, the last step and the runner's error text. A trace made
 * current for the length of a test collects the input events that the last test reads.
 */
#include "host/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "host/ScriptParser.h"

namespace {

using host::ScriptRunner;
using host::TouchPhase;
using host::TouchPoint;

// Writes down what the script did and in which frame (the number of frames run before it).
class RecordingTarget : public host::ScriptTarget {
public:
    struct Touches {
        int frame;
        TouchPhase phase;
        std::vector<TouchPoint> points;
    };

    void touches(TouchPhase phase, const std::vector<TouchPoint>& points) override {
        touchEvents.push_back({frame, phase, points});
    }
    void backKey() override { log("back"); }
    void tilt(float x, float y, float z) override { log("tilt " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z)); }
    void enterBackground() override { log("background"); }
    void enterForeground() override { log("foreground"); }
    // Only "play" is found, at (300, 200). Any other name gives nullopt, which is how a script
    // reaches the missing-node failure.
    std::optional<engine::Vec2> findNode(const std::string& name) override {
        if (name == "play") return engine::Vec2{300.f, 200.f};
        return std::nullopt;
    }
    // The call is logged before the outcome is decided, so a shot that fails still shows up in
    // calls. The error text set here comes back from the runner with the script's name and line in
    // front.
    bool shot(const std::string& file, std::string& error) override {
        log("shot " + file);
        if (file == "fail.png") error = "cannot write the shot 'fail.png'";
        return file != "fail.png";
    }
    bool dump(const std::string& file, std::string&) override {
        log("dump " + file);
        return true;
    }
    // The key "bad" alone decides a refusal; its value does not matter.
    bool answer(const nlohmann::json& answer, std::string& error) override {
        log("answer " + answer.dump());
        if (answer.contains("bad")) error = "'answer' is not one this host knows";
        return !answer.contains("bad");
    }
    void quit() override { log("quit"); }

    // Stamps the entry with the current frame, such as "30: back" for a back key after thirty
    // frames.
    void log(const std::string& what) { calls.push_back(std::to_string(frame) + ": " + what); }

    // Moved on by the fixture's run(), never by the target itself.
    int frame = 0;
    std::vector<Touches> touchEvents;
    std::vector<std::string> calls;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Trace::setCurrent(&trace); }
    // Runs before the trace member is destroyed, so no pointer to a dead trace stays current for
    // the next test.
    void TearDown() override { engine::Trace::setCurrent(nullptr); }

    // Runs the script to its end; returns the last step.
    ScriptRunner::Step run(const std::string& text) {
        std::vector<host::ScriptCommand> commands;
        host::ScriptError error;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the last step.
        EXPECT_TRUE(host::ScriptParser::parse(text, commands, error)) << error.message;
        // The runner is kept in a member so that a test can still read error() or call next()
        // after the script has stopped. The name given here is the prefix of its error messages.
        runner = std::make_unique<ScriptRunner>(std::move(commands), target, "test.jsonl");
        ScriptRunner::Step step;
        // The frame is counted after next() has returned, so whatever the runner did during that
        // call bears the number before it. A half-second wait returns Frame 30 times, and the key
        // after it is logged in the next call, at 30.
        while ((step = runner->next()) == ScriptRunner::Step::Frame) {
            ++target.frame;
            EXPECT_LT(target.frame, 100000) << "the script never ends";
            // The expectation above records a failure but does not leave the loop, so the cap
            // needs its own break.
            if (target.frame >= 100000) break;
        }
        return step;
    }

    // Declared before the runner and therefore destroyed after it, since the runner makes its
    // calls on this object.
    RecordingTarget target;
    std::unique_ptr<ScriptRunner> runner;
    engine::Trace trace;
};

TEST_F(ScriptRunnerTest, WaitsLastWholeFramesOfASixtiethOfASecond) {
    // The waits add up: 0.5 s is 30 frames, the wait of 0 adds none, 0.01 s adds one and 0.3 s
    // adds 18. The keys take no frame themselves, hence 30, 31 and 49.
    EXPECT_EQ(run("{\"wait\": 0.5}\n{\"key\": \"back\"}\n{\"wait\": 0}\n{\"wait\": 0.01}\n{\"key\": \"back\"}\n"
                  "{\"wait\": 0.3}\n{\"key\": \"back\"}"),
              ScriptRunner::Step::Done);
    // 0.01 s rounds to one frame; 0.3 s to 18.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"30: back", "31: back", "49: back"}));
    EXPECT_EQ(target.frame, 49);
    // One sixtieth has no exact binary form, yet it must still come out as one frame, neither 0
    // nor 2.
    EXPECT_EQ(ScriptRunner::framesFor(1.0 / 60.0), 1);
    EXPECT_EQ(ScriptRunner::framesFor(10.0), 600);
}

TEST_F(ScriptRunnerTest, TapPressesForOneFrame) {
    // Two taps make four events in two frames: down at 0, up and down at 1, up at 2. The second
    // one takes its position from the node lookup.
    run("{\"tap\": [10, 20]}\n{\"tap\": {\"node\": \"play\"}}");
    ASSERT_EQ(target.touchEvents.size(), 4u);
    const std::vector<TouchPoint> first{{0, {10.f, 20.f}}};
    EXPECT_EQ(target.touchEvents[0].frame, 0);
    EXPECT_EQ(target.touchEvents[0].phase, TouchPhase::Began);
    EXPECT_EQ(target.touchEvents[0].points, first);
    EXPECT_EQ(target.touchEvents[1].frame, 1);
    EXPECT_EQ(target.touchEvents[1].phase, TouchPhase::Ended);
    EXPECT_EQ(target.touchEvents[1].points, first);
    // The second tap goes down in the same gap between frames as the first one lifts.
    EXPECT_EQ(target.touchEvents[2].frame, 1);
    EXPECT_EQ(target.touchEvents[2].points, (std::vector<TouchPoint>{{0, {300.f, 200.f}}}));
    EXPECT_EQ(target.touchEvents[3].frame, 2);
    EXPECT_EQ(target.touchEvents[3].phase, TouchPhase::Ended);
    EXPECT_EQ(target.frame, 2);
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameAndLiftsExactlyAtTheEnd) {
    // 0.05 s times 60 gives the 3 frames. There is one move after each of them, and the down and
    // the lift add no frame of their own.
    run("{\"drag\": [[0, 0], [90, 30]], \"seconds\": 0.05}");
    // 3 frames: down, move 1/3, move 2/3, move to the end and up.
    ASSERT_EQ(target.touchEvents.size(), 5u);
    EXPECT_EQ(target.touchEvents[0].phase, TouchPhase::Began);
    EXPECT_EQ(target.touchEvents[0].frame, 0);
    // A third, two thirds and the whole of the 90 points.
    const float expectedX[] = {30.f, 60.f, 90.f};
    for (int i = 0; i < 3; ++i) {
        const auto& move = target.touchEvents[1 + i];
        EXPECT_EQ(move.phase, TouchPhase::Moved);
        EXPECT_EQ(move.frame, i + 1);
        EXPECT_FLOAT_EQ(move.points[0].at.x, expectedX[i]);
    }
    // The last move and the lift both report the end point in frame 3, so the finger never lifts
    // from an earlier position on the path.
    EXPECT_EQ(target.touchEvents[3].points[0].at, (engine::Vec2{90.f, 30.f}));
    EXPECT_EQ(target.touchEvents[4].phase, TouchPhase::Ended);
    EXPECT_EQ(target.touchEvents[4].frame, 3);
    EXPECT_EQ(target.touchEvents[4].points[0].at, (engine::Vec2{90.f, 30.f}));
}

TEST_F(ScriptRunnerTest, ZeroSecondDragStillTakesOneFrame) {
    run("{\"drag\": [[0, 0], [50, 0]], \"seconds\": 0}");
    // Down, one move and up: with no duration there is still a frame between the down and the
    // move, so the target sees the finger travel.
    ASSERT_EQ(target.touchEvents.size(), 3u);
    EXPECT_EQ(target.touchEvents[1].frame, 1);
    EXPECT_EQ(target.touchEvents[1].phase, TouchPhase::Moved);
    EXPECT_EQ(target.touchEvents[2].phase, TouchPhase::Ended);
}

TEST_F(ScriptRunnerTest, PinchMovesTwoFingersApartByTheScale) {
    // 0.1 s is 6 frames. The fingers start one radius either side of (500, 400), two radii apart,
    // and end with that distance multiplied by 1.5.
    run("{\"pinch\": {\"at\": [500, 400], \"scale\": 1.5, \"seconds\": 0.1}}");
    ASSERT_GE(target.touchEvents.size(), 3u);
    const auto& down = target.touchEvents.front();
    ASSERT_EQ(down.points.size(), 2u) << "both fingers go down in one event";
    EXPECT_EQ(down.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(down.points[0].at.distance(down.points[1].at), 2 * ScriptRunner::PINCH_RADIUS);
    EXPECT_EQ(down.points[0].at.lerp(down.points[1].at, 0.5f), (engine::Vec2{500.f, 400.f}));
    const auto& up = target.touchEvents.back();
    ASSERT_EQ(up.points.size(), 2u);
    EXPECT_EQ(up.phase, TouchPhase::Ended);
    EXPECT_EQ(up.frame, 6);
    EXPECT_FLOAT_EQ(up.points[0].at.distance(up.points[1].at), 2 * ScriptRunner::PINCH_RADIUS * 1.5f);
    // Distinct ids are what lets a receiver tell the two fingers apart.
    EXPECT_NE(up.points[0].id, up.points[1].id);
}

TEST_F(ScriptRunnerTest, InstantCommandsTakeNoFrameAndRunInOrder) {
    EXPECT_EQ(run("{\"background\": true}\n{\"foreground\": true}\n{\"tilt\": [1, 0, 0]}\n{\"shot\": \"a.png\"}\n"
                  "{\"dump\": \"a.json\"}\n{\"answer\": {\"ok\": 1}}\n{\"touch\": \"down\", \"id\": 2, \"at\": [1, 1]}\n"
                  "{\"touch\": \"cancel\", \"id\": 2}\n{\"quit\": true}\n{\"key\": \"back\"}"),
              ScriptRunner::Step::Done);
    // No Frame was returned, so the whole script ran inside a single next() call. Quitting counts
    // as Done, not as a failure, although the back key after it was left unrun.
    EXPECT_EQ(target.frame, 0);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"0: background", "0: foreground", "0: tilt 1.000000 0.000000 0.000000",
                                                      "0: shot a.png", "0: dump a.json", "0: answer {\"ok\":1}", "0: quit"}))
        << "nothing runs after quit";
    ASSERT_EQ(target.touchEvents.size(), 2u);
    EXPECT_EQ(target.touchEvents[1].phase, TouchPhase::Cancelled);
    // The cancel command gives no position, so the event repeats the one from the same finger's
    // down.
    EXPECT_EQ(target.touchEvents[1].points[0].at, (engine::Vec2{1.f, 1.f}));
}

TEST_F(ScriptRunnerTest, TapOnAMissingNodeFailsWithItsLine) {
    // The text parses, so the missing node is noticed when the tap runs, after the wait. The
    // number 2 in the message is the line of the tap, and the back key behind it never reaches the
    // target.
    EXPECT_EQ(run("{\"wait\": 0.1}\n{\"tap\": {\"node\": \"nothing\"}}\n{\"key\": \"back\"}"), ScriptRunner::Step::Failed);
    EXPECT_EQ(runner->error(), "test.jsonl:2: no visible node whose name, texture file or label text is 'nothing'");
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(runner->next(), ScriptRunner::Step::Failed) << "a failed script stays failed";
}

TEST_F(ScriptRunnerTest, FailedShotStopsTheScript) {
    EXPECT_EQ(run("{\"shot\": \"fail.png\"}\n{\"key\": \"back\"}"), ScriptRunner::Step::Failed);
    EXPECT_EQ(runner->error(), "test.jsonl:1: cannot write the shot 'fail.png'");
    EXPECT_EQ(target.calls, (std::vector<std::string>{"0: shot fail.png"}));
}

TEST_F(ScriptRunnerTest, RefusedAnswerStopsTheScript) {
    EXPECT_EQ(run("{\"answer\": {\"bad\": 1}}\n{\"key\": \"back\"}"), ScriptRunner::Step::Failed);
    EXPECT_EQ(runner->error(), "test.jsonl:1: 'answer' is not one this host knows");
}

TEST_F(ScriptRunnerTest, InputIsTracedOncePerCommand) {
    run("{\"tap\": [1, 2]}\n{\"drag\": [[0, 0], [3, 4]], \"seconds\": 0.5}\n{\"key\": \"back\"}\n"
        "{\"tilt\": [0.1, 0.2, -0.9]}");
    // One event per command, however many touches it makes: the drag has dozens of moves but a
    // single entry, with its 0.5 s given as 30 frames.
    auto input = trace.events("input");
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(input[0]["kind"], "tap");
    EXPECT_EQ(input[0]["at"], nlohmann::json::parse("[1.0, 2.0]"));
    EXPECT_EQ(input[1]["kind"], "drag");
    EXPECT_EQ(input[1]["frames"], 30);
    EXPECT_EQ(input[2]["kind"], "key");
    // A float 0.1 widened to double is about 0.100000001 and would not equal the parsed 0.1, so
    // the trace must hold the short decimal values.
    EXPECT_EQ(input[3]["acceleration"], nlohmann::json::parse("[0.1, 0.2, -0.9]")) << "no float noise in the trace";
}

}  // namespace
