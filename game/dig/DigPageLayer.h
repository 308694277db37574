#pragma once
// DigPageLayer: the dig page, scene type 3 (GameManager::SceneDig).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("btn_back.png", "btn_forward.png"), each leaving the page with
// the scene type and transition the real page will use. The back key opens the pause panel; its back
// button leaves like the page's.
#include "KORVO/KORVO_PageLayer.h"

class DigPageLayer : public KORVO_PageLayer {
public:
    static DigPageLayer* create();
    bool init() override;

    void backButtonClick();
    void forwardButtonClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void pauseBtnBackClick(engine::Ref* sender) override;
    std::string getDescription() const override { return "DigPageLayer"; }

protected:
    DigPageLayer() = default;
};
