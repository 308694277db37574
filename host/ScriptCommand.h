#pragma once
// One line of a script, checked and typed by ScriptParser. Only the fields of its kind are used;
// coordinates are in points, origin bottom-left, like the scene graph.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Vec2.h"

namespace host {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct ScriptCommand {
    enum class Kind { Wait, Tap, TapNode, Drag, Touch, Pinch, Key, Tilt, Background, Foreground, Shot, Dump, Answer, Quit };

    Kind kind = Kind::Wait;
    int line = 0;           // 1-based line of the script
    double seconds = 0.0;   // Wait; Drag and Pinch: how long the fingers move
    engine::Vec2 at;        // Tap, Touch, Pinch centre; Drag start
    engine::Vec2 to;        // Drag end
    std::string name;       // TapNode: node name, texture file or label text; Shot, Dump: file; Key: "back"
    TouchPhase phase = TouchPhase::Began;  // Touch
    int touchId = 0;                       // Touch
    float scale = 1.f;                     // Pinch: final finger distance over the first
    float tilt[3] = {0.f, 0.f, 0.f};       // Tilt: acceleration in g
    nlohmann::json answer;                 // Answer: the object as written
};

const char* kindName(ScriptCommand::Kind kind);
const char* phaseName(TouchPhase phase);

}  // namespace host
