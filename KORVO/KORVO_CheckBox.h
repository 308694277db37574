#pragma once
// KORVO_CheckBox: a two-state switch. Its own picture is the "off" look; ImageCheck, a child that
// covers it exactly, is the "on" look and shows exactly while Checked. A press flips it: the
// page's pressed selector runs first, so it reads the state the switch had before the press; then
// the switch plays the tap and changes. Errors: create() returns none when a picture is missing.
#include "KORVO/KORVO_TouchObject.h"

class KORVO_CheckBox : public KORVO_TouchObject {
public:
    static constexpr const char* SOUND_TAP = "tap2_fase1.mp3";

    static KORVO_CheckBox* create(const std::string& offPicture, const std::string& onPicture, bool checked);

    virtual bool getChecked() const { return Checked; }
    // Shows the look of the state.
    virtual void setChecked(bool value);
    virtual engine::Sprite* getImageCheck() const { return ImageCheck; }
    // The new "on" look replaces the old one as the child.
    virtual void setImageCheck(engine::Sprite* value);

    void eventPressedInternal(engine::Touch* touch) override;
    std::string getDescription() const override { return "KORVO_CheckBox"; }

protected:
    KORVO_CheckBox() = default;
    bool init(const std::string& offPicture, const std::string& onPicture, bool checked);

    bool Checked = false;
    engine::Sprite* ImageCheck = nullptr;  // child
};
