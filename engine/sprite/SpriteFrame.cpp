/*
 * Makes immutable descriptions of a texture region. The factories funnel into the five-argument
 * createWithTexture, which refuses a null texture, so a finished frame has one and users such as
 * Scale9Sprite dereference it without a test.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/sprite/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect{Vec2{}, texture->getContentSize()});
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: no turn, no offset, and an original size equal to the region, which
    // makes a sprite's content size match the region.
    return createWithTexture(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    if (!texture) return nullptr;
    return initAutoreleased(new SpriteFrame(), texture, rect, rotated, offset, originalSize);
}

// Stores the values unchecked; atlas regions are tested against the picture in
// SpriteFrameCache::load before they get here.
bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// The copy is a separate object that refers to the same texture.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

bool SpriteFrame::operator==(const SpriteFrame& other) const {
    return texture_ == other.texture_ && rect_ == other.rect_ && rotated_ == other.rotated_ &&
           offset_ == other.offset_ && originalSize_ == other.originalSize_;
}

}  // namespace engine
