#pragma once
// PaintPageLayer: the paint page, scene type 2 (GameManager::ScenePaint).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("btn_back.png"), each leaving the page with the scene type and
// transition the real page will use. The back key opens the pause panel; its back button leaves like
// the page's.
#include "KORVO/KORVO_PageLayer.h"

class PaintPageLayer : public KORVO_PageLayer {
public:
    static PaintPageLayer* create();
    bool init() override;

    void backButtonClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void pauseBtnBackClick(engine::Ref* sender) override;
    std::string getDescription() const override { return "PaintPageLayer"; }

protected:
    PaintPageLayer() = default;
};
