#include "engine/sprite/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/TextureCache.h"
#include "engine/sprite/detail/QuadTexCoords.h"

namespace engine {

namespace {

// Runs the given init on a fresh sprite and settles its ownership. On failure the sprite is
// deleted directly, as no pool holds it yet; on success its reference goes to the autorelease
// pool, so a caller that wants to keep it must retain it or add it to a parent.
template <class Init>
Sprite* make(Sprite* sprite, Init&& init) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite::Sprite() { anchorPoint_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        Log::error("Sprite: cannot make a sprite without a texture");
        return false;
    }
    if (!Node::init()) return false;
    texture_ = texture;
    // Passing rect.size as the untrimmed size means no trimming: the content is exactly the
    // region.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // A null texture is passed on with an empty rectangle, so that the overload above logs it and
    // fails; asking it for its size here would crash.
    return initWithTexture(texture, texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{}, false);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    // The image loader has logged a failed load already, so the null stops here instead of causing
    // a second log line in initWithTexture.
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        Log::error("Sprite: cannot make a sprite without a sprite frame");
        return false;
    }
    if (!Node::init()) return false;
    // setSpriteFrame is virtual, so a subclass that overrides it also sees its first frame through
    // this call.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        Log::error("Sprite: no sprite frame named '", name, "'");
        return false;
    }
    return initWithSpriteFrame(frame);
}

// Null empties the region and the content size too. The old texture coordinates remain, but draw
// stops at the missing texture before reading them.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    if (texture)
        setTextureRect(Rect{Vec2{}, texture->getContentSize()});
    else
        setTextureRect(Rect{});
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    untrimmedSize_ = untrimmedSize;
    // A plain region has no trim offset; one left from an earlier sprite frame would shift the
    // picture off centre.
    frameOffset_ = {};
    setContentSize(untrimmedSize);
    updateTexCoords();
}

// Takes over the frame's values rather than the frame itself, so the sprite does not depend on the
// frame staying in the cache. A null frame leaves the current picture in place.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    untrimmedSize_ = frame->getOriginalSize();
    frameOffset_ = frame->getOffset();
    setContentSize(untrimmedSize_);
    updateTexCoords();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        Log::error("Sprite: no sprite frame named '", frameName, "'");
        return;
    }
    setSpriteFrame(frame);
}

// Builds a new frame on each call, so its pointer differs from the one given to setSpriteFrame.
// Use isFrameDisplayed to test what is shown.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, frameOffset_, untrimmedSize_);
}

// Compares by value, so a clone of the shown frame also matches. The untrimmed size takes no part
// in the comparison.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == frameOffset_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateTexCoords();
}

void Sprite::updateTexCoords() {
    // Without a texture there is no size to scale by; the setters that supply one call this again
    // after storing it.
    if (!texture_) return;
    const auto coords =
        detail::quadTexCoords(*texture_, rect_, rectRotated_, Rect{Vec2{}, rect_.size});
    // Corners BL, BR, TL, TR: a horizontal flip swaps left and right, a vertical one bottom and top.
    const int order[4] = {(flippedX_ ? 1 : 0) + (flippedY_ ? 2 : 0), (flippedX_ ? 0 : 1) + (flippedY_ ? 2 : 0),
                          (flippedX_ ? 1 : 0) + (flippedY_ ? 0 : 2), (flippedX_ ? 0 : 1) + (flippedY_ ? 0 : 2)};
    // Each corner takes the coordinates of the corner it trades places with. A horizontal flip
    // gives the order 1, 0, 3, 2, a vertical one 2, 3, 0, 1, and both together 3, 2, 1, 0.
    for (int i = 0; i < 4; ++i) {
        u_[i] = coords.u[order[i]];
        v_[i] = coords.v[order[i]];
    }
}

