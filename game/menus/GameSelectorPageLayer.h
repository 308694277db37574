#pragma once
// GameSelectorPageLayer: the home page (the game selector) page, scene type 6 (GameManager::SceneGameSelector).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("main_btn_puzzle.png", "main_btn_ossa.png"), each leaving the
// page with the scene type and transition the real page will use. The back key asks whether to quit.
#include "KORVO/KORVO_PageLayer.h"

class GameSelectorPageLayer : public KORVO_PageLayer {
public:
    static GameSelectorPageLayer* create();
    bool init() override;

    void puzzlesButtonClick();
    void bonesButtonClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "GameSelectorPageLayer"; }

protected:
    GameSelectorPageLayer() { gameActionFlag = false; }
};
