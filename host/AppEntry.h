#pragma once
// AppEntry: the application's entry points, as the host calls them. The host makes one for the
// game when it is built in (GameApp) or for the engine showcase (ShowcaseApp); a program or a test
// may register its own instead (registerApp(), from main or a static initialiser), which wins.
//
//   launch           once, after the window, the director and the file utilities are ready; runs
//                    the first scene (Director::runWithScene). False: the program stops with code 1.
//   enterBackground  the window lost focus or was minimised, or a script said {"background": true}
//   enterForeground  the way back
//   answer           a script's {"answer": {...}}, after the host's bridge took it (HostBridge),
//                    on the main thread between frames
//   terminate        the program is about to end (window closed, script done): save what must be
//
// Every callback may be empty; the host then does nothing for that event. The host records each
// call in the trace. Main thread only.
#include <functional>

#include <nlohmann/json.hpp>

#include "host/HostContext.h"

namespace host {

struct AppEntry {
    std::function<bool()> launch;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void(const nlohmann::json& answer)> answer;
    std::function<void()> terminate;
};

// Makes the application for a run.
using AppFactory = std::function<AppEntry(const HostContext& context)>;

// Registers the application; a second registration replaces the first. Returns true, so that a
// game can register from a static initialiser: `static bool registered = host::registerApp(...);`.
bool registerApp(AppFactory factory);
// The registered factory, or an empty one.
const AppFactory& registeredApp();

}  // namespace host
