/*
 * Shows a background and one button, and leads back to the map page. The button and the pause
 * panel's back button make the same switch, while the back key only opens the panel.
 */
#include "game/bones/BonesPageLayer.h"

#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

BonesPageLayer* BonesPageLayer::create() {
    return engine::initAutoreleased(new BonesPageLayer());
}

bool BonesPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    // A null background is skipped and set-up goes on; layer 0 keeps the picture behind the button
    // on layer 1.
    if (engine::Sprite* background = StandInBackground::create("bg_ossa.jpg", screen)) addChild(background, 0);
    addChild(StandInButton::create("btn_back.png", {screen.width * 0.08f, screen.height * 0.9f},
                                   [this] { backButtonClick(); }),
             1);
    return true;
}

void BonesPageLayer::backButtonClick() {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}

void BonesPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    showPausePanel();
}

void BonesPageLayer::pauseBtnBackClick(engine::Ref*) {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}
