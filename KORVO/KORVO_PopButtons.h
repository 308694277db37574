#pragma once
// KORVO_PopButtons: a group of choices of which one, the active one, always shows. Tapping it pops
// the other choices out in a row (up, down, left or right) with an elastic scale and a "pop.mp3"
// for each; tapping a choice makes it the active one (its variant fades in over the old one) and
// folds the row back with one pop.
//
// Every choice is two buttons: the option that pops out, and its active variant, shown in the
// group's place while that choice is active. The pop and fold animations carry the tag 1345123;
// while any option runs one, the group is animating and ignores taps on its options, and
// showPopButtons / hidePopButtons answer false without doing anything.
// Selectors (target and member function, not retained): change-active with the new active variant,
// menu-displayed and menu-hidden with the active variant.
// Errors: addButton returns false (and adds nothing) when a picture cannot be loaded.
#include <string>
#include <vector>

#include "engine/base/Selector.h"
#include "engine/scene/Node.h"

class KORVO_Button;

enum KORVO_CardinalDirection { CardinalUp = 0, CardinalDown = 1, CardinalLeft = 2, CardinalRight = 3 };

class KORVO_PopButtons : public engine::Node {
public:
    static constexpr int ANIMATION_TAG = 1345123;
    static constexpr const char* POP_SOUND = "pop.mp3";
    static constexpr float POP_SECONDS = 0.3f;
    static constexpr float POP_DELAY_STEP = 0.1f;
    static constexpr float FOLD_SECONDS = 0.2f;
    static constexpr float ELASTIC_PERIOD = 0.5f;
    static constexpr float FADE_SECONDS = 0.5f;

    static KORVO_PopButtons* create();

    virtual bool getMenuVisible() const { return MenuVisible; }
    virtual bool getEnabled() const { return Enabled; }
    virtual void setEnabled(bool value) { Enabled = value; }

    // Pictures may be empty (none), except `active` and `pop`.
    bool addButton(const std::string& active, const std::string& activeSelected, const std::string& pop,
                   const std::string& popSelected, const std::string& disabled, int tag);
    bool addButton(const std::string& active, const std::string& pop, const std::string& disabled, int tag) {
        return addButton(active, "", pop, "", disabled, tag);
    }

    template <class T>
    void setSelectorChangeActiveButton(T* target, void (T::*method)(engine::Ref*)) {
        selectorChangeActive = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorMenuDisplayed(T* target, void (T::*method)(engine::Ref*)) {
        selectorMenuDisplayed = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorMenuHidden(T* target, void (T::*method)(engine::Ref*)) {
        selectorMenuHidden = engine::Selector(target, method);
    }
    void setDirection(KORVO_CardinalDirection value) { direction = value; }
    KORVO_CardinalDirection getDirection() const { return direction; }
    // Gap between popped buttons, in percent of the active button's height (width for left and right).
    void setPadding(float percent) { padding = percent; }
    float getPadding() const { return padding; }

    bool showPopButtons();
    bool hidePopButtons();
    // True when the active variant changed.
    bool setActiveButton(KORVO_Button* option);
    bool isAnitionRunning() const;

    KORVO_Button* getButton(int tag) const;
    void removeButton(int tag);
    KORVO_Button* getActiveButton() const { return activeButton; }
    const std::vector<KORVO_Button*>& getOptions() const { return options; }
    const std::vector<KORVO_Button*>& getActiveVariants() const { return activeVariants; }

    void onBtnActiveClick(engine::Ref* sender);
    void onBtnPopClick(engine::Ref* sender);
    void setupButtonPosition();
    void playEffect();

    void onEnter() override;
    std::string getDescription() const override { return "KORVO_PopButtons"; }

protected:
    KORVO_PopButtons() = default;

private:
    std::vector<KORVO_Button*> options;         // children
    std::vector<KORVO_Button*> activeVariants;  // children, one per option
    KORVO_Button* activeButton = nullptr;
    float padding = 2.f;
    engine::Selector selectorChangeActive;
    engine::Selector selectorMenuDisplayed;
    engine::Selector selectorMenuHidden;
    KORVO_CardinalDirection direction = CardinalUp;
    bool MenuVisible = false;
    bool Enabled = true;
};
