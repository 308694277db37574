#pragma once
// A horizontal (or vertical) progress bar: shows the part of a sprite's picture that the
// percentage uncovers. The midpoint (normalised, in the sprite's content) is where the bar grows
// from: (0, y) grows from the left, (1, y) from the right, (0.5, y) from the centre both ways. The
// bar change rate says which axes follow the percentage: (1, 0) is a horizontal bar, (0, 1) a
// vertical one, (1, 1) shrinks both ways. The bar retains its sprite (not a child) and draws it
// with the bar's own displayed colour and opacity times the sprite's colour and opacity.
// Errors: create() with a null sprite returns nullptr after one log line.
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part of the content, in the bar's own space.
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "ProgressBar"; }

protected:
    ProgressBar();

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
};

}  // namespace engine
