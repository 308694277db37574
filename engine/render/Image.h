#pragma once
// A picture in memory: RGBA, 8 bits a channel, straight (not premultiplied) alpha, top row first.
// Images are loaded from PNG or JPEG files through SDL2_image, made by reading back a render
// texture, and saved as PNG. They are plain values the caller owns; textures copy what they need.
// Errors: a missing, empty or corrupt file gives nullptr and one log line naming the file and the
// fault; saveToPng returns false with one log line and leaves no partial file behind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Image {
public:
    Image() = default;
    // A transparent black picture of the given size.
    Image(int width, int height);
    Image(int width, int height, std::vector<uint8_t> rgba);

    static std::unique_ptr<Image> load(const std::string& path);
    // `nameForLog` names the source in the log line when the data is not a picture.
    static std::unique_ptr<Image> loadFromMemory(const void* data, size_t size, const std::string& nameForLog);

    // Writes a temporary file beside `path` and renames it over `path`, so readers never see half a file.
    bool saveToPng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    // (x, y) counted from the top-left corner.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    void fill(Color4B color);
    void flipVertically();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
