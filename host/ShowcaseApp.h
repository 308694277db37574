#pragma once
// The application the host runs while no game is registered: the engine showcase scene, with the
// frame loop stopped in the background and restarted in the foreground, each followed by the
// notification the game posts then ("NOTIFY_EnterBackground", "NOTIFY_EnterForeground").
#include "host/AppEntry.h"

namespace host {

AppEntry makeShowcaseApp(const HostContext& context);

}  // namespace host
