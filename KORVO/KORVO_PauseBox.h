#pragma once
// KORVO_PauseBox: the pause panel of the game pages, opened by their back key through
// KORVO_Layer::showPausePanel. A panel (KORVO_PanelLayer) with a resume (play) button and a back
// button that act on the press, and the volume turned down while it is shown. It stops nothing
// on the page: it only blocks input and quietens the sound.
//
// Each button, and the back key once the entrance has ended (it then acts as play), takes both
// buttons off the dispatcher, calls its selector with the box and closes the box; only the first
// of them counts. There is no replay button, so the replay selector is never reached from here.
//
// Errors: create() returns none (one log line, an "Error" analytics event) when a picture cannot
// be loaded.
#include "KORVO/KORVO_PanelLayer.h"

class KORVO_Button;

class KORVO_PauseBox : public KORVO_PanelLayer {
public:
    static constexpr int Z_ORDER = KORVO_Layer::PAUSE_PANEL_Z;
    static constexpr int TAG = KORVO_Layer::PAUSE_PANEL_TAG;
    static constexpr const char* BACKGROUND_PICTURE = "pause_background.png";
    static constexpr const char* PLAY_PICTURE = "pause_btnPlay.png";
    static constexpr const char* BACK_PICTURE = "pause_btnBack.png";
    // Of the background's height; both buttons centred across it.
    static constexpr float PLAY_BUTTON_Y = 0.55f;
    static constexpr float BACK_BUTTON_Y = 0.2f;
    // Of the window's short side.
    static constexpr float BACKGROUND_FILL = 0.9f;

    static KORVO_PauseBox* create();
    bool init() override;

    template <class T>
    void setPlayButtonPressedSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorPlay = engine::Selector(target, method);
    }
    template <class T>
    void setBackButtonPressedSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorBack = engine::Selector(target, method);
    }
    template <class T>
    void setReplayButtonPressedSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorReplay = engine::Selector(target, method);
    }

    virtual void onBtnPlayClick(engine::Ref* sender);
    virtual void onBtnBackClick(engine::Ref* sender);
    virtual void onBtnReplayClick(engine::Ref* sender);

    engine::Sprite* getBackground() const { return background; }
    KORVO_Button* getPlayButton() const { return btnPlay; }
    KORVO_Button* getBackButton() const { return btnBack; }

    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "KORVO_PauseBox"; }

protected:
    KORVO_PauseBox() = default;

private:
    // Buttons off the dispatcher, the selector with `sender`, then close; nothing once closing.
    void finish(const engine::Selector& selector, engine::Ref* sender);

    engine::Sprite* background = nullptr;  // child; the panel node
    KORVO_Button* btnPlay = nullptr;       // child of the background
    KORVO_Button* btnBack = nullptr;       // child of the background
    KORVO_Button* btnReplay = nullptr;     // never made
    engine::Selector selectorPlay;
    engine::Selector selectorBack;
    engine::Selector selectorReplay;
};
