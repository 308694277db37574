#pragma once
// ScriptRunner: plays parsed script commands against a ScriptTarget in whole frames of 1/60 s.
// The host calls next() before each frame; it does everything due then and says whether a frame
// must pass (Frame), the script is over (Done), or it failed (Failed, with error()).
//
// Timing, in frames (a frame passes between the lines of each sequence):
//   wait s   round(s * 60) frames
//   tap      finger 0 down at the point; 1 frame; up
//   drag     finger 0 down at the start; n = max(1, round(s * 60)) frames, each followed by a move
//            a further 1/n of the way; up at the end together with the last move
//   pinch    fingers 0 and 1 down together, PINCH_RADIUS points left and right of the centre; n
//            frames moving both to PINCH_RADIUS * scale; both up
//   others   no frame: touch, key (pressed and released), tilt, background, foreground, shot,
//            dump, answer; quit asks the target to quit and ends the script
// Each command is recorded in the trace when it starts: "input" (with kind) for input, the
// target records what it does for the others.
#include <string>
#include <vector>

#include "host/ScriptCommand.h"
#include "host/ScriptTarget.h"

namespace host {

class ScriptRunner {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr float PINCH_RADIUS = 100.f;

    enum class Step { Frame, Done, Failed };

    // `source` names the script in error messages.
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptTarget& target, std::string source);

    Step next();
    bool isDone() const { return state_ == Step::Done; }
    // Commands not yet started.
    size_t commandsLeft() const { return commands_.size() - index_; }
    // "tour.jsonl:12: no visible node ..."; empty unless next() returned Failed.
    const std::string& error() const { return error_; }

    static int framesFor(double seconds);

private:
    struct Gesture {
        std::vector<TouchPoint> from, to;
        int frames = 1;
        int frame = 0;
    };
    // Starts command `c`; true when it needs frames to pass before the next command.
    bool start(const ScriptCommand& c);
    void beginGesture(std::vector<TouchPoint> from, std::vector<TouchPoint> to, int frames);
    std::vector<TouchPoint> gesturePoints(float t) const;
    void failAt(int line, const std::string& message);

    std::vector<ScriptCommand> commands_;
    ScriptTarget& target_;
    std::string source_;
    size_t index_ = 0;
    int waitFrames_ = 0;
    bool inGesture_ = false;
    Gesture gesture_;
    Step state_ = Step::Frame;
    std::string error_;
};

}  // namespace host
