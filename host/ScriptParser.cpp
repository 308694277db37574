/*
 * Turns script text into a list of typed commands, one JSON object per line, and stops at the
 * first faulty line. The text is split into lines, and a single LineReader handles them in order,
 * because it remembers which raw touches are down and where they last were. The checking helpers
 * report a problem by throwing LineFault through fail(); parse() catches it, adds the line number
 * and empties the list, so a caller gets no half-read script. Whether a touch sequence makes sense
 * is thus settled before any command is carried out.
 */
#include "host/ScriptParser.h"

#include <array>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace host {
namespace {

using nlohmann::json;
using Kind = ScriptCommand::Kind;

// These limits are inclusive, as number() refuses only what lies beyond them. The first two are in
// seconds, the last bounds a coordinate in both directions.
constexpr double kLongestWait = 86400.0;
constexpr double kLongestMove = 3600.0;
constexpr double kFarthestPoint = 1e6;

// A new command needs an entry here and its own branch in LineReader::read(), whose last branch
// takes whatever is left as "quit". The order here is the order in the "unknown command" message.
constexpr const char* kCommands[] = {"wait", "tap", "drag", "touch", "pinch", "key", "tilt",
                                     "background", "foreground", "shot", "dump", "answer", "quit"};

// Thrown inside this file only, turned into a ScriptError for the line being read.
struct LineFault {
    std::string message;
};

// Being noreturn, it lets callers go on after a failed check as if the value were good, with no
// return of their own.
[[noreturn]] void fail(std::string message) { throw LineFault{std::move(message)}; }

std::string shown(const json& value) {
    std::string text = value.dump();
    // Keeps a message readable when a large value is quoted: 37 bytes and three dots make 40 at
    // most.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

double number(const json& value, const std::string& what, double lo, double hi) {
    // The type is tested before the conversion, so the string "5" and the value true are refused
    // rather than converted.
    if (!value.is_number()) fail(what + " must be a number, not " + shown(value));
    double n = value.get<double>();
    if (!std::isfinite(n) || n < lo || n > hi) {
        fail(what + " must be from " + json(lo).dump() + " to " + json(hi).dump() + ", not " + shown(value));
    }
    return n;
}

engine::Vec2 point(const json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2) fail(what + " must be a point [x, y], not " + shown(value));
    // Braces evaluate left to right, so when both coordinates are bad the message is about x.
    return {static_cast<float>(number(value[0], what + " x", -kFarthestPoint, kFarthestPoint)),
            static_cast<float>(number(value[1], what + " y", -kFarthestPoint, kFarthestPoint))};
}

void mustBeTrue(const json& value, const std::string& command) {
    // Compares type as well as value: 1 and "true" are both refused.
    if (value != json(true)) fail("'" + command + "' takes true, as in {\"" + command + "\": true}, not " + shown(value));
}

// A file name inside the shots folder: relative, no "..", no backslash.
std::string outputName(const json& value, const std::string& command, const std::string& extension) {
    const std::string example = "{\"" + command + "\": \"name" + extension + "\"}";
    if (!value.is_string()) fail("'" + command + "' takes a file name, as in " + example + ", not " + shown(value));
    std::string name = value.get<std::string>();
    // The length test refuses a bare ".png", which has no name before the extension, and ensures
    // that front() below has a character to read.
    if (name.size() <= extension.size() || !name.ends_with(extension)) {
        fail("'" + command + "' file name must end in " + extension + ", not " + shown(value));
    }
    if (name.front() == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        fail("'" + command + "' file name must be relative to the shots folder, not " + shown(value));
    }
    size_t start = 0;
    // Looks at one path part at a time, so "a/../b.png" is refused for its middle part while
    // "a..b.png" passes. On the last part end is the name's length, and start then moves past it,
    // which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) {
            fail("'" + command + "' file name must stay inside the shots folder, not " + shown(value));
        }
        start = end + 1;
    }
    return name;
}

