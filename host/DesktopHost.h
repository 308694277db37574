#pragma once
// DesktopHost: the game in a resizable SDL2 window (default 1024x768, high-DPI aware). The world
// keeps the size in points it had at the start (--size); the window shows it scaled the same along
// both axes to fit the drawable's pixels, centred, with plain bars beside or above it, so the
// picture is never distorted. Mouse positions go through the same fit: a press on a bar is no
// touch, a drag off the picture keeps its finger on the picture's edge.
//
// Input, as on the device (WindowInput): the mouse is one finger, Ctrl + drag two fingers for a
// pinch, Escape and Backspace the back key, the arrow keys tilt.
// Focus loss or minimising sends the application to the background, coming back brings it to the
// foreground; closing the window ends the run cleanly (the application saves, settings are flushed).
// Frames follow the display (vsync) with real time steps; with --script or --frames they step
// exactly 1/60 s, paced to real time, as in the headless host.
// Returns the program's exit code: 0 done, 1 a failure (reported with one line on stderr).
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/ScriptCommand.h"

namespace host {

class DesktopHost {
public:
    static int run(const HostOptions& options, std::vector<ScriptCommand> script, const std::string& scriptName);
};

}  // namespace host
