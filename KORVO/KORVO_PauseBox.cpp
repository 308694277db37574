/*
 * Builds the pause panel and turns a press on it into one selector call followed by the closing
 * animation. init() puts the background in first, hangs the two buttons on it at fractions of its
 * unscaled size, and scales the whole to the window last. Button presses and the back key meet in
 * finish(), which ends the panel's life. The selectors start empty and are filled through the
 * setters.
 */
#include "KORVO/KORVO_PauseBox.h"

#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

KORVO_PauseBox* KORVO_PauseBox::create() {
    return initAutoreleased(new KORVO_PauseBox());
}

bool KORVO_PauseBox::init() {
    if (!KORVO_PanelLayer::init()) return false;
    selectorPlay = selectorBack = selectorReplay = Selector();
    setTurnDownVolume(true);
    setTag(TAG);
    setLocalZOrder(Z_ORDER);

    auto fail = [this](const char* picture) {
        Log::error("KORVO_PauseBox: cannot load ", picture);
        KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), picture, 0);
        return false;
    };
    background = Sprite::create(BACKGROUND_PICTURE);
    if (!background) return fail(BACKGROUND_PICTURE);
    const Size size = background->getContentSize();
    // The size divides the window's further down, so zero is refused here; written as a negated
    // test, it refuses NaN as well.
    if (!(size.width > 0.f && size.height > 0.f)) return fail(BACKGROUND_PICTURE);
    setPanelNode(background);
    addChild(background);

    btnPlay = KORVO_Button::create(PLAY_PICTURE);
    if (!btnPlay) return fail(PLAY_PICTURE);
    btnPlay->setAnchorPoint({0.5f, 0.5f});
    btnPlay->setPosition(size.width * 0.5f, size.height * PLAY_BUTTON_Y);
    btnPlay->setSelectorPressed(this, &KORVO_PauseBox::onBtnPlayClick);
    background->addChild(btnPlay);

    btnBack = KORVO_Button::create(BACK_PICTURE);
    if (!btnBack) return fail(BACK_PICTURE);
    btnBack->setAnchorPoint({0.5f, 0.5f});
    btnBack->setPosition(size.width * 0.5f, size.height * BACK_BUTTON_Y);
    btnBack->setSelectorPressed(this, &KORVO_PauseBox::onBtnBackClick);
    background->addChild(btnBack);

    const Size screen = getScreenSize();
    // A window of 1000 x 500 with a background of 800 x 600 gives 500 / 600 * 0.9 = 0.75, so the
    // panel stands 450 high. The buttons are its children and scale with it.
    background->setScale(screen.width > screen.height ? screen.height / size.height * BACKGROUND_FILL
                                                      : screen.width / size.width * BACKGROUND_FILL);
    return true;
}

void KORVO_PauseBox::finish(const Selector& selector, Ref* sender) {
    if (isClosing()) return;
    // Holds a reference across the selector, which may drop the others, since the box is still
    // used afterwards.
    RefPtr<KORVO_PauseBox> self(this);
    btnPlay->removeFromDispatcher();
    btnBack->removeFromDispatcher();
    selector(sender);
    runCloseAnimationAndRemove();
}

void KORVO_PauseBox::onBtnPlayClick(Ref*) {
    finish(selectorPlay, this);
}
void KORVO_PauseBox::onBtnBackClick(Ref*) {
    finish(selectorBack, this);
}
void KORVO_PauseBox::onBtnReplayClick(Ref*) {
    finish(selectorReplay, nullptr);
}

void KORVO_PauseBox::onKeyReleased(KeyCode key, Event*) {
    // While the background still slides the key does nothing; after that it resumes.
    if (key != KeyCode::Back || background->getNumberOfRunningActions() > 0) return;
    // Going through the virtual handler lets a subclass's override serve the key too; the null
    // sender is ignored there.
    onBtnPlayClick(nullptr);
}
