// A picture being made: an owned cairo ARGB32 image surface (premultiplied
// alpha, as cairo keeps it) with the pixel access the art derivations need
// and the two ways a picture leaves the generator, PNG and JPEG.
//
// Canvas is move-only and releases its surface when it dies. Writers return
// false and put one line naming the file and the fault in `error`; a file
// whose bytes would not change is left untouched so reruns stay incremental.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);  // cleared to transparent
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }

    // Premultiplied ARGB in native byte order, as cairo stores it.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    std::uint8_t alpha(int x, int y) const { return static_cast<std::uint8_t>(pixel(x, y) >> 24); }
    // Pixel data access after direct writes through cairo.
    std::uint32_t* row(int y);
    const std::uint32_t* row(int y) const;
    void flush() const;
    void markDirty() const;

    Canvas copy() const;
    // A new canvas holding the rectangle (x, y, w, h); parts outside this canvas are transparent.
    Canvas crop(int x, int y, int w, int h) const;
    // Scaled copy with cairo's best filter.
    Canvas scaled(int w, int h) const;
    // Draws `src` over this canvas with its top-left corner at (x, y), scaled by `scale`.
    void draw(const Canvas& src, double x, double y, double scale = 1.0, double opacity = 1.0);

    // The smallest rectangle holding every pixel with alpha above `threshold`; false when there is none.
    bool contentBox(int& x, int& y, int& w, int& h, std::uint8_t threshold = 0) const;

    std::vector<std::uint8_t> encodePng() const;
    bool writePng(const std::filesystem::path& path, std::string& error) const;
    // JPEG has no alpha: the picture is laid on white first.
    bool writeJpeg(const std::filesystem::path& path, int quality, std::string& error) const;

    // Reads a PNG written by writePng (or any 8-bit PNG); an invalid canvas on failure.
    static Canvas readPng(const std::filesystem::path& path);

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Writes `bytes` to `path` unless the file already holds exactly them.
bool writeFileIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace assetgen
