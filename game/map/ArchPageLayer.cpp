/*
 * Shows the map background with two buttons: one returns to the game selector, the other picks a
 * dinosaur and opens the dig page. The back key leaves directly, with no pause panel in between.
 */
#include "game/map/ArchPageLayer.h"

#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

ArchPageLayer* ArchPageLayer::create() {
    return engine::initAutoreleased(new ArchPageLayer());
}

bool ArchPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    if (engine::Sprite* background = StandInBackground::create("bg_main_arch.jpg", screen)) addChild(background, 0);
    addChild(StandInButton::create("btn_back.png", {screen.width * 0.08f, screen.height * 0.9f},
                                   [this] { backButtonClick(); }),
             1);
    addChild(
        StandInButton::create("pedina.png", {screen.width * 0.5f, screen.height * 0.5f}, [this] { pawnSiteClick(); }),
        1);
    return true;
}

void ArchPageLayer::backButtonClick() {
    // The real map glides back before it leaves; the stand-in leaves at once.
    runScene(GameManager::SceneGameSelector, false, TransitionSlideFromTop);
}

void ArchPageLayer::pawnSiteClick() {
    // The key is stored before the switch, in the shared manager that outlives both pages, so it
    // is already set whenever the next page comes to read it. This button always picks key 1.
    GameManager::sharedInstance()->setKey(1);
    runScene(GameManager::SceneDig, true, TransitionCurtain);
}

void ArchPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    backButtonClick();
}
