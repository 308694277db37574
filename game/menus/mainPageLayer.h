#pragma once
// mainPageLayer: the puzzle menu page, scene type 0 (GameManager::SceneMain).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("btn_back.png", "btn1.png"), each leaving the page with the scene
// type and transition the real page will use. The back key does what the back button does.
#include "KORVO/KORVO_PageLayer.h"

class mainPageLayer : public KORVO_PageLayer {
public:
    static mainPageLayer* create();
    bool init() override;

    void backButtonClick();
    void dinoButtonClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "mainPageLayer"; }

protected:
    mainPageLayer() { gameActionFlag = false; }
};
