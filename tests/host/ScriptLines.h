#pragma once
// The script lines end-to-end tests give the headless program, one command a line: waits, taps
// on named nodes and single touches. Tests bring them in with using-declarations, which also keep
// POSIX's wait() out of the way.
#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

// A point on the screen, in the window's points from the bottom-left.
struct Point {
    double x = 0, y = 0;
};

inline std::string line(const nlohmann::json& command) {
    return command.dump() + "\n";
}
inline std::string wait(double seconds) {
    return line({{"wait", seconds}});
}
inline std::string tapNode(const std::string& name) {
    return line({{"tap", {{"node", name}}}});
}
// A finger's "down", "move" or "up" at `at`; `finger` tells fingers apart.
inline std::string touch(const char* phase, Point at, int finger = 0) {
    return line({{"touch", phase}, {"id", finger}, {"at", {at.x, at.y}}});
}

// A finger put down at `from` and moved to `to` in `steps` moves a frame apart; it stays down.
inline std::string fingerTo(Point from, Point to, int steps = 20) {
    std::string lines = touch("down", from);
    for (int i = 1; i <= steps; ++i) {
        const double f = double(i) / steps;
        lines += wait(1.0 / 60.0) + touch("move", {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    return lines;
}

}  // namespace e2e
