/*
 * Shows the home background with two buttons, one opening the puzzle menu and one the map page.
 * The back key leaves the page in place and shows a message box over it.
 */
#include "game/menus/GameSelectorPageLayer.h"

#include "KORVO/KORVO_LocalizedString.h"
#include "game/GameManager.h"
#include "game/menus/StandInBackground.h"
#include "game/menus/StandInButton.h"

GameSelectorPageLayer* GameSelectorPageLayer::create() {
    return engine::initAutoreleased(new GameSelectorPageLayer());
}

bool GameSelectorPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const engine::Size screen = getScreenSize();
    if (engine::Sprite* background = StandInBackground::create("bg_main.jpg", screen)) addChild(background, 0);
    // On a 1024 by 768 screen these fractions give about (854, 355), and those of the bones button
    // about (149, 405).
    addChild(StandInButton::create("main_btn_puzzle.png", {screen.width * 0.834f, screen.height * 0.4622f},
                                   [this] { puzzlesButtonClick(); }),
             1);
    addChild(StandInButton::create("main_btn_ossa.png", {screen.width * 0.1455f, screen.height * 0.5273f},
                                   [this] { bonesButtonClick(); }),
             1);
    return true;
}

void GameSelectorPageLayer::puzzlesButtonClick() {
    // The menu page returns with a slide from the left, so going in and coming back mirror each
    // other; the map page pairs bottom with top likewise.
    runScene(GameManager::SceneMain, false, TransitionSlideFromRight);
}

void GameSelectorPageLayer::bonesButtonClick() {
    runScene(GameManager::SceneArch, false, TransitionSlideFromBottom);
}

void GameSelectorPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    // The real page asks with yes and no buttons and quits on yes (Director::end).
    showMessageBox(KORVO_LocalizedString("exit", "quit the game?"), 0, "", false, false);
}
