/*
 * Wraps the game's delegate in the callbacks the session calls, or offers stubs when the build
 * leaves the game out.
 */
#include "host/GameApp.h"

#include <memory>

#if OSSAVALE_HAS_GAME
#include "game/AppDelegate.h"
#endif

namespace host {

#if OSSAVALE_HAS_GAME

bool GameApp::isAvailable() { return true; }

AppEntry GameApp::make(const HostContext&) {
    // Each callback holds its own shared pointer, so the delegate goes with the last of them.
    auto delegate = std::make_shared<AppDelegate>();
    AppEntry app;
    app.launch = [delegate] { return delegate->applicationDidFinishLaunching(); };
    app.enterBackground = [delegate] { delegate->applicationDidEnterBackground(); };
    app.enterForeground = [delegate] { delegate->applicationWillEnterForeground(); };
    return app;
}

#else

bool GameApp::isAvailable() { return false; }
AppEntry GameApp::make(const HostContext&) { return {}; }

#endif

}  // namespace host
