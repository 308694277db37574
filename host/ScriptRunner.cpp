/*
 * Plays a list of commands one host frame at a time. Each call of next() first carries on with
 * what is under way, a countdown of waiting frames or a gesture, and only then starts further
 * commands until one of them needs frames. start() acts on the target and either leaves work for
 * later calls in waitFrames_ or gesture_, or is finished at once. The end of the list or a failure
 * is kept in state_, so later calls return the same result and do nothing more.
 */
#include "host/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Trace.h"

namespace host {
namespace {

using Kind = ScriptCommand::Kind;
using nlohmann::ordered_json;

// Script numbers pass through floats: 1/1000 of a point keeps trace lines short and readable.
double rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

ordered_json pointJson(engine::Vec2 p) { return ordered_json::array({rounded(p.x), rounded(p.y)}); }

// Puts the kind in first and then the fields in the order given, which ordered_json keeps, so the
// trace lines share one layout. The fields must not hold a key named "kind", or it would replace
// the first entry.
void recordInput(const char* kind, ordered_json fields) {
    ordered_json line;
    line["kind"] = kind;
    for (auto& [key, value] : fields.items()) line[key] = value;
    engine::Trace::recordEvent("input", line);
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptTarget& target, std::string source)
    : commands_(std::move(commands)), target_(target), source_(std::move(source)) {}

// Rounds to the nearest whole frame: 0.25 s gives 15, while 0.008 s is 0.48 of a frame and gives
// 0. Callers that need at least one frame raise the result themselves.
int ScriptRunner::framesFor(double seconds) { return static_cast<int>(std::llround(seconds / FRAME_SECONDS)); }

void ScriptRunner::failAt(int line, const std::string& message) {
    error_ = source_ + ":" + std::to_string(line) + ": " + message;
    state_ = Step::Failed;
}

// The fingers go down here, at frame 0; next() sends the moves and the lift on later calls. Both
// lists must have the same length and finger order, since gesturePoints() pairs them by index.
void ScriptRunner::beginGesture(std::vector<TouchPoint> from, std::vector<TouchPoint> to, int frames) {
    gesture_ = Gesture{std::move(from), std::move(to), std::max(1, frames), 0};
    inGesture_ = true;
    target_.touches(TouchPhase::Began, gesture_.from);
}

std::vector<TouchPoint> ScriptRunner::gesturePoints(float t) const {
    std::vector<TouchPoint> points = gesture_.from;
    for (size_t i = 0; i < points.size(); ++i) points[i].at = gesture_.from[i].at.lerp(gesture_.to[i].at, t);
    return points;
}

ScriptRunner::Step ScriptRunner::next() {
    if (state_ != Step::Frame) return state_;

    if (waitFrames_ > 0) {
        --waitFrames_;
        return Step::Frame;
    }
    if (inGesture_) {
        // A drag of 15 frames sends moves at 1/15 to 14/15 on the first 14 calls after the press.
        // The 15th sends the last move and the lift, then goes on to the next command within the
        // same call.
        ++gesture_.frame;
        if (gesture_.frame < gesture_.frames) {
            target_.touches(TouchPhase::Moved, gesturePoints(static_cast<float>(gesture_.frame) / gesture_.frames));
            return Step::Frame;
        }
        // The last step lands exactly on the end points, then the fingers lift there.
        bool moved = false;
        // A tap, or a pinch of scale 1, ends where it began and lifts without a last move.
        for (size_t i = 0; i < gesture_.from.size(); ++i) moved = moved || !(gesture_.from[i].at == gesture_.to[i].at);
        if (moved) target_.touches(TouchPhase::Moved, gesture_.to);
        target_.touches(TouchPhase::Ended, gesture_.to);
        inGesture_ = false;
    }

    while (index_ < commands_.size()) {
        const ScriptCommand& c = commands_[index_++];
        const bool needsFrames = start(c);
        // Checked before needsFrames: a failed command also returns false, and the loop would
        // otherwise run on to the next one.
        if (state_ != Step::Frame) return state_;
        if (!needsFrames) continue;
        // This frame is the first of the command's frames.
        if (waitFrames_ > 0) --waitFrames_;
        return Step::Frame;
    }
    state_ = Step::Done;
    return state_;
}

bool ScriptRunner::start(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Wait:
            // A wait that rounds to 0 frames lets the next command start in the same call.
            waitFrames_ = framesFor(c.seconds);
            return waitFrames_ > 0;
        case Kind::Tap:
            recordInput("tap", {{"at", pointJson(c.at)}});
            beginGesture({{0, c.at}}, {{0, c.at}}, 1);
            return true;
        case Kind::TapNode: {
            // The node is looked up once, so the finger lifts where it went down even if the node
            // moves in between.
            std::optional<engine::Vec2> at = target_.findNode(c.name);
            if (!at) {
                failAt(c.line, "no visible node whose name, texture file or label text is '" + c.name + "'");
                return false;
            }
            recordInput("tap", {{"node", c.name}, {"at", pointJson(*at)}});
            beginGesture({{0, *at}}, {{0, *at}}, 1);
            return true;
        }
        case Kind::Drag: {
            const int frames = std::max(1, framesFor(c.seconds));
            recordInput("drag", {{"from", pointJson(c.at)}, {"to", pointJson(c.to)}, {"frames", frames}});
            beginGesture({{0, c.at}}, {{0, c.to}}, frames);
            return true;
        }
        case Kind::Pinch: {
            const int frames = std::max(1, framesFor(c.seconds));
            const engine::Vec2 start{PINCH_RADIUS, 0.f};
            // With scale 0.5 around x = 400 the fingers start at 300 and 500 and end at 350 and
            // 450.
            const engine::Vec2 end = start * c.scale;
            recordInput("pinch", {{"at", pointJson(c.at)}, {"scale", rounded(c.scale)}, {"frames", frames}});
            beginGesture({{0, c.at - start}, {1, c.at + start}}, {{0, c.at - end}, {1, c.at + end}}, frames);
            return true;
        }
        case Kind::Touch:
            recordInput("touch", {{"phase", phaseName(c.phase)}, {"id", c.touchId}, {"at", pointJson(c.at)}});
            target_.touches(c.phase, {{c.touchId, c.at}});
            return false;
        case Kind::Key:
            recordInput("key", {{"key", c.name}});
            target_.backKey();
            return false;
        case Kind::Tilt:
            recordInput("tilt", {{"acceleration", ordered_json::array({rounded(c.tilt[0]), rounded(c.tilt[1]), rounded(c.tilt[2])})}});
            target_.tilt(c.tilt[0], c.tilt[1], c.tilt[2]);
            return false;
        case Kind::Background:
            target_.enterBackground();
            return false;
        case Kind::Foreground:
            target_.enterForeground();
            return false;
        case Kind::Shot:
        case Kind::Dump: {
            std::string message;
            const bool ok = c.kind == Kind::Shot ? target_.shot(c.name, message) : target_.dump(c.name, message);
            if (!ok) failAt(c.line, message);
            return false;
        }
        case Kind::Answer: {
            std::string message;
            if (!target_.answer(c.answer, message)) failAt(c.line, message);
            return false;
        }
        case Kind::Quit:
            target_.quit();
            index_ = commands_.size();
            state_ = Step::Done;
            return false;
    }
    return false;
}

}  // namespace host
