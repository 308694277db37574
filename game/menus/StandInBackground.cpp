/*
 * Makes a centred sprite that fills the window exactly, scaling width and height separately, so
 * the picture's proportions may change.
 */
#include "game/menus/StandInBackground.h"

engine::Sprite* StandInBackground::create(const std::string& picture, const engine::Size& window) {
    engine::Sprite* background = engine::Sprite::create(picture);
    if (!background) return nullptr;
    const engine::Size size = background->getContentSize();
    // Guards the divisions below. A 2048 by 1536 picture in a 1024 by 768 window gets scale 0.5
    // both ways.
    if (size.width <= 0.f || size.height <= 0.f) return nullptr;
    background->setScale(window.width / size.width, window.height / size.height);
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(window.width / 2.f, window.height / 2.f);
    return background;
}
