#pragma once
// KORVO_MessageBox: a text on a nine-slice panel over a full grey veil, with up to two buttons
// (yes on the right, no on the left; one alone is centred) or none and a time-out. The opener adds
// it as a child (z-order Z_ORDER) and keeps a pointer at most; the box removes itself.
//
// Size: the panel is widthPercent of the window wide whatever its picture; a longer text makes it
// taller, never wider. While shown it swallows every touch and holds the back key (see
// KORVO_PanelLayer for the hand-over between overlays); the back key acts as the no button only
// with ManageKeyBack and only once the panel has stopped moving.
//
// Closing is final: one of the yes and no selectors runs at most once, and the close-panel
// selector once, when the closing starts; a second close (a button and the back key, a time-out
// on a closing box) does nothing, and closing stops the entrance, the bump and a pending time-out.
// A closing box still swallows touches until it has gone.
//
// Errors: create() returns none, after one log line and an "Error" analytics event, when a
// picture or the label cannot be made. An OK button that cannot be made after a time-out is
// reported the same way and the box closes 4 s later instead of waiting for it.
#include <string>

#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_Layer.h"
#include "engine/base/Selector.h"

class KORVO_Button;

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class KORVO_MessageBox : public KORVO_Layer {
public:
    static constexpr int Z_ORDER = KORVO_Layer::MESSAGE_BOX_Z;
    static constexpr int DEFAULT_TAG = KORVO_Layer::MESSAGE_BOX_TAG;
    static constexpr float TEXT_SIZE = 36.f;
    static constexpr float LABEL_WIDTH = 0.9f;  // of the panel's width
    static constexpr const char* OK_PICTURE = "btnok.png";
    static constexpr int TIMEOUT_ACTION_TAG = 8417;
    static constexpr float BUMP_DEPTH = 48.f;
    static constexpr float BUMP_DOWN_SECONDS = 0.1f;
    static constexpr float BUMP_BACK_SECONDS = 0.8f;
    static constexpr float ENTER_ELASTIC_PERIOD = 0.4f;
    // How long the time-out text stays when it has no OK button.
    static constexpr float NOTICE_SECONDS = 4.f;

    // The box's font record.
    static const _csFont& font();

    // `yesImage`, `noImage`: empty for no button. `flag` has no effect.
    static KORVO_MessageBox* create(const std::string& text, const std::string& background, float widthPercent,
                                    const std::string& yesImage, const std::string& noImage, float labelXPercent,
                                    float labelYPercent, bool flag);
    static KORVO_MessageBox* create(const std::string& text, const std::string& background, float widthPercent);
    static KORVO_MessageBox* create(const std::string& text, const std::string& background, float widthPercent,
                                    const std::string& yesImage, const std::string& noImage);
    static KORVO_MessageBox* create(const std::string& text, const std::string& background, float widthPercent,
                                    float labelXPercent, float labelYPercent);

    virtual void onBtnYesClick(engine::Ref* sender);
    virtual void onBtnNoClick(engine::Ref* sender);
    virtual bool getClosePanelNeeded() const { return ClosePanelNeeded; }
    // Read by the layer that opened the box through showMessageBox.
    virtual void setClosePanelNeeded(bool value) { ClosePanelNeeded = value; }
    virtual bool getManageKeyBack() const { return ManageKeyBack; }
    // True: the back key acts as the no button.
    virtual void setManageKeyBack(bool value) { ManageKeyBack = value; }

    template <class T>
    void setYesButtonPressedSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorYes = engine::Selector(target, method);
    }
    template <class T>
    void setNoButtonPressedSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorNo = engine::Selector(target, method);
    }
    template <class T>
    void setTimeoutSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorTimeout = engine::Selector(target, method);
    }
    template <class T>
    void setClosePanelSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorClosePanel = engine::Selector(target, method);
    }

    // After `seconds` on stage: without `timeoutText` the box closes; with it the box bumps, shows
    // the text in place of the question (whose buttons go with it) and either waits for an OK
    // button (`okAfterTimeout`) or closes NOTICE_SECONDS later.
    void setAutoCloseDelay(float seconds, const std::string& timeoutText, bool okAfterTimeout);
    void closeTimeout();
    // Replaces the label's text only.
    void setMessage(const std::string& text);

    virtual void runAnimationOnEnter();
    // Buttons disabled, the panel out, then the box removes itself. Once only.
    virtual void runCloseAnimationAndRemove();

    engine::Scale9Sprite* getPanel() const { return panel; }
    KORVO_LabelTTF* getLabel() const { return label; }
    KORVO_Button* getYesButton() const { return yesButton; }
    KORVO_Button* getNoButton() const { return noButton; }
    engine::Sprite* getBckGray() const { return bckGray; }
    const engine::Size& getPanelSize() const { return panelSize; }
    bool isClosing() const { return closing; }
    engine::Vec2 getPositionPanelIn() const { return getscreenMiddle(); }
    engine::Vec2 getPositionPanelOut() const;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "KORVO_MessageBox"; }

protected:
    KORVO_MessageBox() = default;
    bool init(const std::string& text, const std::string& background, float widthPercent, const std::string& yesImage,
              const std::string& noImage, float labelXPercent, float labelYPercent);

private:
    // The label at its place in panelSize, with no button under it.
    void placeLabel();
    // Grows the panel by a row of buttons under the label and places them; false when a picture fails.
    bool addButtons(const std::string& yes, const std::string& no);
    void removeButtons();
    void reportError(const std::string& what) const;

    std::string message;
    std::string background;
    float widthPercent = 40.f;
    std::string yesImage;
    std::string noImage;
    float labelXPercent = 50.f;
    float labelYPercent = 50.f;
    engine::Scale9Sprite* panel = nullptr;  // child
    engine::Size panelSize;
    KORVO_LabelTTF* label = nullptr;    // child of the panel
    KORVO_Button* yesButton = nullptr;  // child of the panel
    KORVO_Button* noButton = nullptr;   // child of the panel
    engine::Sprite* bckGray = nullptr;  // child
    engine::Selector selectorYes;
    engine::Selector selectorNo;
    engine::Selector selectorTimeout;
    engine::Selector selectorClosePanel;
    std::string timeoutText;  // empty: none
    bool okAfterTimeout = false;
    bool closing = false;
    bool ClosePanelNeeded = false;
    bool ManageKeyBack = false;
};
