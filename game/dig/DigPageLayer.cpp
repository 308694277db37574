/*
 * Shows a background with a way back to the map page and a way on to the bones page. The back key
 * only opens the pause panel, whose back button makes the same switch as the page's own.
 */
#include "game/dig/DigPageLayer.h"

#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

DigPageLayer* DigPageLayer::create() {
    return engine::initAutoreleased(new DigPageLayer());
}

bool DigPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    if (engine::Sprite* background = StandInBackground::create("bg_scavo.png", screen)) addChild(background, 0);
    addChild(StandInButton::create("btn_back.png", {screen.width * 0.08f, screen.height * 0.9f},
                                   [this] { backButtonClick(); }),
             1);
    // Positions are fractions of the screen, so they follow its size: on a 1000 by 800 screen this
    // button sits at (920, 80).
    addChild(StandInButton::create("btn_forward.png", {screen.width * 0.92f, screen.height * 0.1f},
                                   [this] { forwardButtonClick(); }),
             1);
    return true;
}

void DigPageLayer::backButtonClick() {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}

void DigPageLayer::forwardButtonClick() {
    runScene(GameManager::SceneBones, true, TransitionCurtain);
}

void DigPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    showPausePanel();
}

void DigPageLayer::pauseBtnBackClick(engine::Ref*) {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}
