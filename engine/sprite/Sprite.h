#pragma once
// A sprite: a node showing a rectangle of a texture, tinted by its displayed colour and opacity
// (which cascade from its parent when the parent allows). Its content size is the rectangle's size
// (the untrimmed size for trimmed atlas frames). It draws through the renderer's batches: sprites
// in a row with the same texture, program and blend cost one draw call together.
//
// The sprite retains its texture and program. Blend factors default to premultiplied "over" and can
// be set per sprite; a custom program reads the same attributes as the built-in one.
// Errors: create() with a missing or corrupt picture, or an unknown frame name, returns nullptr
// after one log line naming the file or frame.
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite: no texture, draws nothing until given one.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // Shows the whole of the texture (null: nothing).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The region of the texture to show, in pixels from the picture's top-left; sets the content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Shows the frame: its texture and region, keeping the anchor where the untrimmed picture had it.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // A new frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // What the sprite draws with now: its blend, or none when it would replace what is below anyway
    // (an opaque picture at full opacity, "over" blended, by the built-in program).
    BlendFunc drawingBlend() const;
    // Null: the renderer's built-in texture * colour program.
    void setProgram(ShaderProgram* program) { program_ = program; }
    ShaderProgram* getProgram() const { return program_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "Sprite"; }

    // Second phase of construction, for subclasses' own create(); false (after the log line) when
    // the picture or frame is missing.
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    virtual bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

protected:
    Sprite();
    void updateTexCoords();
    std::optional<Rect> visibleArea(const AffineTransform& transform, float x0, float y0, float x1, float y1) const;

    RefPtr<Texture2D> texture_;
    RefPtr<ShaderProgram> program_;
    BlendFunc blend_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;       // trimmed centre minus untrimmed centre, pixels, y up
    Size untrimmedSize_;
    bool flippedX_ = false, flippedY_ = false;
    float u_[4] = {0.f, 1.f, 0.f, 1.f};
    float v_[4] = {1.f, 1.f, 0.f, 0.f};
};

}  // namespace engine
