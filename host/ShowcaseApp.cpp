/*
 * Fills an AppEntry with callbacks that reach the engine through its shared director and
 * notification center, so they need no state of their own. Launching reports false, and runs
 * nothing, when the scene could not be created.
 */
#include "host/ShowcaseApp.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "host/ShowcaseScene.h"

namespace host {

AppEntry makeShowcaseApp(const HostContext&) {
    AppEntry app;
    app.launch = [] {
        ShowcaseScene* scene = ShowcaseScene::create();
        if (!scene) return false;
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    };
    // As the game's delegate does: stop or restart the loop, then tell every observer.
    app.enterBackground = [] {
        engine::Director::getInstance()->stopAnimation();
        engine::NotificationCenter::getInstance()->postNotification("NOTIFY_EnterBackground");
    };
    app.enterForeground = [] {
        engine::Director::getInstance()->startAnimation();
        engine::NotificationCenter::getInstance()->postNotification("NOTIFY_EnterForeground");
    };
    return app;
}

}  // namespace host
