#pragma once
// KORVO_KidsControlPopUp: the parental gate, a panel that asks a grown-up to tap the result of a
// small sum on a 3 x 3 grid of number buttons (1 to 9). Presses count on press, the answer is
// given on release (anywhere: the number buttons take the release even lifted outside). Only a
// release of the right number, with exactly one press since the sum was drawn, passes: it fires
// the play selector and closes the panel. Anything else shakes the panel and costs one of the
// three attempts; a new sum follows, or the panel closes when none is left. Releases during the
// shake, and of touches begun before the current sum, answer nothing.
//
// The close button (on press) and the back key close the gate without passing it; closing hands
// the back key back to the page. The panel's close selector (KORVO_PanelLayer) reports the close.
//
// The simplified layout (2 x 2, addends 1 or 2, more attempts) depends on a configuration this
// game does not have: it is off unless setSimplifiedLayoutAllowed(true) stands in for it.
// Sums come from engine::Random::shared(). Errors: create() returns null when a picture or the
// sum's label cannot be made.
#include <array>

#include "KORVO/KORVO_PanelLayer.h"
#include "engine/base/Selector.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class KORVO_Button;
class KORVO_LabelTTF;

class KORVO_KidsControlPopUp : public KORVO_PanelLayer {
public:
    static constexpr int ATTEMPTS = 3;
    static constexpr int SIMPLIFIED_ATTEMPTS = 5;
    static constexpr int SHAKE_ACTION_TAG = 8239;
    static constexpr int CLOSE_BUTTON_TAG = 100;

    static KORVO_KidsControlPopUp* create(bool simplified);
    // Stands in for the configuration that enables the simplified layout; off by default.
    static void setSimplifiedLayoutAllowed(bool allowed) { simplifiedLayoutAllowed = allowed; }

    template <class T>
    void setPlayButtonPressedSelector(T* target, void (T::*method)(engine::Ref*)) {
        selectorPlayButtonPressed = engine::Selector(target, method);
    }

    virtual bool init(bool simplified);
    void runCloseAnimationAndRemove() override;

    int getAnswer() const { return answer; }
    int getAttempts() const { return attempts; }
    int getPresses() const { return presses; }
    bool isUnlocked() const { return unlocked; }
    bool isSimplified() const { return simplified; }
    bool isShaking() const { return shaking; }
    engine::Sprite* getPanel() const { return panel; }
    KORVO_LabelTTF* getSumLabel() const { return sumLabel; }
    // The number button k (1 to 9, or 1 to 4 simplified), or null.
    KORVO_Button* getNumberButton(int k) const;
    KORVO_Button* getCloseButton() const { return closeButton; }

    std::string getDescription() const override { return "KORVO_KidsControlPopUp"; }

protected:
    KORVO_KidsControlPopUp() = default;

    void onNumberPressed(engine::Ref* sender);
    void onNumberReleased(engine::Ref* sender);
    void onCloseButtonPressed(engine::Ref* sender);
    void drawSum();
    void shake();
    void afterShake();

    engine::Selector selectorPlayButtonPressed;
    engine::Sprite* panel = nullptr;  // child: the node that slides in and out
    int answer = 0;
    int attempts = ATTEMPTS;
    int presses = 0;
    bool unlocked = false;
    bool simplified = false;
    KORVO_LabelTTF* sumLabel = nullptr;  // child of the panel

private:
    static bool simplifiedLayoutAllowed;

    KORVO_Button* closeButton = nullptr;  // child of the panel
    bool shaking = false;
    // Which sum each number button's current press belongs to.
    int sumSerial = 0;
    std::array<int, 10> pressSerial{};
};
