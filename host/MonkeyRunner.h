#pragma once
// MonkeyRunner: the soak run's random player (--monkey EVENTS --seed S). Each event is one thing a
// child might do: mostly a tap on something that takes touches, else a tap anywhere, a drag, a
// pinch, the back key, a tilt, a trip to the background, or a pause; a parental gate on screen is
// answered right half the time. Events become script commands played by a ScriptRunner, so they
// reach the game exactly as a script's would, and the same seed gives the same events.
//
// The host calls next() before each frame (like ScriptRunner::next) and frameDone() after it.
// The run fails at the first frame over MAX_FRAME_CPU_SECONDS of CPU, or when input stays off
// for more than MAX_INPUT_OFF_SECONDS of game time; crashes and sanitizer reports are caught by
// the host, which asks describeStop() for the seed and event index to print.
//
// Each event is recorded in the trace as "monkey" with its index and script line. A replay
// (replayTo) plays events 0..replayTo and also prints the last REPLAY_LISTED of them as script
// lines on stderr, ready to paste into a script.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "host/MonkeyView.h"
#include "host/ScriptCommand.h"
#include "host/ScriptRunner.h"
#include "host/ScriptTarget.h"

namespace host {

class MonkeyRunner {
public:
    static constexpr double MAX_FRAME_CPU_SECONDS = 0.7;
    static constexpr double MAX_INPUT_OFF_SECONDS = 5.0;
    static constexpr uint64_t REPLAY_LISTED = 20;

    using Look = std::function<MonkeyView()>;

    MonkeyRunner(uint64_t events, uint64_t seed, ScriptTarget& target, Look look,
                 std::optional<uint64_t> replayTo = std::nullopt);

    ScriptRunner::Step next();
    void frameDone(double cpuSeconds, bool inputEnabled);

    // The event under way (or the last one played).
    uint64_t eventIndex() const { return index_ == 0 ? 0 : index_ - 1; }
    uint64_t eventsPlayed() const { return index_; }
    uint64_t seed() const { return seed_; }
    // Why the run failed; empty unless next() returned Failed.
    const std::string& failure() const { return failure_; }

    // The commands of one event, chosen from what `view` shows.
    std::vector<ScriptCommand> chooseEvent(const MonkeyView& view);
    // A command as a script line: {"tap": [512, 384]}.
    static std::string scriptLine(const ScriptCommand& command);

private:
    engine::Vec2 pointIn(const engine::Rect& box);
    engine::Vec2 anywhere(const engine::Size& world);
    void fail(const std::string& why);

    uint64_t events_;
    uint64_t seed_;
    ScriptTarget& target_;
    Look look_;
    std::optional<uint64_t> replayTo_;
    engine::Random random_;
    std::optional<ScriptRunner> current_;
    uint64_t index_ = 0;
    int inputOffFrames_ = 0;
    std::string failure_;
};

}  // namespace host