void onlyKeys(const json& object, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (!allowed.count(key)) {
            std::string list;
            // The set is sorted, so the allowed keys are listed alphabetically, whatever order the
            // caller wrote them in.
            for (const std::string& k : allowed) list += (list.empty() ? "'" : ", '") + k + "'";
            fail("unknown key '" + key + "' in " + where + " (it takes " + list + ")");
        }
    }
}

// Reads one line's object at a time but keeps touch state between calls, so one reader must see a
// script's lines in order, and a new script needs a new reader.
class LineReader {
public:
    ScriptCommand read(const json& object, int line) {
        if (!object.is_object()) fail("a line must be a JSON object such as {\"wait\": 1}, not " + shown(object));
        std::string command;
        // The whole object is searched, since the command need not be its first key. {"tap": [1,
        // 2], "wait": 1} fails at the second match instead of quietly dropping one of them.
        for (const auto& [key, value] : object.items()) {
            for (const char* known : kCommands) {
                if (key == known) {
                    if (!command.empty()) fail("one command per line, not both '" + command + "' and '" + key + "'");
                    command = key;
                }
            }
        }
        if (command.empty()) {
            // Must come before the message below, which reads the first key and so needs one to
            // exist.
            if (object.empty()) fail("empty object: a line needs a command such as {\"wait\": 1}");
            std::string list;
            for (const char* known : kCommands) list += (list.empty() ? "" : ", ") + std::string(known);
            fail("unknown command '" + object.begin().key() + "' (commands: " + list + ")");
        }

        ScriptCommand c;
        c.line = line;
        const json& value = object.at(command);
        if (command == "wait") {
            onlyKeys(object, {"wait"}, "a wait");
            c.kind = Kind::Wait;
            c.seconds = number(value, "'wait' seconds", 0.0, kLongestWait);
        } else if (command == "tap") {
            onlyKeys(object, {"tap"}, "a tap");
            // Tap, drag and pinch make this check, as they cannot be mixed with a finger the
            // script is holding down itself.
            noRawFingersDown("tap");
            if (value.is_object()) {
                onlyKeys(value, {"node"}, "a tap by node");
                // The order matters: value is const, so reading a key that is absent is not
                // allowed, and get<std::string>() throws on another type. An empty name is refused
                // because it would match nodes that have no name.
                if (!value.contains("node") || !value["node"].is_string() || value["node"].get<std::string>().empty()) {
                    fail("'tap' by node wants {\"node\": \"NAME\"} with a name, texture file or label text");
                }
                c.kind = Kind::TapNode;
                c.name = value["node"].get<std::string>();
            } else {
                if (!value.is_array()) fail("'tap' takes [x, y] or {\"node\": \"NAME\"}, not " + shown(value));
                c.kind = Kind::Tap;
                c.at = point(value, "'tap'");
            }
        } else if (command == "drag") {
            onlyKeys(object, {"drag", "seconds"}, "a drag");
            noRawFingersDown("drag");
            if (!value.is_array() || value.size() != 2) {
                fail("'drag' takes [[x0, y0], [x1, y1]], not " + shown(value));
            }
            c.kind = Kind::Drag;
            c.at = point(value[0], "'drag' start");
            c.to = point(value[1], "'drag' end");
            // "seconds" stands beside "drag" in the outer object, whereas a pinch has it inside
            // its own value.
            c.seconds = object.contains("seconds") ? number(object["seconds"], "'drag' seconds", 0.0, kLongestMove)
                                                   : ScriptParser::DEFAULT_DRAG_SECONDS;
        } else if (command == "touch") {
            onlyKeys(object, {"touch", "id", "at"}, "a touch");
            readTouch(object, c);
        } else if (command == "pinch") {
            onlyKeys(object, {"pinch"}, "a pinch");
            noRawFingersDown("pinch");
            if (!value.is_object()) fail("'pinch' takes {\"at\": [x, y], \"scale\": s, \"seconds\": s}, not " + shown(value));
            onlyKeys(value, {"at", "scale", "seconds"}, "a pinch");
            if (!value.contains("at")) fail("'pinch' needs \"at\": [x, y], the point between the fingers");
            if (!value.contains("scale")) fail("'pinch' needs \"scale\": how far apart the fingers end, over the start");
            c.kind = Kind::Pinch;
            c.at = point(value["at"], "'pinch' at");
            // The lower bound keeps the scale above zero, so the fingers never end at the same
            // spot or change sides.
            c.scale = static_cast<float>(number(value["scale"], "'pinch' scale", 0.01, 100.0));
            c.seconds = value.contains("seconds") ? number(value["seconds"], "'pinch' seconds", 0.0, kLongestMove)
                                                  : ScriptParser::DEFAULT_PINCH_SECONDS;
        } else if (command == "key") {
            onlyKeys(object, {"key"}, "a key");
            if (value != json("back")) fail("'key' knows only \"back\", not " + shown(value));
            c.kind = Kind::Key;
            c.name = "back";
        } else if (command == "tilt") {
            onlyKeys(object, {"tilt"}, "a tilt");
            if (!value.is_array() || value.size() != 3) fail("'tilt' takes [x, y, z] in g, not " + shown(value));
            c.kind = Kind::Tilt;
            for (int i = 0; i < 3; ++i) c.tilt[i] = static_cast<float>(number(value[i], "'tilt' value", -100.0, 100.0));
        } else if (command == "background" || command == "foreground") {
            // The allowed key is the command itself, which lets one branch serve both words.
            onlyKeys(object, {command}, "a " + command);
            mustBeTrue(value, command);
            c.kind = command == "background" ? Kind::Background : Kind::Foreground;
        } else if (command == "shot") {
            onlyKeys(object, {"shot"}, "a shot");
            c.kind = Kind::Shot;
            c.name = outputName(value, "shot", ".png");
        } else if (command == "dump") {
            onlyKeys(object, {"dump"}, "a dump");
            c.kind = Kind::Dump;
            c.name = outputName(value, "dump", ".json");
        } else if (command == "answer") {
            onlyKeys(object, {"answer"}, "an answer");
            if (!value.is_object()) fail("'answer' takes a JSON object, not " + shown(value));
            c.kind = Kind::Answer;
            // Stored unchecked beyond being an object; its keys are left to whoever carries out
            // the answer.
            c.answer = value;
        } else {
            onlyKeys(object, {"quit"}, "a quit");
            mustBeTrue(value, "quit");
            c.kind = Kind::Quit;
        }
        return c;
    }

private:
    void noRawFingersDown(const std::string& command) const {
        // Goes up from 0, so with touches 2 and 5 down the message names 2. The bound is inclusive
        // because MAX_TOUCH_ID is itself a valid id.
        for (int id = 0; id <= ScriptParser::MAX_TOUCH_ID; ++id) {
            if (down_[static_cast<size_t>(id)]) {
                fail("'" + command + "' while touch " + std::to_string(id) + " is down: lift it first with {\"touch\": \"up\", \"id\": " +
                     std::to_string(id) + "}");
            }
        }
    }

