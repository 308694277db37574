#pragma once
// KORVO_PageLayer: the base of every page, a layer alone in its scene, made only by the game's
// scene factory (KORVO_GameManager::shared()->getScene) and left only through runScene().
//
// Input: from the moment a page is shown until it is interactive, and from runScene() on, the
// engine's event dispatcher is off (no touch, no key anywhere) and the back key is off. The page
// becomes interactive when its curtain has opened, or, without a curtain, when the engine says
// the transition into it has finished (a plain replace counts). A page that sets
// ManuallyManageKeyBackAndDispatcher turns input back on itself.
//
// The curtain: two panels, "TransazioneA" sliding in from the left and "TransazioneB" from the
// right (the pictures of the window's aspect class), closing over the leaving page and opening
// over the new one. Without a "TransazioneA" picture there is no curtain and the switch is
// immediate.
//
// Errors: a page that cannot be made (set-up failed, unknown type) leaves the current page
// where it is: the curtain reopens, input comes back, and an "Error" analytics event and a log
// line name the scene type. Every switch is traced ("runScene"), and so is every change of the
// dispatcher ("dispatcher").
#include "KORVO/KORVO_Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class KORVO_PageLayer : public KORVO_Layer {
public:
    enum TransitionTypes {
        TransitionCurtain = 0,
        TransitionFlip = 1,
        TransitionFlipLeftOver = 2,
        TransitionRotateZoom = 3,
        TransitionSlideFromLeft = 6,
        TransitionSlideFromRight = 7,
        TransitionSlideFromBottom = 8,
        TransitionSlideFromTop = 9,
    };

    static constexpr const char* NOTIFY_ENTER_BACKGROUND = "NOTIFY_EnterBackground";
    static constexpr const char* NOTIFY_ENTER_FOREGROUND = "NOTIFY_EnterForeground";
    static constexpr const char* CURTAIN_SOUND = "transition.mp3";
    static constexpr int CURTAIN_A_Z = 200;
    static constexpr int CURTAIN_B_Z = 201;
    static constexpr float CURTAIN_CLOSE_SECONDS = 1.0f;
    static constexpr float CURTAIN_SETTLE_SECONDS = 0.01f;
    static constexpr float CURTAIN_A_OPEN_SECONDS = 1.0f;
    static constexpr float CURTAIN_B_OPEN_SECONDS = 0.8f;
    static constexpr float CURTAIN_EASE_RATE = 2.f;
    // The information panel's place on a page: tag and z-order.
    static constexpr int INFO_LAYER_TAG = 8314;
    static constexpr int INFO_LAYER_Z = 93;

    // A bare page (the frame's behaviour alone); the game's pages have their own create().
    static KORVO_PageLayer* create();
    bool init() override;
    ~KORVO_PageLayer() override;

    // Adds the information panel (KORVO_InfoLayer), tag INFO_LAYER_TAG; nothing when it cannot be made.
    virtual void showInfoLayer();
    // To the main scene behind the curtain.
    virtual void onBtnBackClick(engine::Ref* sender);
    virtual bool getEnablePageLayerAnimationOnEnter() const { return EnablePageLayerAnimationOnEnter; }
    virtual void setEnablePageLayerAnimationOnEnter(bool value) { EnablePageLayerAnimationOnEnter = value; }
    virtual bool getManuallyManageKeyBackAndDispatcher() const { return ManuallyManageKeyBackAndDispatcher; }
    virtual void setManuallyManageKeyBackAndDispatcher(bool value) { ManuallyManageKeyBackAndDispatcher = value; }

    // Leaves this page for a new page of `sceneType` (GameManager::SceneTypes). `animateOnEnter`
    // only matters for TransitionCurtain: whether the curtain opens over the new page. Types 4, 5,
    // and anything outside 0 to 9, flip like TransitionFlip. Ignored on a page already leaving.
    void runScene(int sceneType, bool animateOnEnter, int transition);

    // Builds both panels for the window's aspect class and works out their scale and positions;
    // false (no panels) when there is no "TransazioneA" picture.
    bool configTransitionScaleAndPosition();
    // The curtain has opened over this page.
    void endAnimationOnEnter();
    // The curtain has closed over this page: replace it by the next one.
    void endAnimationOnExit();

    // How long the engine transition of a type lasts (the closing curtain for type 0).
    static float transitionDuration(int transition);

    // --- Read-outs of the page switch ---------------------------------------------------------------------
    int getNextSceneType() const { return nextSceneType; }
    bool isLeaving() const { return leaving; }
    bool getGameActionFlag() const { return gameActionFlag; }
    engine::Sprite* getCurtainA() const { return curtainA; }
    engine::Sprite* getCurtainB() const { return curtainB; }
    float getCurtainScaleX() const { return curtainScaleX; }
    float getCurtainScaleY() const { return curtainScaleY; }
    engine::Vec2 getCurtainAOpen() const { return curtainAOpen; }
    engine::Vec2 getCurtainAClosed() const { return curtainAClosed; }
    engine::Vec2 getCurtainBOpen() const { return curtainBOpen; }
    engine::Vec2 getCurtainBClosed() const { return curtainBClosed; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // The back key, released, calls onBtnBackClick; every other key is ignored.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "KORVO_PageLayer"; }

protected:
    KORVO_PageLayer() = default;

    // Dispatcher and back key together, traced.
    void setInputEnabled(bool enabled);

    bool gameActionFlag = true;

private:
    // A new scene of that type from the game's factory, or null after the error report.
    engine::Scene* makeScene(int sceneType, bool animateOnEnter, const char* caller);
    // The page switch did not happen: this page stays and becomes interactive again.
    void stayAfterFailedSwitch();
    void openCurtain();
    void removeCurtain();

    engine::Sprite* curtainA = nullptr;
    engine::Sprite* curtainB = nullptr;
    engine::Vec2 curtainAOpen;
    engine::Vec2 curtainAClosed;
    engine::Vec2 curtainBOpen;
    engine::Vec2 curtainBClosed;
    engine::Vec2 curtainAOpenEnd;
    engine::Vec2 curtainBOpenEnd;
    float curtainScaleX = 1.f;
    float curtainScaleY = 1.f;
    int nextSceneType = 0;
    bool EnablePageLayerAnimationOnEnter = false;
    bool ManuallyManageKeyBackAndDispatcher = false;
    bool leaving = false;
    bool recovering = false;  // reopening the curtain after a failed switch
};
