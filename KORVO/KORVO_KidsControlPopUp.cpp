/*
 * Builds the gate's panel in init() and then runs a cycle of sum, press and release. drawSum()
 * sets the answer and starts a new serial; onNumberPressed() stamps the button with that serial,
 * and onNumberReleased() either fires the play selector and closes or calls shake(). The shake
 * ends in afterShake(), which takes an attempt and then draws the next sum or closes. A pass and
 * the last failure both close through runCloseAnimationAndRemove(), where unlocked decides what
 * happens to the back key.
 */
#include "KORVO/KORVO_KidsControlPopUp.h"

#include <cstdio>
#include <string>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

using namespace engine;

bool KORVO_KidsControlPopUp::simplifiedLayoutAllowed = false;

namespace {

const _csFont GATE_FONT{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};
// Dark on the light panel, so a grown-up reads the sum at arm's length.
const Color4B GATE_TEXT_COLOR{30, 60, 110, 255};
constexpr float PANEL_OF_SHORT_SIDE = 0.8f;
constexpr float SUM_FONT_SIZE = 120.f;
constexpr float TITLE_FONT_SIZE = 36.f;
// From 0.22 of the panel to 0.94: clear of the frame's border, where 0.99 would run into it.
constexpr float TITLE_X = 0.22f;
constexpr float TITLE_WIDTH = 0.72f;
constexpr float CLOSE_OF_HEIGHT = 0.12f;
constexpr float SIMPLIFIED_BUTTON_SCALE = 1.5f;
constexpr int SHAKES = 3;
constexpr float SHAKE_SECONDS = 0.08f;
constexpr float SHAKE_BACK_SECONDS = 0.1f;

}  // namespace

KORVO_KidsControlPopUp* KORVO_KidsControlPopUp::create(bool simplified) {
    auto* gate = new KORVO_KidsControlPopUp();
    if (!gate->init(simplified)) {
        delete gate;
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

bool KORVO_KidsControlPopUp::init(bool wantSimplified) {
    if (!KORVO_PanelLayer::init()) return false;
    simplified = wantSimplified && simplifiedLayoutAllowed;

    const Size window = Director::getInstance()->getWinSize();
    Sprite* picture = Sprite::create("kidscontrol_panel.png");
    if (!picture) return false;
    const Size size = picture->getContentSize();
    // 0.8 of the window's shorter side, whichever way the device is held.
    picture->setScale(window.width <= window.height ? PANEL_OF_SHORT_SIDE * window.width / size.width
                                                    : PANEL_OF_SHORT_SIDE * window.height / size.height);

    const int side = simplified ? 2 : 3;
    const float cellWidth = simplified ? size.width / 3.f : size.width / 4.f;
    const float cellHeight = simplified ? size.height * 0.24f : size.height * 0.18f;
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            // k counts along the rows from 1: in the 3 x 3 grid, row 2, column 3 gives 1 + 3 + 2 =
            // 6. It selects the picture, and as the tag it is the number the button answers with.
            const int k = 1 + side * (row - 1) + (column - 1);
            KORVO_Button* number = KORVO_Button::create("kidscontrol_btn_" + std::to_string(k) + ".png");
            if (!number) return false;
            number->setTag(k);
            number->setDisableCheckTouchInside(true);
            number->setScale(simplified ? SIMPLIFIED_BUTTON_SCALE : 1.f);
            // The full grid's rows lie at 0.49, 0.31 and 0.13 of the panel's height, the
            // simplified ones at 0.43 and 0.19; y grows upwards, so row 1 is on top.
            number->setPosition(column * cellWidth, size.height * 0.67f - row * cellHeight);
            number->setSelectorPressed(this, &KORVO_KidsControlPopUp::onNumberPressed);
            number->setSelectorRelease(this, &KORVO_KidsControlPopUp::onNumberReleased);
            picture->addChild(number);
        }
    }

    Sprite* sumBackground = Sprite::create("kidscontrol_sfondo_somma.png");
    if (!sumBackground) return false;
    sumBackground->setPosition(size.width * 0.5f, size.height * 0.7f);
    picture->addChild(sumBackground);
    sumLabel = KORVO_LabelTTF::create("", GATE_FONT, SUM_FONT_SIZE, false);
    if (!sumLabel) return false;
    sumLabel->setTextColor(GATE_TEXT_COLOR);
    const Size sumSize = sumBackground->getContentSize();
    sumLabel->setPosition(sumSize.width * 0.5f, sumSize.height * 0.5f + sumLabel->getlabelVOffset());
    sumBackground->addChild(sumLabel);

    KORVO_LabelTTF* title = KORVO_LabelTTF::create(KORVO_LocalizedString("kidscontrol_title", "parental gate title"),
                                                   GATE_FONT, TITLE_FONT_SIZE, false, {size.width * TITLE_WIDTH, 0.f},
                                                   TextHAlignment::Left);
    // A missing title is tolerated, unlike the other pieces: the gate can be answered without it.
    if (title) {
        title->setTextColor(GATE_TEXT_COLOR);
        title->setAnchorPoint({0.f, 1.f});
        title->setPosition(size.width * TITLE_X, size.height * 0.95f + title->getlabelVOffset());
        picture->addChild(title);
    }

    closeButton = KORVO_Button::create("kidscontrol_btn_close.png");
    if (!closeButton) return false;
    closeButton->setTag(CLOSE_BUTTON_TAG);
    closeButton->setScale(CLOSE_OF_HEIGHT * size.height / closeButton->getContentSize().height);
    closeButton->setPosition(size.width, size.height);
    closeButton->setSelectorPressed(this, &KORVO_KidsControlPopUp::onCloseButtonPressed);
    picture->addChild(closeButton);

    panel = picture;
    addChild(picture);
    setPanelNode(picture);

    attempts = simplified ? SIMPLIFIED_ATTEMPTS : ATTEMPTS;
    unlocked = false;
    drawSum();
    return true;
}

