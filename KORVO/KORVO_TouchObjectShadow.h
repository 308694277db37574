#pragma once
// KORVO_TouchObjectShadow: a touch object that can drop a soft dark shadow under itself while a
// page drags it (bone pieces, puzzle pieces). The shadow is a copy of the object's own picture
// (its file, or the frame it shows when it was made from a sprite frame or a texture), drawn
// behind it, a little right of and below it, tinted dark and faded to opacity 60. Hidden, it
// fades to 1, never to 0, and stays as the object's child for the next drag.
//
// The shadow is made on the first showShadow(); an object with no picture to copy gets none, and
// both calls then only keep the visible flag. Errors: create() returns null when the picture
// cannot be loaded.
#include <string>

#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/Size.h"

class KORVO_TouchObjectShadow : public KORVO_TouchObject {
public:
    static constexpr int SHADOW_Z = -1;
    static constexpr uint8_t SHADOW_OPACITY = 60;
    static constexpr uint8_t HIDDEN_OPACITY = 1;
    static constexpr uint8_t SHADOW_GREY = 20;
    // The fade in progress, stopped by the next show or hide.
    static constexpr int FADE_ACTION_TAG = 13;

    static KORVO_TouchObjectShadow* create(const std::string& path);
    static KORVO_TouchObjectShadow* createWithSpriteFrameName(const std::string& name);

    void showShadow();
    void hideShadow();

    virtual engine::Sprite* getShadow() const { return Shadow; }
    // Replaces the shadow child (null: none; the next showShadow makes a new one).
    virtual void setShadow(engine::Sprite* value);
    bool getShadowVisible() const { return shadowVisible; }
    const engine::Vec2& getShadowOffset() const { return shadowOffset; }

    std::string getDescription() const override { return "KORVO_TouchObjectShadow"; }

protected:
    KORVO_TouchObjectShadow();

    engine::Vec2 shadowOffset;
    bool shadowVisible = false;
    engine::Size screenSize;
    engine::Sprite* Shadow = nullptr;  // child

private:
    engine::Sprite* makeShadow();
    void fadeShadow(uint8_t opacity);
};