    void readTouch(const json& object, ScriptCommand& c) {
        // The key is certain to be there, since read() picked this branch by finding it.
        const json& phase = object["touch"];
        c.kind = Kind::Touch;
        if (phase == "down") {
            c.phase = TouchPhase::Began;
        } else if (phase == "move") {
            c.phase = TouchPhase::Moved;
        } else if (phase == "up") {
            c.phase = TouchPhase::Ended;
        } else if (phase == "cancel") {
            c.phase = TouchPhase::Cancelled;
        } else {
            fail("'touch' takes \"down\", \"move\", \"up\" or \"cancel\", not " + shown(phase));
        }
        if (object.contains("id")) {
            const json& id = object["id"];
            // A number written as 1.0 is not an integer here and is refused. The range must be
            // checked before the id is used as an index into down_ and last_.
            if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > ScriptParser::MAX_TOUCH_ID) {
                fail("'touch' id must be a whole number from 0 to " + std::to_string(ScriptParser::MAX_TOUCH_ID) +
                     ", not " + shown(id));
            }
            c.touchId = id.get<int>();
        }
        const size_t slot = static_cast<size_t>(c.touchId);
        const bool needsPoint = c.phase == TouchPhase::Began || c.phase == TouchPhase::Moved;
        if (object.contains("at")) {
            c.at = point(object["at"], "'touch' at");
        } else if (needsPoint) {
            fail("'touch' \"" + phase.get<std::string>() + "\" needs \"at\": [x, y]");
        } else {
            // An up or cancel without a point happens where the finger last was: down at [10, 20],
            // move to [30, 40], then a plain up gives [30, 40]. If the finger is not down, the
            // stale position does no harm, as the check below fails.
            c.at = last_[slot];
        }
        if (c.phase == TouchPhase::Began) {
            if (down_[slot]) fail("touch " + std::to_string(c.touchId) + " is already down");
            down_[slot] = true;
        } else {
            if (!down_[slot]) {
                fail("touch " + std::to_string(c.touchId) + " is not down: start it with {\"touch\": \"down\", \"id\": " +
                     std::to_string(c.touchId) + ", \"at\": [x, y]}");
            }
            // Up and cancel both free the id, so a later "down" may use it again; a move leaves it
            // held.
            if (c.phase != TouchPhase::Moved) down_[slot] = false;
        }
        // Recorded for each phase that passed the checks, so the next up or cancel can fall back
        // on it.
        last_[slot] = c.at;
    }

    // One slot per id from 0 to MAX_TOUCH_ID, hence the + 1 in both sizes.
    std::bitset<ScriptParser::MAX_TOUCH_ID + 1> down_;
    std::array<engine::Vec2, ScriptParser::MAX_TOUCH_ID + 1> last_{};
};

}  // namespace

