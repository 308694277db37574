/*
 * Shows the puzzle menu background with two buttons: one returns to the game selector, the other
 * picks a dinosaur and opens the puzzle page. The back key takes the same path as the back button.
 */
#include "game/menus/mainPageLayer.h"

#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

mainPageLayer* mainPageLayer::create() {
    return engine::initAutoreleased(new mainPageLayer());
}

bool mainPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    if (engine::Sprite* background = StandInBackground::create("bg_main_puzzle.jpg", screen)) addChild(background, 0);
    addChild(StandInButton::create("btn_back.png", {screen.width * 0.08f, screen.height * 0.9f},
                                   [this] { backButtonClick(); }),
             1);
    addChild(
        StandInButton::create("btn1.png", {screen.width * 0.5f, screen.height * 0.5f}, [this] { dinoButtonClick(); }),
        1);
    return true;
}

void mainPageLayer::backButtonClick() {
    runScene(GameManager::SceneGameSelector, false, TransitionSlideFromLeft);
}

void mainPageLayer::dinoButtonClick() {
    // Stored ahead of the switch in the manager shared by the pages, so the choice survives this
    // page. The map page's pawn button sets the same value, 1.
    GameManager::sharedInstance()->setKey(1);
    runScene(GameManager::ScenePuzzle, true, TransitionCurtain);
}

void mainPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    backButtonClick();
}
