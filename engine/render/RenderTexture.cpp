/*
 * Lets the scene be drawn into a texture and shows that texture through a child sprite. init()
 * builds a framebuffer over the texture, and begin() and end() push and pop it on the active
 * renderer's target stack, so drawing and readback here run inside such a pair. The bounds of what
 * was drawn are handed to the renderer in begin() and taken back in end(). visit() later uses them
 * to limit the sprite to the area that holds paint. Without an active renderer only creation
 * works.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

// Needs a current GL context: glGetString gives null without one, which counts as the extension
// being absent.
bool hasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && std::strstr(list, name) != nullptr;
}

}  // namespace

// A failed init() is deleted directly because the object has not been autoreleased yet. On success
// the caller gets an autoreleased pointer.
RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh, bool withDepthStencil) {
    auto* texture = new RenderTexture();
    if (!texture->init(pixelsWide, pixelsHigh, withDepthStencil)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// Destroying it between begin() and end() would delete a framebuffer that is still pushed as the
// renderer's target.
RenderTexture::~RenderTexture() {
    assert(beginDepth_ == 0 && "RenderTexture destroyed between begin and end");
}

bool RenderTexture::init(int pixelsWide, int pixelsHigh, bool withDepthStencil) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        Log::error("RenderTexture: cannot make a ", pixelsWide, "x", pixelsHigh, " render texture");
        return false;
    }
    if (!Node::init()) return false;
    Renderer* active = Renderer::getActive();
    // Work the renderer still holds goes out first, before the GL bindings change underneath it.
    if (active) active->flush();
    texture_ = Texture2D::createForRenderTarget(pixelsWide, pixelsHigh);
    if (!texture_) return false;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;

    // Creation may happen while another target is bound, so its framebuffer is remembered and
    // bound again before the status is acted on.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    framebuffer_ = GLFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    if (withDepthStencil) {
        // With the packed format one renderbuffer serves both attachment points. Otherwise there
        // is only a stencil buffer and no depth, yet stencilBits_ is 8 either way.
        if (active ? active->supportsPackedDepthStencil() : hasExtension("GL_OES_packed_depth_stencil")) {
            depthStencil_ = GLRenderbuffer::generate();
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_.get());
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_.get());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_.get());
        } else {
            stencilOnly_ = GLRenderbuffer::generate();
            glBindRenderbuffer(GL_RENDERBUFFER, stencilOnly_.get());
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, pixelsWide, pixelsHigh);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilOnly_.get());
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        stencilBits_ = 8;
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A new texture starts transparent with an empty stencil.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the scissor and the write masks, so settings left by earlier drawing could
        // leave parts of the new texture uncleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | (withDepthStencil ? GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : 0u));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("RenderTexture: the driver refuses a ", pixelsWide, "x", pixelsHigh,
                   withDepthStencil ? " framebuffer with depth-stencil" : " framebuffer", " (status ", status, ")");
        return false;
    }
    // Framebuffer, scissor and stencil state were touched above.
    if (active) active->restoreState();

    // Anchored at its corner, the sprite shares the node's origin, and the content size is one
    // unit per pixel. shownArea() relies on this to treat drawn bounds as sprite coordinates.
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setAnchorPoint({0.f, 0.f});
    addChild(sprite_);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)});
    return true;
}

Renderer& RenderTexture::renderer() const {
    Renderer* active = Renderer::getActive();
    assert(active && "RenderTexture needs a renderer");
    return *active;
}

void RenderTexture::begin() {
    Renderer& r = renderer();
    // Nested in its own begin: what the outer one drew so far is part of the picture.
    if (beginDepth_ > 0 && r.getCurrentFramebuffer() == framebuffer_.get()) drawnBounds_ = r.getDrawnBounds();
    // The logical size equals the pixel size, so one unit drawn inside covers one texture pixel.
    r.pushRenderTarget(framebuffer_.get(), pixelsWide_, pixelsHigh_,
                       {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)}, stencilBits_);
    r.setDrawnBounds(drawnBounds_);
    ++beginDepth_;
}

void RenderTexture::beginWithClear(Color4F color) {
    begin();
    renderer().clear(color);
}

// The unnamed float is ignored, and a stencil value of 0 adds no clearStencil() call.
void RenderTexture::beginWithClear(Color4F color, float, int stencil) {
    begin();
    renderer().clear(color);
    if (stencil != 0) renderer().clearStencil(stencil);
}

void RenderTexture::end() {
    assert(beginDepth_ > 0 && "RenderTexture::end without begin");
    // With asserts compiled out, an unmatched end() stops here instead of popping a target that
    // belongs to someone else.
    if (beginDepth_ == 0) return;
    // Read before the pop, while this texture is still the renderer's current target.
    drawnBounds_ = renderer().getDrawnBounds();
    renderer().popRenderTarget();
    --beginDepth_;
}

void RenderTexture::clear(Color4F color) {
    begin();
    renderer().clearColor(color);
    end();
}

void RenderTexture::clearStencil(int value) {
    if (stencilBits_ == 0) return;
    begin();
    renderer().clearStencil(value);
    end();
}

void RenderTexture::draw(Node* node) {
    if (!node) return;
    begin();
    // The identity parent puts the node's own position directly in texture coordinates, wherever
    // its real parent stands.
    node->visit(renderer(), AffineTransform::identity(), FLAGS_TRANSFORM_DIRTY);
    end();
}

std::unique_ptr<Image> RenderTexture::newImage() {
    begin();
    Image pixels = renderer().readPixels(0, 0, pixelsWide_, pixelsHigh_);
    end();
    // Stored premultiplied; images hold straight alpha.
    uint8_t* p = pixels.data();
    for (size_t i = 0; i < pixels.byteSize(); i += 4) {
        const unsigned a = p[i + 3];
        // Alpha 0 would divide by zero, and at 255 straight and premultiplied values are equal.
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The cap matters where a channel exceeds its alpha: 200 at alpha 100 gives 510, held to
        // 255.
        for (size_t c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(std::min(255u, (p[i + c] * 255u + a / 2) / a));
    }
    return std::make_unique<Image>(std::move(pixels));
}

// Gives the colour as stored, still premultiplied, unlike newImage(). Positions outside the
// texture read as transparent black.
Color4B RenderTexture::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_) return {0, 0, 0, 0};
    begin();
    Image one = renderer().readPixels(x, y, 1, 1);
    end();
    return one.pixel(0, 0);
}

bool RenderTexture::saveToFile(const std::string& path) {
    return newImage()->saveToPng(path);
}

void RenderTexture::visit(Renderer& r, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Drawing a texture into itself is undefined in GL; the picture simply is not shown then.
    if (isDrawing() || !visible_) return;
    // No value means the area is unknown and the node draws unclipped; an empty rectangle means
    // nothing was drawn, so the scissor shuts everything out.
    std::optional<Rect> shown = shownArea(parentTransform);
    if (!shown) {
        Node::visit(r, parentTransform, parentFlags);
        return;
    }
    r.pushScissor(*shown);
    Node::visit(r, parentTransform, parentFlags);
    r.popScissor();
}

// Outside what was drawn the picture is transparent black, which an "over" or adding blend leaves
// as it finds: a window-sized canvas with a little paint on it then costs only the paint. The
// area is where the picture shows on the target, a pixel wider all round for its filtering; none
// when that cannot be worked out (the picture turned or skewed, a program or blend of its own).
std::optional<Rect> RenderTexture::shownArea(const AffineTransform& parentTransform) const {
    // Further children could draw outside the painted area, and a custom program could colour
    // transparent texels, so neither may be clipped.
    if (!sprite_ || !sprite_->isVisible() || sprite_->getProgram() || getChildrenCount() != 1) return std::nullopt;
    const GLenum dst = sprite_->getBlendFunc().dst;
    // For a source of zero colour and alpha these three factors all come to 1, leaving the target
    // unchanged. Another factor, such as GL_ZERO, would alter it even where the picture is
    // transparent.
    if (dst != GL_ONE && dst != GL_ONE_MINUS_SRC_ALPHA && dst != GL_ONE_MINUS_SRC_COLOR) return std::nullopt;
    const AffineTransform toTarget = parentTransform * getNodeToParentTransform() * sprite_->getNodeToParentTransform();
    if (toTarget.b != 0.f || toTarget.c != 0.f) return std::nullopt;
    if (!drawnBounds_) return Rect{};
    const Rect& d = *drawnBounds_;
    // This margin is in texture pixels and scales with the picture; the next is added after
    // scaling. At scale 2, bounds at (10, 20) sized 30 x 40 grow to (9, 19) 32 x 42, map to (18,
    // 38) 64 x 84, and end as (17, 37) 66 x 86.
    const Rect area =
        toTarget.apply(Rect{d.getMinX() - 1.f, d.getMinY() - 1.f, d.size.width + 2.f, d.size.height + 2.f});
    // One more point all round for the rounding of the scissor to pixels.
    return Rect{area.getMinX() - 1.f, area.getMinY() - 1.f, area.size.width + 2.f, area.size.height + 2.f};
}

}  // namespace engine