std::string ScriptError::describe(std::string_view source) const {
    std::string text(source);
    if (line > 0) text += ":" + std::to_string(line);
    return text + ": " + message;
}

bool ScriptParser::parse(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error) {
    commands.clear();
    LineReader reader;
    int line = 0;
    size_t start = 0;
    // A final line without a newline is still read, and a newline at the very end does not add an
    // empty line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number agrees with what an
        // editor shows.
        ++line;
        // Lets files with CRLF line ends work: without this a blank line would hold a '\r', pass
        // the blank test and fail as JSON.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        const size_t first = content.find_first_not_of(" \t");
        // '#' marks a comment only as the first character after blanks; later in a line it is part
        // of the JSON.
        if (first == std::string_view::npos || content[first] == '#') continue;
        try {
            json object;
            try {
                object = json::parse(content);
            } catch (const json::parse_error& e) {
                // Thrown from the inner handler, so the outer catch receives it like any other
                // fault. The position counts bytes from the start of the line, including leading
                // blanks, which are not cut off.
                fail("not valid JSON at column " + std::to_string(e.byte) + " (a line holds one object such as {\"wait\": 1})");
            }
            commands.push_back(reader.read(object, line));
        } catch (const LineFault& fault) {
            error = {line, fault.message};
            commands.clear();
            return false;
        }
    }
    return true;
}

bool ScriptParser::parseFile(const std::string& path, std::vector<ScriptCommand>& commands, ScriptError& error) {
    std::error_code ignored;
    // The error_code forms keep a file system error from throwing; it ends up as one of the two
    // messages below. A folder gives "not a file".
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = {0, std::filesystem::exists(path, ignored) ? "not a file" : "no such file"};
        return false;
    }
    // Binary mode hands over the bytes unchanged on each platform, leaving line ends to parse().
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {0, "cannot open the script"};
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked after the read, since a device error would otherwise pass for a shorter script;
    // reaching the end of the file does not set bad().
    if (in.bad()) {
        error = {0, "cannot read the script"};
        return false;
    }
    return parse(text, commands, error);
}

}  // namespace host
