/*
 * Turns touch events into a button's look, sound and switch state. The press, release, cancel and
 * silence events choose the look and pass it to showLook, which swaps the pressed picture, starts
 * a tagged animation or sets the look at once. The rest scale and colour are the base of every
 * unpicture look, so they must be taken only while lookPressed is false. The tagged action doubles
 * as the sign that an animation is running, which makes the next press be skipped.
 */
#include "KORVO/KORVO_Button.h"

#include <algorithm>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr float PRESS_SECONDS = 0.05f;
constexpr float RELEASE_SECONDS = 0.1f;
constexpr float ELASTIC_PRESS_SECONDS = 0.1f;
constexpr float ELASTIC_PERIOD = 0.3f;
const _csFont BUTTON_FONT{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};

// The subtraction is done in int, so it can go below zero before the clamp: 255 becomes 155, and
// 60 gives -40 and then 0.
uint8_t darker(uint8_t channel) {
    return static_cast<uint8_t>(std::max(0, channel - KORVO_Button::DARKEN));
}

}  // namespace

KORVO_Button* KORVO_Button::create(const std::string& normal) {
    return create(normal, "", "");
}

KORVO_Button* KORVO_Button::create(const std::string& normal, const std::string& pressed, const std::string& sound) {
    return initAutoreleasedWith(new KORVO_Button(),
                                [&](KORVO_Button* button) { return button->init(normal, pressed, sound); });
}

KORVO_Button* KORVO_Button::createWithSpriteFrameName(const std::string& normal) {
    return createWithSpriteFrameName(normal, "", "");
}

KORVO_Button* KORVO_Button::createWithSpriteFrameName(const std::string& normal, const std::string& pressed,
                                                      const std::string& sound) {
    return initAutoreleasedWith(new KORVO_Button(), [&](KORVO_Button* button) {
        return button->initWithSpritesFrameName(normal, pressed, sound);
    });
}

bool KORVO_Button::init(const std::string& normal, const std::string& pressed, const std::string& sound) {
    if (!initWithFile(normal)) return false;
    Sprite* pressedSprite = nullptr;
    if (!pressed.empty()) {
        // The pressed picture is loaded before anything is attached, so a failure leaves no
        // half-built button behind.
        pressedSprite = Sprite::create(pressed);
        if (!pressedSprite) return false;
    }
    afterPicture(pressedSprite, normal, sound);
    return true;
}

bool KORVO_Button::initWithSpritesFrameName(const std::string& normal, const std::string& pressed,
                                            const std::string& sound) {
    if (!initWithSpriteFrameName(normal)) return false;
    Sprite* pressedSprite = nullptr;
    if (!pressed.empty()) {
        pressedSprite = Sprite::createWithSpriteFrameName(pressed);
        if (!pressedSprite) return false;
    }
    FromSpriteFrame = true;
    afterPicture(pressedSprite, normal, sound);
    return true;
}

// Shared last step of both init paths. The pressed picture is anchored at its lower left corner
// and placed at the origin, so it lies over the button from the same corner. Without a pressed
// picture the function returns early and the opacity cascade stays as it was.
void KORVO_Button::afterPicture(Sprite* pressed, const std::string& normal, const std::string& sound) {
    filename = normal;
    SoundTap = sound;
    if (!pressed) return;
    pressed->setAnchorPoint({0.f, 0.f});
    pressed->setPosition(0.f, 0.f);
    pressed->setVisible(false);
    addChild(pressed);
    pressedImage = pressed;
    // The button hides itself behind its pressed picture by going transparent: that must not reach the picture.
    setCascadeOpacityEnabled(false);
}

void KORVO_Button::onEnter() {
    // A page may resize or recolour a button between visits; a pressed look would be the wrong rest.
    if (!lookPressed) {
        restScale = {getScaleX(), getScaleY()};
        restColor = getColor();
    }
    KORVO_TouchObject::onEnter();
}

void KORVO_Button::onExit() {
    // Both facts are read before the base class's onExit runs, so they describe the button at the
    // moment it leaves.
    const bool touching = CurrTouchId != -1;
    const bool animating = getActionByTag(PRESS_ACTION_TAG) != nullptr;
    KORVO_TouchObject::onExit();
    pressSkipped = false;
    if (!touching && !animating) return;
    // The touch in progress will never end here: settle the look now, not on a later visit.
    if (touching && !SwitchModality) lookPressed = false;
    showLook(lookPressed, false);
}

void KORVO_Button::animPressed() {
    // Only one look animation may run at a time; two would pull the scale or colour towards
    // different targets.
    stopActionByTag(PRESS_ACTION_TAG);
    ActionInterval* action = nullptr;
    if (Effect == PressEffectDarken) {
        action = TintTo::create(PRESS_SECONDS, darker(restColor.r), darker(restColor.g), darker(restColor.b));
    } else {
        const float side = std::max(getContentSize().width, getContentSize().height);
        // The longer side is measured at rest scale. In a window 1024 wide the limit is 256, so a
        // 200 x 100 button at scale 1.5 measures 300 and counts as large. The chosen factor stays
        // in PercScale, where showLook finds it when it sets the pressed look without animation.
        const bool large =
            side * std::max(restScale.x, restScale.y) > Director::getInstance()->getWinSize().width / 4.f;
        PercScale = large ? PERC_SCALE_LARGE : PERC_SCALE;
        if (Effect == PressEffectShrinkElastic) {
            action = EaseElasticOut::create(
                ScaleTo::create(ELASTIC_PRESS_SECONDS, restScale.x * PercScale, restScale.y * PercScale),
                ELASTIC_PERIOD);
        } else {
            action = ScaleTo::create(PRESS_SECONDS, restScale.x * PercScale, restScale.y * PercScale);
        }
    }
    action->setTag(PRESS_ACTION_TAG);
    runAction(action);
}

