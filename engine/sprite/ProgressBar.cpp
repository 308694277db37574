/*
 * Draws a sprite's picture cropped to a percentage, as one quad in the bar's own node space. The
 * setters clamp their input, getVisibleRect() turns percentage, midpoint and change rate into a
 * rectangle in content space, and draw() maps that rectangle to the texture and writes the
 * vertices. The sprite supplies texture, program, blending and tint, but its own transform plays
 * no part.
 */
#include "engine/sprite/ProgressBar.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/detail/QuadTexCoords.h"

namespace engine {

ProgressBar::ProgressBar() { anchorPoint_ = {0.5f, 0.5f}; }

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    if (!bar->initWithSprite(sprite)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        Log::error("ProgressBar: cannot make a progress bar without a sprite");
        return false;
    }
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken once here, so a later resize of the sprite does not reach the bar. A null
    // sprite keeps the old size, and draw() then shows nothing.
    if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressBar::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

Rect ProgressBar::getVisibleRect() const {
    const float alpha = percentage_ / 100.f;
    // Along an axis that follows the percentage the shown fraction is alpha, placed so that the
    // midpoint stays where it is in the content.
    const float w = 1.f - barChangeRate_.x * (1.f - alpha);
    const float h = 1.f - barChangeRate_.y * (1.f - alpha);
    // At 25 percent with rate (1, 0) and content 200 by 40, w is 0.25 and h is 1. Midpoint x 0
    // shows 0 to 50, x 1 shows 150 to 200, and x 0.5 shows 75 to 125.
    const float x = midpoint_.x * (1.f - w);
    const float y = midpoint_.y * (1.f - h);
    return {x * contentSize_.width, y * contentSize_.height, w * contentSize_.width, h * contentSize_.height};
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!sprite_ || !sprite_->getTexture() || displayedOpacity_ == 0) return;
    const Rect shown = getVisibleRect();
    // Also guards the divisions below: a visible part with positive sides means the content size
    // is not zero.
    if (shown.size.width <= 0.f || shown.size.height <= 0.f) return;
    const Rect& region = sprite_->getTextureRect();
    // Content is y-up, the picture's rows run from the top; the bar assumes an untrimmed picture.
    const float kx = region.size.width / contentSize_.width, ky = region.size.height / contentSize_.height;
    // Flips the vertical axis: in content 100 high, a part from 0 to 25 starts 75 down from the
    // picture's top.
    const Rect part{shown.getMinX() * kx, (contentSize_.height - shown.getMaxY()) * ky, shown.size.width * kx,
                    shown.size.height * ky};
    const auto coords =
        detail::quadTexCoords(*sprite_->getTexture(), region, sprite_->isTextureRectRotated(), part);
    const unsigned a = displayedOpacity_ * sprite_->getOpacity() / 255u;
    const Color3B tint = sprite_->getColor();
    // Colour is multiplied by the combined alpha. Opacities of 128 and 128 give 64, and a full
    // white channel then also becomes 64.
    const Color4B color{static_cast<uint8_t>(displayedColor_.r * tint.r / 255u * a / 255u),
                        static_cast<uint8_t>(displayedColor_.g * tint.g / 255u * a / 255u),
                        static_cast<uint8_t>(displayedColor_.b * tint.b / 255u * a / 255u), static_cast<uint8_t>(a)};
    Vertex* q = renderer.appendQuads(sprite_->getTexture(), sprite_->getProgram(), sprite_->getBlendFunc(), 1);
    // Corners run bottom left, bottom right, top left, top right; the texture coordinates are read
    // with the same index, so both orders must match.
    const float xs[4] = {shown.getMinX(), shown.getMaxX(), shown.getMinX(), shown.getMaxX()};
    const float ys[4] = {shown.getMinY(), shown.getMinY(), shown.getMaxY(), shown.getMaxY()};
    for (int i = 0; i < 4; ++i) {
        q[i].x = transform.a * xs[i] + transform.c * ys[i] + transform.tx;
        q[i].y = transform.b * xs[i] + transform.d * ys[i] + transform.ty;
        q[i].color = color;
        q[i].u = coords.u[i];
        q[i].v = coords.v[i];
    }
}

}  // namespace engine
