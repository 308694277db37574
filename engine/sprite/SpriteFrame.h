#pragma once
// A sprite frame: a region of a texture that a sprite can show, as atlases describe it. The region
// is in texture pixels from the picture's top-left; `rotated` means the atlas stored the picture
// turned 90 degrees clockwise. A trimmed frame (transparent border cut away in the atlas) keeps its
// original size and the offset of the trimmed centre from the original centre (pixels, y up), so
// sprites keep their anchor where the untrimmed picture had it.
// Frames are reference counted and retain their texture. Errors: a missing picture gives nullptr
// from create() (the image loader logs the file and fault).
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole picture, through the texture cache.
    static SpriteFrame* create(const std::string& filename);
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    SpriteFrame* clone() const;
    bool operator==(const SpriteFrame& other) const;

private:
    bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
