#pragma once
// A GL texture holding premultiplied-alpha RGBA pixels. Textures are reference counted: sprites,
// sprite frames and the texture cache retain the ones they use. Pixels uploaded from an Image are
// premultiplied on the way in; a texture made for a render target stores
// its rows bottom-up (see rowsBottomUp()).
// Errors: create() with an empty image or a missing file logs one line and returns nullptr.
#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/GLObject.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    static Texture2D* create(const Image& image);
    static Texture2D* createFromFile(const std::string& path);
    // Rows bottom-up, as a framebuffer writes them; the pixels are undefined until drawn or cleared.
    static Texture2D* createForRenderTarget(int pixelsWide, int pixelsHigh);

    GLuint getName() const { return texture_.get(); }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const { return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)}; }
    // True when row 0 of the GL texture is the bottom of the picture (render targets).
    bool rowsBottomUp() const { return rowsBottomUp_; }
    bool hasPremultipliedAlpha() const { return true; }
    // True when every pixel of the picture has full alpha, so drawing it "over" replaces what is
    // below. Render targets are never taken to be opaque: what is drawn into them is unknown.
    bool isOpaque() const { return opaque_; }
    // The smallest rectangle, in pixels from the picture's top-left, outside which every pixel is
    // transparent black (empty: all are). Render targets: all of them.
    Rect getVisiblePixels() const { return visible_; }

    // Linear filtering (default) or nearest for pixel-exact drawing.
    void setLinearFilter(bool linear);
    // Replaces the pixels; the image must match the texture's size.
    void update(const Image& image);

    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

private:
    bool init(int pixelsWide, int pixelsHigh, const unsigned char* premultipliedRgba, bool rowsBottomUp);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
    Texture2D() = default;

    GLTexture texture_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool rowsBottomUp_ = false;
    bool opaque_ = false;
    Rect visible_;
    std::string path_;
};

}  // namespace engine
