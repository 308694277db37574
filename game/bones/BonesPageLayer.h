#pragma once
// BonesPageLayer: the bones (skeleton assembly) page, scene type 5 (GameManager::SceneBones).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("btn_back.png"), each leaving the page with the scene type and
// transition the real page will use. The back key opens the pause panel; its back button leaves like
// the page's.
#include "KORVO/KORVO_PageLayer.h"

class BonesPageLayer : public KORVO_PageLayer {
public:
    static BonesPageLayer* create();
    bool init() override;

    void backButtonClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void pauseBtnBackClick(engine::Ref* sender) override;
    std::string getDescription() const override { return "BonesPageLayer"; }

protected:
    BonesPageLayer() = default;
};
