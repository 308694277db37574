#include "host/ShowcaseApp.h"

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
    app.enterBackground = [] { engine::Director::getInstance()->stopAnimation(); };
    app.enterForeground = [] { engine::Director::getInstance()->startAnimation(); };
    return app;
}

}  // namespace host