void KORVO_Button::animReleased() {
    stopActionByTag(PRESS_ACTION_TAG);
    ActionInterval* action = nullptr;
    if (Effect == PressEffectDarken) {
        action = TintTo::create(PRESS_SECONDS, restColor);
    } else if (Effect == PressEffectShrinkElastic) {
        action = EaseElasticOut::create(ScaleTo::create(RELEASE_SECONDS, restScale.x, restScale.y), ELASTIC_PERIOD);
    } else {
        action = ScaleTo::create(RELEASE_SECONDS, restScale.x, restScale.y);
    }
    action->setTag(PRESS_ACTION_TAG);
    runAction(action);
}

void KORVO_Button::showLook(bool pressed, bool animated) {
    // Stored first, since the picture and animation branches return early and the rest values
    // depend on it being right.
    lookPressed = pressed;
    if (pressedImage) {
        pressedImage->setVisible(pressed);
        // No tagged action is started on this path, so a button with a pressed picture does not
        // have its quick presses skipped by one.
        setOpacity(pressed ? 0 : 255);
        return;
    }
    if (animated) {
        pressed ? animPressed() : animReleased();
        return;
    }
    // An animation still running would overwrite the look set below on its next step.
    stopActionByTag(PRESS_ACTION_TAG);
    if (Effect == PressEffectDarken) {
        setColor(pressed ? Color3B{darker(restColor.r), darker(restColor.g), darker(restColor.b)} : restColor);
    } else {
        const float factor = pressed ? PercScale : 1.f;
        setScale(restScale.x * factor, restScale.y * factor);
    }
}

void KORVO_Button::playTap(const std::string& sound) const {
    if (!NoSound) KORVO_AudioEngine::sharedInstance()->playEffect(sound);
}

void KORVO_Button::eventPressedInternal(Touch*) {
    // Press and release animations share the tag, so a press that lands while the button is still
    // springing back is skipped as well.
    pressSkipped = getActionByTag(PRESS_ACTION_TAG) != nullptr;
    if (pressSkipped) return;
    // At rest, what the button shows is its rest: a page may have scaled or tinted it since it entered.
    if (!lookPressed) {
        restScale = {getScaleX(), getScaleY()};
        restColor = getColor();
    }
    playTap(SoundTap.empty() ? SOUND_PRESS : SoundTap);
    if (!SwitchModality) {
        showLook(true);
    } else if (RadioButtons.empty()) {
        // A lone switch changes on the press, not on the release, so lifting the finger leaves its
        // look alone.
        const bool wasOn = SwitchState;
        showLook(!wasOn);
        SwitchState = !wasOn;
    } else if (SwitchState) {
        showLook(false);
        SwitchState = false;
        for (KORVO_Button* other : RadioButtons) {
            // setSwitchState changes look and state without a sound and without reaching the
            // other's own group, so the change does not echo back.
            if (other && other != this && !other->getSwitchState()) other->setSwitchState(true);
        }
    }
}

void KORVO_Button::eventReleasedInternal(Touch*) {
    // The press was swallowed by a running animation: no lone clack, and that animation ends at rest.
    if (pressSkipped) {
        pressSkipped = false;
        return;
    }
    // A custom sound belongs to the press alone, so only the default pair has a release half.
    if (SoundTap.empty()) playTap(SOUND_RELEASE);
    if (!SwitchModality) showLook(false);
}

void KORVO_Button::eventCancelledInternal(Touch*) {
    // Clearing the flag keeps a skipped press from silencing the release of a later touch.
    pressSkipped = false;
    if (!SwitchModality) showLook(false);
}

void KORVO_Button::eventSilencedInternal(Touch*) {
    // A panel opened over the button mid-touch: nothing to report, but it must not stay pressed.
    pressSkipped = false;
    if (!SwitchModality) showLook(false);
}

void KORVO_Button::setSwitchState(bool on) {
    // On a button that is not a switch the state is stored but the look does not change.
    if (on != SwitchState && SwitchModality) showLook(on);
    SwitchState = on;
}

// Replaces the label instead of editing it, so a changed FontDimension shows only at the next
// call. With no dimension set, a button 80 high gets 80 * 0.4 = 32 points. If the new label cannot
// be made, the button is left without one.
void KORVO_Button::setText(const std::string& text) {
    if (label) {
        label->removeFromParent();
        // The parent may have held the last reference, so the pointer must not be kept after the
        // removal.
        label = nullptr;
    }
    const Size& size = getContentSize();
    const float fontSize = FontDimension > 0 ? static_cast<float>(FontDimension) : size.height * 0.4f;
    KORVO_LabelTTF* made = KORVO_LabelTTF::create(text, BUTTON_FONT, fontSize, false);
    if (!made) return;
    made->setTextColor({LabelColor.r, LabelColor.g, LabelColor.b, 255});
    made->setPosition(size.width * 0.5f, size.height * 0.5f + made->getlabelVOffset());
    addChild(made, 1);
    label = made;
}

void KORVO_Button::setLabelColor(const Color3B& color) {
    LabelColor = color;
    if (label) label->setTextColor({color.r, color.g, color.b, 255});
}
