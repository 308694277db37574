#pragma once
// A render texture: an offscreen picture that nodes are drawn into, shown on screen by its sprite
// (a child, so the render texture draws like any node). Its pixels are world points 1:1, origin at
// its bottom-left. The node is centred on its position (anchor 0.5, 0.5).
//
//     canvas->begin();               // or beginWithClear(colour)
//     brush->visit(renderer, AffineTransform::identity(), 0);   // or canvas->draw(node)
//     canvas->end();
//
// begin/end nest like brackets and draw through the active renderer (Renderer::getActive()).
// Optional depth-stencil buffer (24/8 bits) for stencil clipping inside the texture.
// Read-back gives straight-alpha images the right way up (row 0 at the top); readPixel() reads one
// pixel without copying the rest, for hit tests. saveToFile writes PNG atomically.
// Errors: create() with a zero or negative size, or a framebuffer the driver refuses, returns
// nullptr with one log line; saveToFile returns false with one log line.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLObject.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;
class Sprite;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int pixelsWide, int pixelsHigh, bool withDepthStencil = false);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(Color4F color);
    void beginWithClear(Color4F color, float depth, int stencil);
    void end();
    bool isDrawing() const { return beginDepth_ > 0; }

    // Between begin and end, or on their own (they then bracket themselves).
    void clear(Color4F color);
    void clearStencil(int value);
    // Draws `node` (and its children) with its own transform taken from the texture's origin.
    void draw(Node* node);

    // The whole picture, top row first, straight alpha.
    std::unique_ptr<Image> newImage();
    // One pixel, (x, y) from the bottom-left, as stored (premultiplied); transparent outside.
    Color4B readPixel(int x, int y);
    bool saveToFile(const std::string& path);

    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    bool hasDepthStencil() const { return depthStencil_ || stencilOnly_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override { return "RenderTexture"; }

    bool init(int pixelsWide, int pixelsHigh, bool withDepthStencil);

protected:
    RenderTexture() = default;

private:
    Renderer& renderer() const;
    std::optional<Rect> shownArea(const AffineTransform& parentTransform) const;

    int pixelsWide_ = 0, pixelsHigh_ = 0;
    RefPtr<Texture2D> texture_;
    GLFramebuffer framebuffer_;
    GLRenderbuffer depthStencil_;  // packed depth 24 / stencil 8
    GLRenderbuffer stencilOnly_;   // when packed buffers are not offered
    int stencilBits_ = 0;
    Sprite* sprite_ = nullptr;     // a child
    int beginDepth_ = 0;
    std::optional<Rect> drawnBounds_;  // where it is not transparent black (none: nowhere); see Renderer
};

}  // namespace engine
