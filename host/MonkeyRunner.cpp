/*
 * Draws random input events from a seed and plays them as script commands, one event at a time.
 * For a new event, next() takes a fresh view from look_, lets chooseEvent() turn it and some draws
 * into commands, records their script lines, and hands them to a ScriptRunner kept in current_.
 * The host then runs the frame and reports it to frameDone(), which may store a failure for the
 * following next() to return. The choices come from random_ in a fixed order, so adding, removing
 * or moving a draw changes what an old seed plays.
 */
#include "host/MonkeyRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/base/Trace.h"

namespace host {
namespace {

using Kind = ScriptCommand::Kind;

// Script numbers to 1/10 of a point: short lines that replay the same gesture.
double tenth(double value) {
    // Halves go away from zero: 12.34 gives 12.3, and -0.25 gives -0.3.
    return std::round(value * 10.0) / 10.0;
}
// Rounds in double, since a float 12.3 widened as it is would be written as 12.300000190734863.
nlohmann::json point(engine::Vec2 p) {
    return nlohmann::json::array({tenth(p.x), tenth(p.y)});
}

ScriptCommand command(Kind kind) {
    ScriptCommand c;
    c.kind = kind;
    return c;
}

ScriptCommand tap(engine::Vec2 at) {
    ScriptCommand c = command(Kind::Tap);
    c.at = at;
    return c;
}

ScriptCommand wait(double seconds) {
    ScriptCommand c = command(Kind::Wait);
    c.seconds = tenth(seconds);
    return c;
}

// Events are rounded like their script lines, so a pasted replay does exactly the same.
engine::Vec2 roundedPoint(engine::Vec2 p) {
    return {static_cast<float>(tenth(p.x)), static_cast<float>(tenth(p.y))};
}

}  // namespace

// Event indexes count from 0, so replaying up to event 412 takes 413 events; a smaller `events`
// still ends the run earlier.
MonkeyRunner::MonkeyRunner(uint64_t events, uint64_t seed, ScriptTarget& target, Look look,
                           std::optional<uint64_t> replayTo)
    : events_(replayTo ? std::min(events, *replayTo + 1) : events),
      seed_(seed),
      target_(target),
      look_(std::move(look)),
      replayTo_(replayTo),
      // Apart from the game's own source, so the game's draws are the same with or without the monkey.
      random_(seed ^ 0x6D6F6E6B6579ull) {}

// Draws x, then y, each 20 % to 80 % of the way across: a box from 100 with width 50 gives an x
// from 110 to 140.
engine::Vec2 MonkeyRunner::pointIn(const engine::Rect& box) {
    // The inner part of the box: edges of pictures are often transparent.
    const float x = box.getMinX() + box.size.width * random_.range(0.2f, 0.8f);
    const float y = box.getMinY() + box.size.height * random_.range(0.2f, 0.8f);
    return roundedPoint({x, y});
}

engine::Vec2 MonkeyRunner::anywhere(const engine::Size& world) {
    // A braced list is evaluated from left to right, so x is drawn before y. The arguments of an
    // ordinary call would have no such fixed order, and a seed could then replay differently.
    return roundedPoint({random_.range(0.f, world.width), random_.range(0.f, world.height)});
}

std::vector<ScriptCommand> MonkeyRunner::chooseEvent(const MonkeyView& view) {
    std::vector<ScriptCommand> event;
    // One roll picks the kind by the bands below, tested in order. When nothing takes touches,
    // rolls under 0.50 fall through to the tap anywhere.
    const float roll = random_.nextFloat();
    // With a gate up, rolls from 0.85 go on to the tests below and end as a tilt, a trip to the
    // background or a pause.
    if (!view.gateButtons.empty() && roll < 0.85f) {
        // Half the time the right number, else another one.
        size_t pick = static_cast<size_t>(random_.rangeInt(0, static_cast<int>(view.gateButtons.size()) - 1));
        const bool right = random_.nextFloat() < 0.5f;
        // gateAnswer is an index into gateButtons, not the number on the button. A single button
        // is taken here whatever the draw says, as there is no other to move to.
        if (view.gateAnswer && (right || view.gateButtons.size() == 1)) {
            pick = *view.gateAnswer;
        } else if (view.gateAnswer && pick == *view.gateAnswer) {
            // Moves on to the next button and wraps: with 9 buttons and the answer at index 8, the
            // pick becomes 0.
            pick = (pick + 1) % view.gateButtons.size();
        }
        event.push_back(tap(pointIn(view.gateButtons[pick])));
    } else if (roll < 0.50f && !view.touchables.empty()) {
        // Front-most boxes a little more often: what a child sees on top.
        const int last = static_cast<int>(view.touchables.size()) - 1;
        // The larger of two draws leans to the end of the list, where the front boxes are: with 3
        // boxes the chances are 1, 3 and 5 in 9. The order of the two draws does not matter to the
        // result.
        const int pick = std::max(random_.rangeInt(0, last), random_.rangeInt(0, last));
        event.push_back(tap(pointIn(view.touchables[static_cast<size_t>(pick)])));
    } else if (roll < 0.60f) {
        event.push_back(tap(anywhere(view.world)));
    } else if (roll < 0.72f) {
        ScriptCommand drag = command(Kind::Drag);
        // A drag starts on something touchable when there is anything, with even chances here, and
        // ends anywhere.
        drag.at = view.touchables.empty() ? anywhere(view.world)
                                          : pointIn(view.touchables[static_cast<size_t>(
                                                random_.rangeInt(0, static_cast<int>(view.touchables.size()) - 1))]);
        drag.to = anywhere(view.world);
        drag.seconds = tenth(random_.range(0.1f, 0.8f));
        event.push_back(drag);
    } else if (roll < 0.77f) {
        ScriptCommand pinch = command(Kind::Pinch);
        pinch.at = anywhere(view.world);
        // The rounded scale is what gets played, so it equals the one in the script line.
        pinch.scale = static_cast<float>(tenth(random_.range(0.5f, 2.f)));
        pinch.seconds = tenth(random_.range(0.2f, 0.6f));
        event.push_back(pinch);
    } else if (roll < 0.84f) {
        ScriptCommand key = command(Kind::Key);
        key.name = "back";
        event.push_back(key);
    } else if (roll < 0.89f) {
        ScriptCommand tilt = command(Kind::Tilt);
        for (float& axis : tilt.tilt) axis = static_cast<float>(tenth(random_.range(-1.f, 1.f)));
        event.push_back(tilt);
    } else if (roll < 0.92f) {
        // Both halves of the trip belong to one event, so the next event is chosen with the game
        // in the foreground again.
        event.push_back(command(Kind::Background));
        event.push_back(wait(random_.range(0.2f, 1.f)));
        event.push_back(command(Kind::Foreground));
    } else {
        event.push_back(wait(random_.range(0.3f, 2.f)));
    }
    // Time for the game to answer before the next event.
    const int frames = random_.rangeInt(0, 30);
    // The rounding in wait() makes this pause coarse: 1 frame becomes 0.0 s, 10 frames 0.2 s and
    // 30 frames 0.5 s.
    if (frames > 0) event.push_back(wait(frames / 60.0));
    return event;
}

// A kind that chooseEvent() starts to use needs its own case here, as the default writes it as a
// wait.
std::string MonkeyRunner::scriptLine(const ScriptCommand& c) {
    nlohmann::json line;
    switch (c.kind) {
        case Kind::Tap:
            line["tap"] = point(c.at);
            break;
        case Kind::Drag:
            line["drag"] = nlohmann::json::array({point(c.at), point(c.to)});
            line["seconds"] = c.seconds;
            break;
        case Kind::Pinch:
            line["pinch"] = {{"at", point(c.at)}, {"scale", tenth(c.scale)}, {"seconds", c.seconds}};
            break;
        case Kind::Key:
            line["key"] = c.name;
            break;
        case Kind::Tilt:
            line["tilt"] = {tenth(c.tilt[0]), tenth(c.tilt[1]), tenth(c.tilt[2])};
            break;
        case Kind::Background:
            line["background"] = true;
            break;
        case Kind::Foreground:
            line["foreground"] = true;
            break;
        default:
            line["wait"] = c.seconds;
            break;
    }
    return line.dump();
}

void MonkeyRunner::fail(const std::string& why) {
    // The first reason is kept, so a later one cannot hide what stopped the run.
    if (failure_.empty()) failure_ = why;
}

// Loops until a runner asks for a frame: when one event is finished, the next is chosen and
// started within the same call. A stored failure is final, and later calls return Failed again.
ScriptRunner::Step MonkeyRunner::next() {
    if (!failure_.empty()) return ScriptRunner::Step::Failed;
    while (true) {
        if (current_) {
            const ScriptRunner::Step step = current_->next();
            if (step == ScriptRunner::Step::Frame) return step;
            if (step == ScriptRunner::Step::Failed) {
                fail(current_->error());
                return ScriptRunner::Step::Failed;
            }
            current_.reset();
        }
        // Reached with no event under way, so Done comes after the last event has been played to
        // its end.
        if (index_ >= events_) return ScriptRunner::Step::Done;
        std::vector<ScriptCommand> event = chooseEvent(look_());
        std::string lines;
        for (const ScriptCommand& c : event) lines += (lines.empty() ? "" : "\n") + scriptLine(c);
        engine::Trace::recordEvent("monkey", {{"index", index_}, {"script", lines}});
        // With replayTo 412 this lists events 393 to 412. The sum avoids subtracting from an
        // unsigned index, which would wrap for a replayTo under 20.
        if (replayTo_ && index_ + REPLAY_LISTED > *replayTo_) {
            std::fprintf(stderr, "# monkey event %llu\n%s\n", static_cast<unsigned long long>(index_), lines.c_str());
        }
        // Counted before it plays, so that eventIndex(), one less than index_, names the event
        // under way.
        ++index_;
        current_.emplace(std::move(event), target_, "monkey event " + std::to_string(index_ - 1));
    }
}

void MonkeyRunner::frameDone(double cpuSeconds, bool inputEnabled) {
    if (cpuSeconds > MAX_FRAME_CPU_SECONDS) {
        fail("a frame took " + std::to_string(static_cast<int>(std::lround(cpuSeconds * 1000.0))) + " ms of CPU");
    }
    // Counts frames in a row: a single frame with input on starts the count again.
    inputOffFrames_ = inputEnabled ? 0 : inputOffFrames_ + 1;
    // Game time is frames times the fixed step, so a slow machine does not reach the limit sooner.
    if (inputOffFrames_ * ScriptRunner::FRAME_SECONDS > MAX_INPUT_OFF_SECONDS) {
        fail("input has been off for more than " + std::to_string(static_cast<int>(MAX_INPUT_OFF_SECONDS)) +
             " s of game time");
    }
}

}  // namespace host