KORVO_Button* KORVO_KidsControlPopUp::getNumberButton(int k) const {
    if (!panel || k < 1 || k > (simplified ? 4 : 9)) return nullptr;
    return static_cast<KORVO_Button*>(panel->getChildByTag(k));
}

void KORVO_KidsControlPopUp::drawSum() {
    // Sums run from 2 to 8, or from 2 to 4 in the simplified layout, so there is always a button
    // for the answer.
    const int highest = simplified ? 2 : 4;
    Random& random = Random::shared();
    const int a = random.rangeInt(1, highest);
    const int b = random.rangeInt(1, highest);
    answer = a + b;
    char text[32];
    std::snprintf(text, sizeof text, "%i + %i =", a, b);
    sumLabel->setString(text);
    // Clearing the count and raising the serial together voids presses made for the previous sum:
    // they neither count towards this one nor match on release.
    presses = 0;
    ++sumSerial;
}

void KORVO_KidsControlPopUp::onNumberPressed(Ref* sender) {
    // Presses during a shake are counted too; the reset in drawSum() then discards them.
    ++presses;
    const int k = static_cast<Node*>(sender)->getTag();
    // pressSerial has ten places so that tags 1 to 9 index it directly; place 0 stays unused.
    if (k >= 1 && k < static_cast<int>(pressSerial.size())) pressSerial[k] = sumSerial;
}

void KORVO_KidsControlPopUp::onNumberReleased(Ref* sender) {
    const int k = static_cast<Node*>(sender)->getTag();
    if (shaking || isClosing() || k < 1 || k >= static_cast<int>(pressSerial.size())) return;
    // A finger put down for an earlier sum did not read this one.
    if (pressSerial[k] != sumSerial) return;
    // For 2 + 3, releasing 5 after a single press passes. With a second number pressed as well,
    // presses is 2 and the same release is wrong, so pressing several buttons at once does not
    // find the answer.
    if (k == answer && presses == 1) {
        // The guarded action may take the page, and this panel with it, away.
        RefPtr<KORVO_KidsControlPopUp> self(this);
        selectorPlayButtonPressed(this);
        // Set before closing, because the close reads it to decide about the back key.
        unlocked = true;
        runCloseAnimationAndRemove();
        return;
    }
    shake();
}

void KORVO_KidsControlPopUp::onCloseButtonPressed(Ref*) { onBtnCloseClick(nullptr); }

void KORVO_KidsControlPopUp::shake() {
    shaking = true;
    // A wrong answer can come while the panel still bounces in: the shake takes over from there.
    panel->stopAllActions();
    // The swing is measured from the resting place: with in.x at 500 the panel goes to 515 and 485
    // three times and then home, taking 6 x 0.08 + 0.1 = 0.58 seconds.
    const Vec2 in = getPositionPanelIn();
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < SHAKES; ++i) {
        steps.push_back(MoveTo::create(SHAKE_SECONDS, {in.x * 1.03f, in.y}));
        steps.push_back(MoveTo::create(SHAKE_SECONDS, {in.x * 0.97f, in.y}));
    }
    steps.push_back(MoveTo::create(SHAKE_BACK_SECONDS, in));
    // The attempt is taken at the end of the sequence, so shaking keeps releases ignored until the
    // next sum is about to be drawn.
    steps.push_back(CallFunc::create([this] { afterShake(); }));
    Action* action = Sequence::createWithActions(steps);
    action->setTag(SHAKE_ACTION_TAG);
    panel->runAction(action);
}

void KORVO_KidsControlPopUp::afterShake() {
    shaking = false;
    if (isClosing()) return;
    --attempts;
    if (attempts <= 0) {
        runCloseAnimationAndRemove();
        return;
    }
    drawSum();
}

void KORVO_KidsControlPopUp::runCloseAnimationAndRemove() {
    if (isClosing()) return;
    shaking = false;
    // Stopping the shake keeps it from moving the panel during the closing slide and from calling
    // afterShake() later.
    panel->stopActionByTag(SHAKE_ACTION_TAG);
    // A gate closed without a pass forces the return of the back key to the page; after a pass,
    // the value set by the opener stands.
    if (!unlocked) setEnabledManageKeyBackOnExit(true);
    KORVO_PanelLayer::runCloseAnimationAndRemove();
}
