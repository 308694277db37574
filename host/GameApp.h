#pragma once
// GameApp: the game's application delegate (game/AppDelegate) as the host's AppEntry, when the
// game is built into the program. The delegate lives as long as the entry; dropping the entry at
// the end of the run shuts the game's audio down.
#include "host/AppEntry.h"

namespace host {

class GameApp {
public:
    // Whether the game is built into this program.
    static bool isAvailable();
    // The game's entry points; empty callbacks when it is not available.
    static AppEntry make(const HostContext& context);
};

}  // namespace host
