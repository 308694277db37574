#pragma once
// puzzlePageLayer: the puzzle and feeding page, scene type 1 (GameManager::ScenePuzzle).
//
// STAND-IN until the page's own work lands: an empty frame whose only content is one StandInButton per
// page switch of the navigation map ("btn_back.png", "btn_paint.png"), each leaving the page with the
// scene type and transition the real page will use. The back key opens the pause panel; its back
// button leaves like the page's.
#include "KORVO/KORVO_PageLayer.h"

class puzzlePageLayer : public KORVO_PageLayer {
public:
    static puzzlePageLayer* create();
    bool init() override;

    void backButtonClick();
    void paintButtonClick();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void pauseBtnBackClick(engine::Ref* sender) override;
    std::string getDescription() const override { return "puzzlePageLayer"; }

protected:
    puzzlePageLayer() = default;
};
