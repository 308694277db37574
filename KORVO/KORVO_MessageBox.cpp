/*
 * Builds a modal box from a veil, a panel, a label and optional buttons, moves it in from below
 * the screen and takes it out the same way. The layout works in the panel's unscaled units:
 * panelSize grows with the label and the button row, and a single scale then fits the panel to the
 * window. The buttons, the back key and the time-out all end in runCloseAnimationAndRemove(),
 * where the closing flag lets only the first call through. A time-out with a text first turns the
 * box into a notice, which then closes through the same path.
 */
#include "KORVO/KORVO_MessageBox.h"

#include <cmath>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_PanelLayer.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

// Room between the label and the row of buttons, and around the text.
constexpr float TEXT_MARGIN = 36.f;
constexpr float BUTTON_LIFT = 18.f;
// Fractions of the panel's width, mirrored about its middle: on a panel 500 wide the buttons stand
// at 140 and 360.
constexpr float NO_BUTTON_X = 0.28f;
constexpr float YES_BUTTON_X = 0.72f;

}  // namespace

const _csFont& KORVO_MessageBox::font() {
    static const _csFont record{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};
    return record;
}

KORVO_MessageBox* KORVO_MessageBox::create(const std::string& text, const std::string& background, float widthPercent,
                                           const std::string& yesImage, const std::string& noImage, float labelXPercent,
                                           float labelYPercent, bool) {
    return initAutoreleasedWith(new KORVO_MessageBox(), [&](KORVO_MessageBox* box) {
        return box->init(text, background, widthPercent, yesImage, noImage, labelXPercent, labelYPercent);
    });
}

// Without pictures the box gets no button, so its end has to come from setAutoCloseDelay(), its
// opener or the back key. The two 50s are percentages and put the label in the middle of the
// panel.
KORVO_MessageBox* KORVO_MessageBox::create(const std::string& text, const std::string& background, float widthPercent) {
    return create(text, background, widthPercent, "", "", 50.f, 50.f, false);
}

KORVO_MessageBox* KORVO_MessageBox::create(const std::string& text, const std::string& background, float widthPercent,
                                           const std::string& yesImage, const std::string& noImage) {
    return create(text, background, widthPercent, yesImage, noImage, 50.f, 50.f, false);
}

KORVO_MessageBox* KORVO_MessageBox::create(const std::string& text, const std::string& background, float widthPercent,
                                           float labelXPercent, float labelYPercent) {
    return create(text, background, widthPercent, "", "", labelXPercent, labelYPercent, false);
}

// getDescription() is virtual, so a derived box reports under its own name.
void KORVO_MessageBox::reportError(const std::string& what) const {
    Log::error("KORVO_MessageBox: cannot make ", what);
    KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), what, 0);
}

bool KORVO_MessageBox::init(const std::string& text, const std::string& backgroundPicture, float percent,
                            const std::string& yes, const std::string& no, float labelX, float labelY) {
    if (!KORVO_Layer::init()) return false;
    enableSingleTouch(DispatchByNode);
    message = text;
    background = backgroundPicture;
    widthPercent = percent;
    yesImage = yes;
    noImage = no;
    labelXPercent = labelX;
    labelYPercent = labelY;

    setTag(DEFAULT_TAG);
    setLocalZOrder(Z_ORDER);
    ManageKeyBack = false;
    ClosePanelNeeded = false;
    timeoutText.clear();
    const Size screen = getScreenSize();
    setContentSize(screen);

    // Unlike a panel's, the box's veil does not fade: the question stands over a dimmed page at once.
    bckGray = Sprite::create(filename_back_gray);
    if (!bckGray) {
        reportError(filename_back_gray);
        return false;
    }
    const Size veil = bckGray->getContentSize();
    // A picture without a size keeps its scale, since the division would have no usable result.
    if (veil.width > 0.f && veil.height > 0.f)
        bckGray->setScale(screen.width / veil.width, screen.height / veil.height);
    bckGray->setPosition(getscreenMiddle());
    addChild(bckGray);

    panel = Scale9Sprite::create(background);
    if (!panel) {
        reportError(background);
        return false;
    }
    panel->setPosition(0.f, 0.f);
    panelSize = panel->getOriginalSize();
    // Written as a negation so that NaN is refused too; the width is a divisor in the final scale.
    if (!(panelSize.width > 0.f && panelSize.height > 0.f)) {
        reportError(background + " (empty picture)");
        return false;
    }
    panel->setContentSize(panelSize);

    label = KORVO_LabelTTF::create(text, font(), TEXT_SIZE, false, {panelSize.width * LABEL_WIDTH, 0.f},
                                   TextHAlignment::Center, TextVAlignment::Center, true);
    if (!label) {
        reportError("the label of \"" + text + "\"");
        return false;
    }
    label->setTextColor({255, 255, 255, 255});
    // The panel grows by the label's height less the margin: a picture 300 high with a label of
    // 100 gives 364. A label lower than 36 makes the panel lower than its picture. placeLabel()
    // reads panelSize, so it has to come after this.
    panelSize.height += label->getContentSize().height - TEXT_MARGIN;
    panel->setContentSize(panelSize);
    placeLabel();
    panel->addChild(label);

    if (!addButtons(yesImage, noImage)) return false;

    // Derived from the width alone: at 40 percent, a screen 1000 wide and a panel 500 wide give
    // 0.4 * 2 = 0.8, or 400 on screen. Height added for text or buttons leaves the scale as it is.
    panel->setScale((widthPercent / 100.f) * (screen.width / panelSize.width));
    addChild(panel);
    return true;
}

