#pragma once
// What the host tells the application when it starts it: the facts of this run that the game
// cannot find out from the engine. Filled from the command line; read-only for the application.
#include <string>

#include "engine/base/Size.h"

namespace host {

struct HostContext {
    engine::Size winSize{1024.f, 768.f};  // points
    std::string language = "en";
    std::string appVersion;
    bool headless = false;
};

}  // namespace host
