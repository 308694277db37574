#pragma once
// A nine-slice sprite: a picture cut into a 3x3 grid by its cap insets, drawn at any content size
// with the four corners unscaled, the edges stretched along their length and the centre stretched
// both ways. When the size is smaller than two corners, the corners shrink together instead.
// The cap insets are the centre piece of the picture, in its pixels from the top-left; an empty
// rectangle (the default) means the middle third each way. Trimmed atlas frames are sliced as
// their trimmed rectangle. Tint and opacity cascade as for sprites; blend factors per node.
// Errors: create() with a missing picture or unknown frame returns nullptr after one log line.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect{});
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect{});

    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& capInsets);
    // The insets in use (the middle third when none were given).
    Rect getCapInsets() const;
    // The picture's own size; the content size is the size it is drawn at.
    Size getOriginalSize() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "Scale9Sprite"; }

protected:
    Scale9Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendFunc blend_;
};

}  // namespace engine