void KORVO_MessageBox::placeLabel() {
    label->setPosition(labelXPercent / 100.f * panelSize.width,
                       labelYPercent / 100.f * panelSize.height + label->getlabelVOffset());
}

bool KORVO_MessageBox::addButtons(const std::string& yes, const std::string& no) {
    // No yes picture means no row at all, even when a no picture is given.
    if (yes.empty()) return true;
    KORVO_Button* yesMade = KORVO_Button::create(yes);
    if (!yesMade) {
        reportError(yes);
        return false;
    }
    // Both pictures are made before anything is resized or stored, so a failure leaves the layout
    // and the button members as they were. closeTimeout() relies on this when it carries on
    // without an OK button.
    KORVO_Button* noMade = nullptr;
    if (!no.empty()) {
        noMade = KORVO_Button::create(no);
        if (!noMade) {
            reportError(no);
            return false;
        }
    }
    const float buttonHeight = yesMade->getContentSize().height;
    panelSize.height += buttonHeight;
    panel->setContentSize(panelSize);

    // Example without the label's own offset: a panel of 364 plus a button of 80 is 444 high. At
    // 50 percent the label, 100 high, is centred at 222 + 40 + 18 = 280 and the button at 280 - 50
    // - 40 - 36 = 154, which leaves 36 between them. Only the y changes here; the label's x comes
    // from placeLabel(), which has to run first.
    const float labelY =
        labelYPercent / 100.f * panelSize.height + buttonHeight * 0.5f + BUTTON_LIFT + label->getlabelVOffset();
    label->setPositionY(labelY);
    const float buttonY = labelY - label->getContentSize().height * 0.5f - buttonHeight * 0.5f - TEXT_MARGIN;

    yesButton = yesMade;
    yesButton->setPosition(panelSize.width * 0.5f, buttonY);
    yesButton->setSelectorRelease(this, &KORVO_MessageBox::onBtnYesClick);
    panel->addChild(yesButton);
    if (noMade) {
        noButton = noMade;
        noButton->setPosition(panelSize.width * NO_BUTTON_X, buttonY);
        noButton->setSelectorRelease(this, &KORVO_MessageBox::onBtnNoClick);
        panel->addChild(noButton);
        yesButton->setPositionX(panelSize.width * YES_BUTTON_X);
    }
    return true;
}

void KORVO_MessageBox::removeButtons() {
    // Pointers to the members, so that each is cleared along with its button and the getters never
    // hand out one that was taken away.
    for (KORVO_Button** button : {&yesButton, &noButton}) {
        if (!*button) continue;
        (*button)->removeFromParentAndCleanup(true);
        *button = nullptr;
    }
}

Vec2 KORVO_MessageBox::getPositionPanelOut() const {
    return {getscreenMiddle().x, -getScreenSize().height};
}

// --- Shown and leaving ------------------------------------------------------------------------------------

void KORVO_MessageBox::onEnter() {
    KORVO_Layer::onEnter();
    // Every entry to the stage starts from below the screen, so the entrance plays again if the
    // box is added again.
    panel->setPosition(getPositionPanelOut());
    runAnimationOnEnter();
    KORVO_PanelLayer::overlayShown(this);
    NotificationCenter::getInstance()->postNotification(KORVO_TouchObject::NOTIFY_DISABLE_PROPAGATE_EVENT);
}

void KORVO_MessageBox::onExit() {
    // Keeps the box alive until both calls have returned, even if one of them drops the last other
    // reference.
    RefPtr<KORVO_MessageBox> self(this);
    KORVO_PanelLayer::overlayLeaving(this, true);
    KORVO_Layer::onExit();
}

void KORVO_MessageBox::runAnimationOnEnter() {
    KORVO_AudioEngine::sharedInstance()->playEffect(KORVO_PanelLayer::SOUND_BOING);
    panel->runAction(EaseElasticOut::create(MoveTo::create(KORVO_PanelLayer::ENTER_SECONDS, getPositionPanelIn()),
                                            ENTER_ELASTIC_PERIOD));
}

// --- Buttons and closing --------------------------------------------------------------------------------

void KORVO_MessageBox::onBtnYesClick(Ref*) {
    if (closing) return;
    // The selector may take the box off the stage; this reference keeps it valid for the close
    // call that follows.
    RefPtr<KORVO_MessageBox> self(this);
    selectorYes(this);
    runCloseAnimationAndRemove();
}

