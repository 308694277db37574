#pragma once
// KORVO_ScrollTouchObject: a touch object for the framework's list view, with a grey tint while
// pressed (tagged 12, like a button's press animation) when PressEffectEnabled is set.
// KidsControlEnabled is kept for the list view, which decides whether a row needs the parental
// gate; this class does not read it. Errors: create() returns null when the picture is missing.
#include <string>

#include "KORVO/KORVO_TouchObject.h"

class KORVO_ScrollTouchObject : public KORVO_TouchObject {
public:
    static constexpr int PRESS_ACTION_TAG = 12;
    static constexpr uint8_t PRESSED_GREY = 155;

    static KORVO_ScrollTouchObject* create(const std::string& path);
    static KORVO_ScrollTouchObject* createWithSpriteFrameName(const std::string& name);

    virtual bool getPressEffectEnabled() const { return PressEffectEnabled; }
    virtual void setPressEffectEnabled(bool value) { PressEffectEnabled = value; }
    virtual bool getKidsControlEnabled() const { return KidsControlEnabled; }
    virtual void setKidsControlEnabled(bool value) { KidsControlEnabled = value; }
    virtual void animPressed();
    virtual void animReleased();

    void eventPressedInternal(engine::Touch* touch) override;
    void eventReleasedInternal(engine::Touch* touch) override;
    void eventCancelledInternal(engine::Touch* touch) override;
    void eventSilencedInternal(engine::Touch* touch) override;
    std::string getDescription() const override { return "KORVO_ScrollTouchObject"; }

protected:
    KORVO_ScrollTouchObject() = default;

    bool PressEffectEnabled = false;
    bool KidsControlEnabled = false;
};
