/*
 * Stacks the "on" picture over the "off" one and switches between them by visibility alone; both
 * the initial state and each press go through setChecked.
 */
#include "KORVO/KORVO_CheckBox.h"

#include "KORVO/KORVO_AudioEngine.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

KORVO_CheckBox* KORVO_CheckBox::create(const std::string& offPicture, const std::string& onPicture, bool checked) {
    return initAutoreleasedWith(new KORVO_CheckBox(),
                                [&](KORVO_CheckBox* box) { return box->init(offPicture, onPicture, checked); });
}

bool KORVO_CheckBox::init(const std::string& offPicture, const std::string& onPicture, bool checked) {
    if (!initTouchWithFile(offPicture)) return false;
    Sprite* on = Sprite::create(onPicture);
    if (!on) return false;
    setImageCheck(on);
    setChecked(checked);
    return true;
}

void KORVO_CheckBox::setChecked(bool value) {
    Checked = value;
    // With no "on" picture the state is still kept, and setImageCheck applies it when one arrives.
    if (ImageCheck) ImageCheck->setVisible(Checked);
}

void KORVO_CheckBox::setImageCheck(Sprite* value) {
    // Setting the same sprite again must not detach it from its parent.
    if (value == ImageCheck) return;
    if (ImageCheck) ImageCheck->removeFromParent();
    ImageCheck = value;
    if (!ImageCheck) return;
    // Anchor and position at zero put the child's lower left corner on the button's own.
    ImageCheck->setAnchorPoint({0.f, 0.f});
    ImageCheck->setPosition(0.f, 0.f);
    ImageCheck->setVisible(Checked);
    addChild(ImageCheck);
}

void KORVO_CheckBox::eventPressedInternal(Touch* touch) {
    KORVO_TouchObject::eventPressedInternal(touch);
    KORVO_AudioEngine::sharedInstance()->playEffect(SOUND_TAP);
    setChecked(!Checked);
}