void KORVO_MessageBox::onBtnNoClick(Ref*) {
    if (closing) return;
    RefPtr<KORVO_MessageBox> self(this);
    selectorNo(this);
    runCloseAnimationAndRemove();
}

void KORVO_MessageBox::runCloseAnimationAndRemove() {
    if (closing) return;
    // Set before anything else runs, so a selector that asks for closing again returns at the
    // guard above.
    closing = true;
    RefPtr<KORVO_MessageBox> self(this);
    stopActionByTag(TIMEOUT_ACTION_TAG);
    // Stops the entrance or the bump, which would otherwise go on moving the panel against the
    // closing move.
    panel->stopAllActions();
    for (Node* child : panel->getChildren())
        if (auto* button = dynamic_cast<KORVO_Button*>(child)) button->setEnabled(false);
    // Taken away already (by its opener or a selector): nothing left to animate.
    if (!getParent()) return;

    KORVO_AudioEngine::sharedInstance()->playEffect(KORVO_PanelLayer::SOUND_BOING);
    auto* out = EaseElasticIn::create(MoveTo::create(KORVO_PanelLayer::CLOSE_SECONDS, getPositionPanelOut()),
                                      KORVO_PanelLayer::CLOSE_ELASTIC_PERIOD);
    // The action runs on the panel, a child of the box, and the lambda holds no reference, so the
    // box is not kept alive by its own animation.
    panel->runAction(Sequence::create(out, CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    // Runs as the panel starts to leave, not once it has gone, and is skipped for a box that had
    // no parent.
    selectorClosePanel(this);
}

// --- Time-out ---------------------------------------------------------------------------------------------

void KORVO_MessageBox::setAutoCloseDelay(float seconds, const std::string& text, bool okAfter) {
    if (closing) return;
    timeoutText = text;
    okAfterTimeout = okAfter;
    // Read only when the notice is built; buttons already on the panel keep their pictures.
    if (okAfterTimeout) yesImage = OK_PICTURE;
    // Negative, infinite and NaN delays all become 0, so the time-out is due at once rather than
    // never.
    if (!(std::isfinite(seconds) && seconds > 0.f)) seconds = 0.f;
    // A new delay replaces the pending one. The wait runs on the box and not on the panel, so
    // stopping the panel's actions leaves it alone; the tag is how it is found again.
    stopActionByTag(TIMEOUT_ACTION_TAG);
    auto* wait = Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { closeTimeout(); }));
    wait->setTag(TIMEOUT_ACTION_TAG);
    runAction(wait);
}

void KORVO_MessageBox::closeTimeout() {
    if (closing) return;
    // With no text, or once the notice has been shown, a time-out simply closes the box.
    if (timeoutText.empty()) {
        runCloseAnimationAndRemove();
        return;
    }
    RefPtr<KORVO_MessageBox> self(this);
    selectorTimeout(this);
    // The selector may have closed or removed the box, and then there is no notice to show.
    if (closing || !getParent()) return;

    KORVO_AudioEngine::sharedInstance()->playEffect(KORVO_PanelLayer::SOUND_BOING);
    const Vec2 middle = getscreenMiddle();
    panel->stopAllActions();
    panel->runAction(
        Sequence::create(MoveTo::create(BUMP_DOWN_SECONDS, {middle.x, middle.y - BUMP_DEPTH}),
                         EaseElasticOut::create(MoveTo::create(BUMP_BACK_SECONDS, middle), ENTER_ELASTIC_PERIOD)));

    const std::string notice = timeoutText;
    // Emptied so that the next time-out closes the box instead of showing the notice again.
    timeoutText.clear();
    setMessage(notice);
    // The question's buttons go with it; the notice has its own OK, or none.
    removeButtons();
    // Half the old height plus the new label: 444 and a notice of 60 give 282, and an OK button of
    // 80 then makes it 362. The width stays, so the scale set in init() still holds.
    panelSize = {panelSize.width, panel->getContentSize().height * 0.5f + label->getContentSize().height};
    panel->setContentSize(panelSize);
    placeLabel();
    if (okAfterTimeout) {
        // The OK button is a yes button, so pressing it runs the yes selector before the box
        // closes.
        if (addButtons(yesImage, "")) return;
        // Without its OK button the notice would wait for ever.
    }
    setAutoCloseDelay(NOTICE_SECONDS, "", false);
}

void KORVO_MessageBox::setMessage(const std::string& text) {
    // The panel keeps its size here; a caller whose text differs in height has to lay it out
    // again, as closeTimeout() does.
    message = text;
    label->setString(text);
}

// --- Input ------------------------------------------------------------------------------------------------

bool KORVO_MessageBox::onTouchBegan(Touch*, Event*) {
    // Claims every touch wherever it lands, also while the box is closing.
    return true;
}

void KORVO_MessageBox::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back || !ManageKeyBack || closing) return;
    // A running action means the entrance or the bump is still playing; the key is ignored, not
    // remembered for later.
    if (panel->getNumberOfRunningActions() > 0) return;
    // Works without a no button too: the no selector runs and the box closes.
    onBtnNoClick(nullptr);
}
