/*
 * Shows a background and one button that returns to the puzzle menu, not to the puzzle page that
 * leads here. The back key opens the pause panel, whose back button makes the same switch.
 */
#include "game/paint/PaintPageLayer.h"

#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

PaintPageLayer* PaintPageLayer::create() {
    return engine::initAutoreleased(new PaintPageLayer());
}

bool PaintPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    // The page still comes up without its picture, since only the base class's init can make this
    // set-up fail.
    if (engine::Sprite* background = StandInBackground::create("bg_paint.jpg", screen)) addChild(background, 0);
    addChild(StandInButton::create("btn_back.png", {screen.width * 0.08f, screen.height * 0.9f},
                                   [this] { backButtonClick(); }),
             1);
    return true;
}

void PaintPageLayer::backButtonClick() {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}

void PaintPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    showPausePanel();
}

void PaintPageLayer::pauseBtnBackClick(engine::Ref*) {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}
