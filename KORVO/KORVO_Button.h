#pragma once
// KORVO_Button: the touch object every button of the game is made of. It gives press feedback
// (a pressed picture, or a shrink or darken animation tagged 12) and the tap sounds: the default
// pair "tap2_fase1.mp3" on press and "tap2_fase2.mp3" on release (even when lifted outside, so
// the click always gets its clack), or one custom sound on press only. A cancelled touch is
// silent. A switch button toggles between its two looks instead of springing back; switch
// buttons in a radio group answer one another.
//
// A press that comes while the previous press animation still runs changes neither look nor
// sound (the page's selector still fires); its release is silent too, so one quick double tap
// sounds as one click-clack. Looks are absolute targets (the rest scale and colour, taken when
// the button enters the scene and again at each press that finds it at rest), so quick taps
// never drift the button's size or colour, and a page may pop a button in or tint it.
//
// The pressed picture is a hidden child covering the button; the button shows it by going to
// opacity 0 itself, without cascading that to the picture.
// Radio buttons are not owned. Errors: create() returns null when a picture cannot be loaded.
#include <string>
#include <vector>

#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/Color.h"

namespace engine {
class Label;
}

enum enumPressEffect { PressEffectDarken = 0, PressEffectShrink = 1, PressEffectShrinkElastic = 2 };

class KORVO_Button : public KORVO_TouchObject {
public:
    static constexpr int PRESS_ACTION_TAG = 12;
    static constexpr const char* SOUND_PRESS = "tap2_fase1.mp3";
    static constexpr const char* SOUND_RELEASE = "tap2_fase2.mp3";
    static constexpr float PERC_SCALE = 0.95f;
    // Large buttons (wider than a quarter of the window) shrink less: 5 % of a big picture is a jump.
    static constexpr float PERC_SCALE_LARGE = 0.985f;
    static constexpr int DARKEN = 100;

    static KORVO_Button* create(const std::string& normal);
    // `pressed` and `sound` may be empty: no pressed picture, the default tap sounds.
    static KORVO_Button* create(const std::string& normal, const std::string& pressed, const std::string& sound);
    static KORVO_Button* createWithSpriteFrameName(const std::string& normal);
    static KORVO_Button* createWithSpriteFrameName(const std::string& normal, const std::string& pressed,
                                                   const std::string& sound);

    using engine::Sprite::init;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& sound);
    virtual bool initWithSpritesFrameName(const std::string& normal, const std::string& pressed,
                                          const std::string& sound);
    virtual void animPressed();
    virtual void animReleased();

    virtual const std::string& getSoundTap() const { return SoundTap; }
    virtual void setSoundTap(const std::string& value) { SoundTap = value; }
    virtual int getFontDimension() const { return FontDimension; }
    virtual void setFontDimension(int value) { FontDimension = value; }
    virtual const engine::Color3B& getLabelColor() const { return LabelColor; }
    virtual enumPressEffect getEffect() const { return Effect; }
    virtual void setEffect(enumPressEffect value) { Effect = value; }
    virtual bool getNoSound() const { return NoSound; }
    virtual void setNoSound(bool value) { NoSound = value; }
    virtual float getPercScale() const { return PercScale; }
    virtual void setPercScale(float value) { PercScale = value; }
    virtual bool getSwitchModality() const { return SwitchModality; }
    virtual void setSwitchModality(bool value) { SwitchModality = value; }
    virtual const std::vector<KORVO_Button*>& getRadioButtons() const { return RadioButtons; }
    virtual void setRadioButtons(const std::vector<KORVO_Button*>& value) { RadioButtons = value; }

    bool getSwitchState() const { return SwitchState; }
    // Shows the look of the new state when it changes on a switch button.
    void setSwitchState(bool on);
    // A centred text label on the button, in LabelColor, FontDimension points (-1: 0.4 of its height).
    void setText(const std::string& text);
    void setLabelColor(const engine::Color3B& color);

    const engine::Vec2& getRestScale() const { return restScale; }
    const engine::Color3B& getRestColor() const { return restColor; }
    engine::Sprite* getPressedImage() const { return pressedImage; }

    void eventPressedInternal(engine::Touch* touch) override;
    void eventReleasedInternal(engine::Touch* touch) override;
    void eventCancelledInternal(engine::Touch* touch) override;
    void eventSilencedInternal(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "KORVO_Button"; }

protected:
    KORVO_Button() = default;
    // The pressed look (true) or the normal one, animated or at once.
    void showLook(bool pressed, bool animated = true);
    void playTap(const std::string& sound) const;

    engine::Vec2 restScale{1.f, 1.f};
    engine::Sprite* pressedImage = nullptr;  // child
    bool SwitchState = false;
    std::string SoundTap;
    int FontDimension = -1;
    engine::Color3B LabelColor = engine::Color3B::black();
    enumPressEffect Effect = PressEffectShrink;
    bool NoSound = false;
    float PercScale = PERC_SCALE;
    bool SwitchModality = false;
    std::vector<KORVO_Button*> RadioButtons;

private:
    void afterPicture(engine::Sprite* pressed, const std::string& normal, const std::string& sound);

    engine::Color3B restColor = engine::Color3B::white();
    bool lookPressed = false;
    bool pressSkipped = false;
    engine::Label* label = nullptr;  // child
};
