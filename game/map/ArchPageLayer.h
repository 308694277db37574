#pragma once
// ArchPageLayer: the expedition map page, scene type 4 (GameManager::SceneArch).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("btn_back.png", "pedina.png"), each leaving the page with the
// scene type and transition the real page will use. The back key does what the back button does.
#include "KORVO/KORVO_PageLayer.h"

class ArchPageLayer : public KORVO_PageLayer {
public:
    static ArchPageLayer* create();
    bool init() override;

    void backButtonClick();
    void pawnSiteClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "ArchPageLayer"; }

protected:
    ArchPageLayer() { gameActionFlag = false; }
};
