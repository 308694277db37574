#pragma once
// ScriptTarget: what a script acts on. The host session implements it over the director, the input
// feed and the application's entry points; tests implement it to watch what a script does.
// Touch points are in points, origin bottom-left. Errors come back as false plus a message,
// which stops the script.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Vec2.h"
#include "host/ScriptCommand.h"

namespace host {

struct TouchPoint {
    int id = 0;
    engine::Vec2 at;
    bool operator==(const TouchPoint&) const = default;
};

class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    // All the fingers that change together in one event.
    virtual void touches(TouchPhase phase, const std::vector<TouchPoint>& points) = 0;
    virtual void backKey() = 0;
    virtual void tilt(float x, float y, float z) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // The world centre of the front-most visible node whose name, texture file or label text is `name`.
    virtual std::optional<engine::Vec2> findNode(const std::string& name) = 0;
    virtual bool shot(const std::string& file, std::string& error) = 0;
    virtual bool dump(const std::string& file, std::string& error) = 0;
    virtual bool answer(const nlohmann::json& answer, std::string& error) = 0;
    virtual void quit() = 0;
};

}  // namespace host
