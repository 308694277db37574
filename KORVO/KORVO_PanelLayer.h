#pragma once
// KORVO_PanelLayer: the base of every panel that slides over a page (the pause box, the parental
// gate, the information panels). The opener adds it as a child layer; while it is shown it dims
// the page with a grey veil, swallows every touch and holds the back key; its panelNode (set by
// the subclass) bounces in from below the window, and on closing bounces out, after which the
// panel removes itself. With TurnDownVolume the music and effects go quiet while it is shown.
//
// Back key: of the overlays (panels and message boxes) shown on one layer, only the front-most
// listens for it; an overlay shown over another takes it from that one and gives it back when it
// leaves, and the layer gets it back with the last one. Closing is final: a second close does
// nothing, and closing stops the entrance. A closing panel turns off its buttons and its back key
// but goes on swallowing touches until it has gone.
//
// Ownership: the opener's child tree owns the panel; the veil and panelNode are its children.
// Every overlay shown and removed is traced ("overlay": action, class, tag).
// Errors: create() returns none, after one log line and an "Error" analytics event, when the veil
// picture cannot be loaded.
#include "KORVO/KORVO_Layer.h"
#include "engine/base/Selector.h"

namespace engine {
class Sprite;
}

// The veil every overlay dims its page with.
inline constexpr const char* filename_back_gray = "ui_bckgrayalpha.png";

class KORVO_PanelLayer : public KORVO_Layer {
public:
    static constexpr const char* SOUND_BOING = "boing.mp3";
    static constexpr float ENTER_SECONDS = 1.0f;
    static constexpr float VEIL_SECONDS = 0.25f;
    static constexpr float CLOSE_SECONDS = 0.3f;
    static constexpr float CLOSE_ELASTIC_PERIOD = 10.f;
    static constexpr float DEFAULT_ELASTIC_FORCE_IN = 0.4f;
    // Volumes while a panel with TurnDownVolume is shown, and after it.
    static constexpr float TURNED_DOWN_VOLUME = 0.1f;
    static constexpr float MUSIC_VOLUME = 0.2f;
    static constexpr float EFFECTS_VOLUME = 1.0f;

    static KORVO_PanelLayer* create();
    bool init() override;

    template <class T>
    void setClosePanelSelector(T* target, void (T::*method)(engine::Ref*)) {
        setClosePanelSelector(engine::Selector(target, method));
    }
    // Called with the panel when it has left the scene.
    void setClosePanelSelector(const engine::Selector& selector) { closePanelSelector = selector; }

    virtual void runAnimationOnEnter();
    // Buttons and back key off, veil and panelNode out, then the panel removes itself. Once only.
    virtual void runCloseAnimationAndRemove();
    // The back key and a subclass's close button end here.
    virtual void onBtnCloseClick(engine::Ref* sender);

    virtual engine::Vec2 getPositionPanelIn() const { return PositionPanelIn; }
    virtual void setPositionPanelIn(const engine::Vec2& value) { PositionPanelIn = value; }
    virtual engine::Vec2 getPositionPanelOut() const { return PositionPanelOut; }
    virtual void setPositionPanelOut(const engine::Vec2& value) { PositionPanelOut = value; }
    virtual float getElasticForceIn() const { return ElasticForceIn; }
    virtual void setElasticForceIn(float value) { ElasticForceIn = value; }
    virtual bool getEnablePanelAnimationOnEnter() const { return EnablePanelAnimationOnEnter; }
    virtual void setEnablePanelAnimationOnEnter(bool value) { EnablePanelAnimationOnEnter = value; }
    virtual bool getTurnDownVolume() const { return TurnDownVolume; }
    virtual void setTurnDownVolume(bool value) { TurnDownVolume = value; }
    virtual bool getEnableBckGray() const { return EnableBckGray; }
    virtual void setEnableBckGray(bool value) { EnableBckGray = value; }
    virtual bool getEnabledManageKeyBackOnExit() const { return EnabledManageKeyBackOnExit; }
    virtual void setEnabledManageKeyBackOnExit(bool value) { EnabledManageKeyBackOnExit = value; }

    engine::Node* getPanelNode() const { return panelNode; }
    engine::Sprite* getBckGray() const { return bckGray; }
    bool isClosing() const { return closing; }

    void onEnter() override;
    void onExit() override;
    // Claims every touch, so nothing under the panel sees one.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "KORVO_PanelLayer"; }

    // --- Shared by every overlay (panels and message boxes) ---------------------------------------------
    // The overlay has entered its parent: it takes the back key if it is the front-most overlay
    // there, and the trace notes it.
    static void overlayShown(KORVO_Layer* overlay);
    // The overlay is leaving: its key goes to the overlay now front-most on the same parent, or,
    // with `handBack`, to the parent when none is left. The trace notes it either way.
    static void overlayLeaving(KORVO_Layer* overlay, bool handBack);
    // Overlays currently shown on `parent`, back to front.
    static std::vector<KORVO_Layer*> overlaysOn(const engine::Node* parent);

protected:
    KORVO_PanelLayer() = default;
    // The node that slides; added by the caller as a child wherever it belongs.
    void setPanelNode(engine::Node* node) { panelNode = node; }

    engine::Node* panelNode = nullptr;  // child, set by the subclass

private:
    void restoreVolume() const;

    engine::Selector closePanelSelector;
    engine::Sprite* bckGray = nullptr;  // child
    bool closing = false;
    bool volumeTurnedDown = false;

    engine::Vec2 PositionPanelIn;
    engine::Vec2 PositionPanelOut;
    float ElasticForceIn = DEFAULT_ELASTIC_FORCE_IN;
    bool EnablePanelAnimationOnEnter = false;
    bool TurnDownVolume = false;
    bool EnableBckGray = true;
    bool EnabledManageKeyBackOnExit = true;
};
