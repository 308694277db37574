#pragma once
// ScriptParser: reads a script, JSON lines run in order, into typed commands:
//   {"wait": seconds}                       {"key": "back"}
//   {"tap": [x, y]}                         {"tilt": [x, y, z]}
//   {"tap": {"node": "NAME"}}               {"background": true}   {"foreground": true}
//   {"drag": [[x0, y0], [x1, y1]], "seconds": s}            (seconds optional, default 0.25)
//   {"touch": "down"|"move"|"up"|"cancel", "id": n, "at": [x, y]}   (id 0-9, default 0;
//                                                             "at" optional for up and cancel)
//   {"pinch": {"at": [x, y], "scale": s, "seconds": s}}     (seconds optional, default 0.5)
//   {"shot": "name.png"}   {"dump": "name.json"}   {"answer": {...}}   {"quit": true}
// What an answer may hold is for the host to say (HostBridge). Blank lines and lines starting with '#' are skipped. File names are relative, inside the shots
// folder. Raw touches are checked for order: a finger goes down before it moves or lifts, and
// taps, drags and pinches wait until every raw finger is up (they use fingers 0 and 1).
//
// Errors: parse() stops at the first bad line and returns false with its 1-based line number and
// a message saying what was expected there; nothing is logged (the caller prints ScriptError).
#include <string>
#include <string_view>
#include <vector>

#include "host/ScriptCommand.h"

namespace host {

struct ScriptError {
    int line = 0;  // 0: the file itself (missing, unreadable)
    std::string message;
    // "tour.jsonl:3: message", or "tour.jsonl: message" for line 0.
    std::string describe(std::string_view source) const;
};

class ScriptParser {
public:
    static constexpr double DEFAULT_DRAG_SECONDS = 0.25;
    static constexpr double DEFAULT_PINCH_SECONDS = 0.5;
    static constexpr int MAX_TOUCH_ID = 9;

    static bool parse(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error);
    static bool parseFile(const std::string& path, std::vector<ScriptCommand>& commands, ScriptError& error);
};

}  // namespace host
