/*
 * Turns images, or a bare size, into GL textures whose colours are already multiplied by alpha.
 * Creation goes through init(), which checks the size against the GL limit, allocates the storage
 * and sets the sampling state; create() and update() then work out the opaque flag and the visible
 * rectangle from the image. The GL calls need a current context and leave the texture bound on
 * unit 0.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Works on a copy, so the image keeps its own colours. Adding 127 before the division rounds to
// the nearest value: colour 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves a colour
// unchanged and alpha 0 makes it 0.
std::vector<unsigned char> premultiplied(const Image& image) {
    std::vector<unsigned char> out(image.data(), image.data() + image.byteSize());
    for (size_t i = 0; i < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        out[i] = static_cast<unsigned char>((out[i] * a + 127) / 255);
        out[i + 1] = static_cast<unsigned char>((out[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<unsigned char>((out[i + 2] * a + 127) / 255);
    }
    return out;
}

bool everyPixelOpaque(const Image& image) {
    const uint8_t* pixels = image.data();
    for (size_t i = 3; i < image.byteSize(); i += 4)
        if (pixels[i] != 255) return false;
    return true;
}

// The smallest rectangle holding every pixel with some alpha, from the top-left (empty: none has).
Rect visiblePixels(const Image& image) {
    // The bounds start inverted, so the first visible pixel sets all four, and maxX stays -1 only
    // when there is none.
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    const uint8_t* pixels = image.data();
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width()) * 4;
        for (int x = 0; x < image.width(); ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // The maxima are inclusive, hence the + 1: visible pixels at (2, 1) and (5, 3) give x 2, y 1,
    // width 4, height 3.
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

}  // namespace

Texture2D* Texture2D::create(const Image& image) {
    if (image.empty()) {
        Log::error("Texture2D: cannot make a texture from an empty image");
        return nullptr;
    }
    const auto pixels = premultiplied(image);
    Texture2D* texture = initAutoreleased(new Texture2D(), image.width(), image.height(), pixels.data(), false);
    if (texture) {
        // Premultiplying leaves alpha alone, so the source image can be scanned. These results
        // replace the cautious defaults, not opaque and wholly visible, which render target
        // textures keep.
        texture->opaque_ = everyPixelOpaque(image);
        texture->visible_ = visiblePixels(image);
    }
    return texture;
}

Texture2D* Texture2D::createFromFile(const std::string& path) {
    auto image = Image::load(path);
    if (!image) return nullptr;  // Image::load has logged the reason
    Texture2D* texture = create(*image);
    if (texture) texture->setPath(path);
    return texture;
}

Texture2D* Texture2D::createForRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        Log::error("Texture2D: cannot make a ", pixelsWide, "x", pixelsHigh, " render target texture");
        return nullptr;
    }
    // No pixels are uploaded: the render texture clears its framebuffer once it is attached.
    return initAutoreleased(new Texture2D(), pixelsWide, pixelsHigh, nullptr, true);
}

bool Texture2D::init(int pixelsWide, int pixelsHigh, const unsigned char* premultipliedRgba, bool rowsBottomUp) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Checked before a GL texture is generated, so a refused size leaves nothing to free.
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        Log::error("Texture2D: ", pixelsWide, "x", pixelsHigh, " is larger than the GL limit ", maxSize);
        return false;
    }
    texture_ = GLTexture::generate();
    visible_ = {0.f, 0.f, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    rowsBottomUp_ = rowsBottomUp;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    // Rows are packed without padding. With an alignment of 8, a 3-pixel row of 12 bytes would be
    // read as 16 and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
    // Non-power-of-two textures in GLES 2 allow only clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void Texture2D::setLinearFilter(bool linear) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    // Neither filter uses mipmaps, as only level 0 is ever uploaded.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::update(const Image& image) {
    assert(image.width() == pixelsWide_ && image.height() == pixelsHigh_ && "Texture2D::update: size mismatch");
    const auto pixels = premultiplied(image);
    // A pending batch that samples this texture must see the old pixels.
    if (Renderer* renderer = Renderer::getActive()) renderer->flush();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads four bytes for each pixel of the texture's own size, which is why the image must match
    // it. The storage is reused, so the GL name and filters stay.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixelsWide_, pixelsHigh_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Image rows come top first, even if this texture was made for a render target.
    rowsBottomUp_ = false;
    opaque_ = everyPixelOpaque(image);
    visible_ = visiblePixels(image);
}

}  // namespace engine
