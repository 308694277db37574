/*
 * Keeps one child sprite as the shadow and reuses it from drag to drag by changing its opacity.
 * showShadow builds it through makeShadow when none is held and hands it to setShadow; later shows
 * and hides go through fadeShadow. The fades share one tag, so a new one replaces the one still
 * running instead of competing with it.
 */
#include "KORVO/KORVO_TouchObjectShadow.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr float FADE_SECONDS = 0.1f;
constexpr float FADE_EASE_RATE = 2.f;
constexpr float OFFSET_OF_HEIGHT = 0.02f;

}  // namespace

KORVO_TouchObjectShadow::KORVO_TouchObjectShadow() : screenSize(Director::getInstance()->getWinSize()) {}

KORVO_TouchObjectShadow* KORVO_TouchObjectShadow::create(const std::string& path) {
    return initAutoreleasedWith(new KORVO_TouchObjectShadow(),
                                [&](KORVO_TouchObjectShadow* object) { return object->initTouchWithFile(path); });
}

KORVO_TouchObjectShadow* KORVO_TouchObjectShadow::createWithSpriteFrameName(const std::string& name) {
    return initAutoreleasedWith(new KORVO_TouchObjectShadow(), [&](KORVO_TouchObjectShadow* object) {
        return object->initTouchWithSpriteFrameName(name);
    });
}

// Shadow is a plain pointer that relies on the child list to keep the sprite alive, so the old
// sprite must not be used after removeFromParent. Passing the sprite already held changes nothing.
void KORVO_TouchObjectShadow::setShadow(Sprite* value) {
    if (value == Shadow) return;
    if (Shadow) Shadow->removeFromParent();
    Shadow = value;
    if (Shadow && Shadow->getParent() != this) addChild(Shadow, SHADOW_Z);
}

Sprite* KORVO_TouchObjectShadow::makeShadow() {
    // Objects made from a frame or a texture have no file name: copy the frame they show.
    if (!filename.empty()) return Sprite::create(filename);
    if (getTexture()) return Sprite::createWithSpriteFrame(getSpriteFrame());
    return nullptr;
}

void KORVO_TouchObjectShadow::fadeShadow(uint8_t opacity) {
    Shadow->stopActionByTag(FADE_ACTION_TAG);
    Action* fade = EaseInOut::create(FadeTo::create(FADE_SECONDS, opacity), FADE_EASE_RATE);
    fade->setTag(FADE_ACTION_TAG);
    Shadow->runAction(fade);
}

void KORVO_TouchObjectShadow::showShadow() {
    shadowVisible = true;
    if (Shadow) {
        fadeShadow(SHADOW_OPACITY);
        return;
    }
    Sprite* shadow = makeShadow();
    // shadowVisible is already true here, and with Shadow still null the next showShadow tries
    // again.
    if (!shadow) return;
    const float h = getContentSize().height;
    // A height of 200 gives (4, -4). The offset is in the object's own space and is worked out
    // only when the shadow is made.
    shadowOffset = {OFFSET_OF_HEIGHT * h, -OFFSET_OF_HEIGHT * h};
    shadow->setAnchorPoint({0.f, 0.f});
    shadow->setPosition(shadowOffset);
    // Starts invisible, so the untinted copy does not flash up before the fade.
    shadow->setOpacity(0);
    setShadow(shadow);
    // The tint carries no tag: a hide within the first 0.1 seconds stops the fade but lets the
    // darkening finish.
    shadow->runAction(TintTo::create(FADE_SECONDS, SHADOW_GREY, SHADOW_GREY, SHADOW_GREY));
    Action* fade = FadeTo::create(FADE_SECONDS, SHADOW_OPACITY);
    fade->setTag(FADE_ACTION_TAG);
    shadow->runAction(fade);
}

void KORVO_TouchObjectShadow::hideShadow() {
    if (!shadowVisible) return;
    shadowVisible = false;
    if (Shadow) fadeShadow(HIDDEN_OPACITY);
}
