/*
 * Shows a background with a way back to the puzzle menu and a way on to the paint page. The back
 * key opens the pause panel first, and leaving from there goes to the menu as well.
 */
#include "game/puzzle/puzzlePageLayer.h"

#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

puzzlePageLayer* puzzlePageLayer::create() {
    return engine::initAutoreleased(new puzzlePageLayer());
}

bool puzzlePageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    if (engine::Sprite* background = StandInBackground::create("bg_puzzle1.png", screen)) addChild(background, 0);
    addChild(StandInButton::create("btn_back.png", {screen.width * 0.08f, screen.height * 0.9f},
                                   [this] { backButtonClick(); }),
             1);
    // Both buttons share the height 0.9 and stand equally far from the sides, at 0.08 and 0.92 of
    // the width.
    addChild(StandInButton::create("btn_paint.png", {screen.width * 0.92f, screen.height * 0.9f},
                                   [this] { paintButtonClick(); }),
             1);
    return true;
}

void puzzlePageLayer::backButtonClick() {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}

void puzzlePageLayer::paintButtonClick() {
    runScene(GameManager::ScenePaint, true, TransitionCurtain);
}

void puzzlePageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    showPausePanel();
}

void puzzlePageLayer::pauseBtnBackClick(engine::Ref*) {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}
