/*
 * Makes touch objects from a picture or a sprite frame and greys them while pressed. The press
 * hook leads to animPressed(); release, cancel and silence lead to animReleased(), so each of
 * these endings brings the full colour back. The four hooks do nothing unless PressEffectEnabled
 * is set.
 */
#include "KORVO/KORVO_ScrollTouchObject.h"

#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr float TINT_SECONDS = 0.1f;

}  // namespace

KORVO_ScrollTouchObject* KORVO_ScrollTouchObject::create(const std::string& path) {
    return initAutoreleasedWith(new KORVO_ScrollTouchObject(),
                                [&](KORVO_ScrollTouchObject* object) { return object->initTouchWithFile(path); });
}

KORVO_ScrollTouchObject* KORVO_ScrollTouchObject::createWithSpriteFrameName(const std::string& name) {
    return initAutoreleasedWith(new KORVO_ScrollTouchObject(), [&](KORVO_ScrollTouchObject* object) {
        return object->initTouchWithSpriteFrameName(name);
    });
}

void KORVO_ScrollTouchObject::animPressed() {
    // A press tint still running is left to finish rather than doubled.
    if (getActionByTag(PRESS_ACTION_TAG)) return;
    Action* tint = TintTo::create(TINT_SECONDS, PRESSED_GREY, PRESSED_GREY, PRESSED_GREY);
    tint->setTag(PRESS_ACTION_TAG);
    runAction(tint);
}

void KORVO_ScrollTouchObject::animReleased() {
    // Ends a press tint still under way, so a quick tap cannot finish grey.
    stopActionByTag(PRESS_ACTION_TAG);
    // Carries no tag, so the check in animPressed() does not mistake it for a press tint and a
    // quick second press still greys the object.
    runAction(TintTo::create(TINT_SECONDS, 255, 255, 255));
}

void KORVO_ScrollTouchObject::eventPressedInternal(Touch*) {
    if (PressEffectEnabled) animPressed();
}

void KORVO_ScrollTouchObject::eventReleasedInternal(Touch*) {
    if (PressEffectEnabled) animReleased();
}

void KORVO_ScrollTouchObject::eventCancelledInternal(Touch*) {
    if (PressEffectEnabled) animReleased();
}

void KORVO_ScrollTouchObject::eventSilencedInternal(Touch*) {
    if (PressEffectEnabled) animReleased();
}