// An opaque picture drawn at full opacity by the built-in program covers what is below whatever the
// "over" blend, so it is drawn with blending off: the same pixels at a fraction of the cost on a
// software rasteriser. A program of its own may make alpha, so it keeps the blend asked for.
BlendFunc Sprite::drawingBlend() const {
    const bool over = blend_ == BlendFunc::alphaPremultiplied() || blend_ == BlendFunc::alphaNonPremultiplied();
    if (over && !program_ && displayedOpacity_ == 255 && texture_ && texture_->isOpaque()) return BlendFunc::disable();
    return blend_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!texture_ || rect_.size.empty() || displayedOpacity_ == 0) return;
    // The trimmed rectangle sits inside the untrimmed content, moved by the frame's offset.
    const float x0 = (untrimmedSize_.width - rect_.size.width) * 0.5f + (flippedX_ ? -frameOffset_.x : frameOffset_.x);
    const float y0 = (untrimmedSize_.height - rect_.size.height) * 0.5f + (flippedY_ ? -frameOffset_.y : frameOffset_.y);
    const float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    const unsigned a = displayedOpacity_;
    const Color4B color{static_cast<uint8_t>(displayedColor_.r * a / 255), static_cast<uint8_t>(displayedColor_.g * a / 255),
                        static_cast<uint8_t>(displayedColor_.b * a / 255), static_cast<uint8_t>(a)};
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    float wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = transform.a * xs[i] + transform.c * ys[i] + transform.tx;
        wy[i] = transform.b * xs[i] + transform.d * ys[i] + transform.ty;
    }
    // Sprites wholly outside the target (or its scissor) cost no vertices.
    const Rect view = renderer.getScissorRect();
    if (std::max({wx[0], wx[1], wx[2], wx[3]}) < view.getMinX() || std::min({wx[0], wx[1], wx[2], wx[3]}) > view.getMaxX() ||
        std::max({wy[0], wy[1], wy[2], wy[3]}) < view.getMinY() || std::min({wy[0], wy[1], wy[2], wy[3]}) > view.getMaxY())
        return;
    const std::optional<Rect> visible = visibleArea(transform, x0, y0, x1, y1);
    if (visible && visible->size.empty()) return;
    if (visible) renderer.pushScissor(*visible);
    Vertex* q = renderer.appendQuads(texture_.get(), program_.get(), drawingBlend(), 1);
    for (int i = 0; i < 4; ++i) {
        q[i].x = wx[i];
        q[i].y = wy[i];
        q[i].color = color;
        q[i].u = u_[i];
        q[i].v = v_[i];
    }
    if (visible) renderer.popScissor();
}

// Where a large picture with wide transparent margins shows, a pixel wider all round for its
// filtering: a scissor of it spares the rasteriser the margins, whose transparent black an "over"
// or adding blend leaves as it finds, and changes no pixel (the quad and its interpolation stay
// the same). None when it is not worth a draw call of its own or cannot be worked out: a frame of
// an atlas, a turned, skewed or flipped sprite, a program or blend of its own.
std::optional<Rect> Sprite::visibleArea(const AffineTransform& transform, float x0, float y0, float x1,
                                        float y1) const {
    constexpr float MIN_SAVED_POINTS = 40000.f;
    const Rect whole{Vec2{}, texture_->getContentSize()};
    if (program_ || rectRotated_ || flippedX_ || flippedY_ || rect_ != whole || transform.b != 0.f ||
        transform.c != 0.f)
        return std::nullopt;
    if (blend_.dst != GL_ONE && blend_.dst != GL_ONE_MINUS_SRC_ALPHA && blend_.dst != GL_ONE_MINUS_SRC_COLOR)
        return std::nullopt;
    const Rect texels = texture_->getVisiblePixels();
    if (texels.size.empty()) return Rect{};
    // Rows count from the picture's top; the sprite's y runs up. A texel more all round.
    const Rect local{x0 + texels.getMinX() - 1.f, y1 - texels.getMaxY() - 1.f, texels.size.width + 2.f,
                     texels.size.height + 2.f};
    const Rect area = transform.apply(local);
    const float saved =
        std::abs(transform.a * transform.d) * (x1 - x0) * (y1 - y0) - area.size.width * area.size.height;
    if (saved < MIN_SAVED_POINTS) return std::nullopt;
    // One more point all round for the rounding of the scissor to pixels.
    return Rect{area.getMinX() - 1.f, area.getMinY() - 1.f, area.size.width + 2.f, area.size.height + 2.f};
}

}  // namespace engine
