/*
 * Draws a picture as up to nine quads so that it can take another size while its corners keep
 * their shape. The factories end in initWithSpriteFrame, which sets up the node, stores the cap
 * insets and takes the picture's size as the content size. The insets are kept as given and
 * resolved in getCapInsets, which draw calls each time, so a new frame or new insets need no
 * recomputation. draw then cuts the picture and the content area along matching lines and pairs
 * the pieces.
 */
#include "engine/sprite/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/detail/QuadTexCoords.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { anchorPoint_ = {0.5f, 0.5f}; }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) { return create(filename, Rect{}); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrame::create(filename);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    // A sprite that fails here has not been autoreleased yet, so it is deleted directly; after
    // autorelease the pool owns that reference.
    if (!sprite->initWithSpriteFrame(frame, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        Log::error("Scale9Sprite: no sprite frame named '", name, "'");
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        Log::error("Scale9Sprite: cannot make a nine-slice sprite without a picture");
        return false;
    }
    if (!Node::init()) return false;
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    return true;
}

// Resets the content size to the new picture's size, so a size chosen earlier is lost and has to
// be set again afterwards. The cap insets stay and are clamped to the new picture when next read.
// Null keeps the current frame.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    setContentSize(frame->getRect().size);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }

// This is the size of the frame's rectangle, not the frame's own getOriginalSize(), which also
// counts a trimmed border.
Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getRect().size : Size{}; }

Rect Scale9Sprite::getCapInsets() const {
    const Size size = getOriginalSize();
    // A 30x60 picture without insets gets {10, 20, 10, 20}.
    if (capInsets_.size.empty()) return {size.width / 3.f, size.height / 3.f, size.width / 3.f, size.height / 3.f};
    // Keep the centre inside the picture whatever was asked.
    const float x0 = std::clamp(capInsets_.getMinX(), 0.f, size.width);
    const float y0 = std::clamp(capInsets_.getMinY(), 0.f, size.height);
    // The lower bound is x0, so the width cannot turn negative. With a picture 30 wide, insets
    // from x 10 with width 40 end at 30: the centre is 20 wide and no right column is left.
    const float x1 = std::clamp(capInsets_.getMaxX(), x0, size.width);
    const float y1 = std::clamp(capInsets_.getMaxY(), y0, size.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!frame_ || displayedOpacity_ == 0 || contentSize_.empty()) return;
    const Size original = getOriginalSize();
    const Rect insets = getCapInsets();
    // Picture columns and rows (rows from the top) of the three slices each way.
    const float left = insets.getMinX(), right = original.width - insets.getMaxX();
    const float top = insets.getMinY(), bottom = original.height - insets.getMaxY();
    const float pictureX[4] = {0.f, left, insets.getMaxX(), original.width};
    const float pictureY[4] = {0.f, top, insets.getMaxY(), original.height};
    // Drawn columns, and rows from the bottom; corners shrink together when the size is too small.
    const float sx = left + right > contentSize_.width ? contentSize_.width / (left + right) : 1.f;
    const float sy = top + bottom > contentSize_.height ? contentSize_.height / (top + bottom) : 1.f;
    // With left and right 10 each and a content width of 10, sx is 0.5 and the columns fall at 0,
    // 5, 5, 10; the centre has no width and is skipped below.
    const float drawnX[4] = {0.f, left * sx, contentSize_.width - right * sx, contentSize_.width};
    const float drawnY[4] = {contentSize_.height, contentSize_.height - top * sy, bottom * sy, 0.f};

    const unsigned a = displayedOpacity_;
    // Colour is premultiplied by opacity, multiplying before the integer division: red 200 at
    // opacity 128 gives 200 * 128 / 255 = 100.
    const Color4B color{static_cast<uint8_t>(displayedColor_.r * a / 255), static_cast<uint8_t>(displayedColor_.g * a / 255),
                        static_cast<uint8_t>(displayedColor_.b * a / 255), static_cast<uint8_t>(a)};
    Texture2D& texture = *frame_->getTexture();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect part{pictureX[column], pictureY[row], pictureX[column + 1] - pictureX[column],
                            pictureY[row + 1] - pictureY[row]};
            const float x0 = drawnX[column], x1 = drawnX[column + 1];
            // drawnY descends while the row index grows, so the next entry is the lower edge of
            // this row.
            const float y0 = drawnY[row + 1], y1 = drawnY[row];
            // Empty pieces are dropped before appendQuads, since a quad once appended has to be
            // filled.
            if (part.size.width <= 0.f || part.size.height <= 0.f || x1 <= x0 || y1 <= y0) continue;
            const auto coords = detail::quadTexCoords(texture, frame_->getRect(), frame_->isRotated(), part);
            Vertex* q = renderer.appendQuads(&texture, nullptr, blend_, 1);
            // The corners run bottom-left, bottom-right, top-left, top-right, the same order as
            // the texture coordinates.
            const float xs[4] = {x0, x1, x0, x1};
            const float ys[4] = {y0, y0, y1, y1};
            for (int i = 0; i < 4; ++i) {
                q[i].x = transform.a * xs[i] + transform.c * ys[i] + transform.tx;
                q[i].y = transform.b * xs[i] + transform.d * ys[i] + transform.ty;
                q[i].color = color;
                q[i].u = coords.u[i];
                q[i].v = coords.v[i];
            }
        }
    }
}

}  // namespace engine
