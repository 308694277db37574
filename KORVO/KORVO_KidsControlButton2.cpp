/*
 * Puts a parental gate between a button's release and its action. The selector setters store the
 * action either as the guarded one or, with bypass, as the base button's ordinary selector, and
 * eventReleasedInternal() then decides whether openGate() is called. The gate is added to an
 * ancestor layer and reports back through eventUnlocked() and eventClosePopup(), which forward to
 * the selectors stored in the button.
 */
#include "KORVO/KORVO_KidsControlButton2.h"

#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_KidsControlPopUp.h"
#include "KORVO/KORVO_Layer.h"
#include "engine/base/RefPtr.h"

using namespace engine;

namespace {

void reportError(const char* where) {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", "KidsControl", where, 0);
}

}  // namespace

KORVO_KidsControlButton2* KORVO_KidsControlButton2::create(const std::string& normal) {
    return create(normal, "", "");
}

KORVO_KidsControlButton2* KORVO_KidsControlButton2::create(const std::string& normal, const std::string& pressed,
                                                           const std::string& sound) {
    return initAutoreleasedWith(new KORVO_KidsControlButton2(),
                                [&](KORVO_KidsControlButton2* button) { return button->init(normal, pressed, sound); });
}

KORVO_KidsControlButton2* KORVO_KidsControlButton2::createWithSpriteFrameName(const std::string& normal) {
    return createWithSpriteFrameName(normal, "", "");
}

KORVO_KidsControlButton2* KORVO_KidsControlButton2::createWithSpriteFrameName(const std::string& normal,
                                                                              const std::string& pressed,
                                                                              const std::string& sound) {
    return initAutoreleasedWith(new KORVO_KidsControlButton2(), [&](KORVO_KidsControlButton2* button) {
        return button->initWithSpritesFrameName(normal, pressed, sound);
    });
}

void KORVO_KidsControlButton2::setSelectorRelease(const Selector& selector) {
    bypassKidsControl = false;
    // The ordinary selector is emptied because the base class handles the release first; left in
    // place, an earlier bypass action would run ahead of the gate.
    selectorRelease = Selector();
    selectorKids = selector;
}

void KORVO_KidsControlButton2::setSelectorRelease(const Selector& selector, bool bypass) {
    selectorRelease = Selector();
    // The pressed and released setters share this flag, so the last one called decides for the
    // whole button.
    bypassKidsControl = bypass;
    if (bypass) {
        selectorRelease = selector;
    } else {
        selectorKids = selector;
    }
}

void KORVO_KidsControlButton2::setSelectorPressed(const Selector& selector) {
    bypassKidsControl = false;
    selectorKids = selector;
}

void KORVO_KidsControlButton2::setSelectorPressed(const Selector& selector, bool bypass) {
    bypassKidsControl = bypass;
    if (bypass) {
        selectorPressed = selector;
    } else {
        selectorKids = selector;
    }
}

void KORVO_KidsControlButton2::eventUnlocked(Ref*) {
    selectorKids(this);
}

void KORVO_KidsControlButton2::eventClosePopup(Ref*) {
    selectorClosePopup(this);
}

KORVO_Layer* KORVO_KidsControlButton2::gateLayer() const {
    // The walk starts at the parent and stops at the nearest match, so with nested layers the gate
    // goes to the innermost one.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* layer = dynamic_cast<KORVO_Layer*>(node)) return layer;
    }
    return nullptr;
}

void KORVO_KidsControlButton2::eventReleasedInternal(Touch* touch) {
    KORVO_Button::eventReleasedInternal(touch);
    // A finger that slid off the button has changed its mind.
    if (!(IsPressed || DisableCheckTouchInside) || bypassKidsControl) return;
    openGate();
}

void KORVO_KidsControlButton2::openGate() {
    // The selectors called below are page code and may remove the button; this reference keeps it
    // alive until the method returns.
    RefPtr<KORVO_KidsControlButton2> self(this);
    KORVO_Layer* layer = gateLayer();
    if (!layer) {
        // Without a layer the pre-open selector still comes before the guarded action, just as it
        // does when a gate is shown.
        selectorPreOpenKids(this);
        reportError("eventReleasedInternal");
        selectorKids(this);
        return;
    }
    // One gate at a time, also while a closing one is still sliding out.
    if (layer->getChildByTag(GATE_TAG)) return;
    // The gate is made before the pre-open selector runs, so on failure the page is not told of a
    // gate that never appears.
    KORVO_KidsControlPopUp* gate = KORVO_KidsControlPopUp::create(EnableSemplifiedKidsControl);
    if (!gate) {
        reportError("create");
        return;
    }
    selectorPreOpenKids(this);
    gate->setTag(GATE_TAG);
    gate->setEnabledManageKeyBackOnExit(EnabledManageKeyBackOnExit);
    gate->setPlayButtonPressedSelector(this, &KORVO_KidsControlButton2::eventUnlocked);
    gate->setClosePanelSelector(this, &KORVO_KidsControlButton2::eventClosePopup);
    layer->addChild(gate, GATE_Z);
}
