#pragma once
// KORVO_KidsControlButton2: a button whose action is kept from the child by a parental gate
// (KORVO_KidsControlPopUp). A tap that ends on the button (or anywhere, with
// DisableCheckTouchInside) opens the gate on the button's first KORVO_Layer ancestor, tag 8238,
// z-order 101; only the gate's right answer runs the guarded action (selectorKids). Closing the
// gate any other way (its close button, the back key, no attempts left) runs nothing but
// selectorClosePopup.
//
// The selector setters decide the kind of button: setSelectorRelease / setSelectorPressed without
// a flag (or with bypass false) make the guarded action; with bypass true they are the ordinary
// touch-object selectors and no gate is ever shown (the paint page's buttons).
//
// The gate calls back into the button through plain selectors: the page must keep the button
// while its gate is open. Errors: outside any KORVO_Layer the action runs without a gate and an
// "Error"/"KidsControl" analytics event is sent; a gate that cannot be made (a missing picture)
// opens nothing, runs nothing and sends the same event.
#include <string>

#include "KORVO/KORVO_Button.h"

class KORVO_Layer;

class KORVO_KidsControlButton2 : public KORVO_Button {
public:
    static constexpr int GATE_TAG = 8238;
    static constexpr int GATE_Z = 101;

    static KORVO_KidsControlButton2* create(const std::string& normal);
    static KORVO_KidsControlButton2* create(const std::string& normal, const std::string& pressed,
                                            const std::string& sound);
    static KORVO_KidsControlButton2* createWithSpriteFrameName(const std::string& normal);
    static KORVO_KidsControlButton2* createWithSpriteFrameName(const std::string& normal, const std::string& pressed,
                                                               const std::string& sound);

    // --- Selectors ------------------------------------------------------------------------------------
    template <class T>
    void setSelectorRelease(T* target, void (T::*method)(engine::Ref*)) { setSelectorRelease(engine::Selector(target, method)); }
    template <class T>
    void setSelectorRelease(T* target, void (T::*method)(engine::Ref*), bool bypass) {
        setSelectorRelease(engine::Selector(target, method), bypass);
    }
    template <class T>
    void setSelectorPressed(T* target, void (T::*method)(engine::Ref*)) { setSelectorPressed(engine::Selector(target, method)); }
    template <class T>
    void setSelectorPressed(T* target, void (T::*method)(engine::Ref*), bool bypass) {
        setSelectorPressed(engine::Selector(target, method), bypass);
    }
    template <class T>
    void setSelectorKids(T* target, void (T::*method)(engine::Ref*)) { selectorKids = engine::Selector(target, method); }
    template <class T>
    void setSelectorClosePopup(T* target, void (T::*method)(engine::Ref*)) {
        selectorClosePopup = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorPreOpenKids(T* target, void (T::*method)(engine::Ref*)) {
        selectorPreOpenKids = engine::Selector(target, method);
    }
    // Clears the bypass and the ordinary released selector; `selector` becomes the guarded action.
    void setSelectorRelease(const engine::Selector& selector) override;
    // Clears the ordinary released selector; bypass: `selector` is the ordinary released selector.
    void setSelectorRelease(const engine::Selector& selector, bool bypass);
    // Clears the bypass; `selector` becomes the guarded action (the pressed selector is untouched).
    void setSelectorPressed(const engine::Selector& selector) override;
    // Bypass: `selector` is the ordinary pressed selector; otherwise the guarded action.
    void setSelectorPressed(const engine::Selector& selector, bool bypass);

    // --- Properties -----------------------------------------------------------------------------------
    virtual bool getEnabledManageKeyBackOnExit() const { return EnabledManageKeyBackOnExit; }
    virtual void setEnabledManageKeyBackOnExit(bool value) { EnabledManageKeyBackOnExit = value; }
    virtual bool getEnableSemplifiedKidsControl() const { return EnableSemplifiedKidsControl; }
    virtual void setEnableSemplifiedKidsControl(bool value) { EnableSemplifiedKidsControl = value; }
    bool getBypassKidsControl() const { return bypassKidsControl; }

    // The gate's answers: the right one, and its closing.
    void eventUnlocked(engine::Ref* sender);
    void eventClosePopup(engine::Ref* sender);

    void eventReleasedInternal(engine::Touch* touch) override;
    std::string getDescription() const override { return "KORVO_KidsControlButton2"; }

protected:
    KORVO_KidsControlButton2() = default;

    bool bypassKidsControl = false;
    engine::Selector selectorKids;
    engine::Selector selectorClosePopup;
    engine::Selector selectorPreOpenKids;
    bool EnabledManageKeyBackOnExit = true;
    bool EnableSemplifiedKidsControl = false;

private:
    KORVO_Layer* gateLayer() const;
    void openGate();
};
