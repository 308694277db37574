/*
 * Wraps one cairo image surface, fills it by cropping, scaling and drawing other canvases, and
 * encodes it as PNG or JPEG. Pixel access goes straight to the surface's memory, so cairo's
 * drawing has to be flushed before pixels are read and direct writes have to be marked dirty
 * before cairo draws again. A canvas without a surface is the invalid state left by a failed
 * creation or a move. Both encoders hand their bytes to the same file writer, which compares them
 * with the old file first.
 */
#include "tools/assetgen/art/Canvas.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cassert>
#include <fstream>
#include <iterator>
#include <utility>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    assert(width > 0 && height > 0 && "a canvas needs a positive size");
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of the surface it returns, not by a null pointer.
    // The failed surface is still released, and the canvas becomes invalid with size 0 x 0.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        width_ = height_ = 0;
    }
}

Canvas::~Canvas() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left as an invalid 0 x 0 canvas, so its destructor has nothing to release and the
// surface keeps one owner.
Canvas::Canvas(Canvas&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test a self-move would destroy the surface and then keep the dangling pointer.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

std::uint32_t* Canvas::row(int y) {
    assert(surface_ && y >= 0 && y < height_);
    auto* data = cairo_image_surface_get_data(surface_);
    // The stride is in bytes and may be larger than width * 4, so the offset is added to the byte
    // pointer before the cast.
    return reinterpret_cast<std::uint32_t*>(data +
                                            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

const std::uint32_t* Canvas::row(int y) const {
    assert(surface_ && y >= 0 && y < height_);
    auto* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                             cairo_image_surface_get_stride(surface_));
}

std::uint32_t Canvas::pixel(int x, int y) const {
    assert(x >= 0 && x < width_);
    return row(y)[x];
}

void Canvas::setPixel(int x, int y, std::uint32_t argb) {
    assert(x >= 0 && x < width_);
    row(y)[x] = argb;
}

// Finishes cairo's pending drawing; call it before reading pixels through row() or pixel().
void Canvas::flush() const {
    if (surface_) cairo_surface_flush(surface_);
}

// Tells cairo that the pixels were changed behind its back; call it after setPixel() or writes
// through row(), before cairo uses the surface again.
void Canvas::markDirty() const {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

Canvas Canvas::copy() const {
    return crop(0, 0, width_, height_);
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    if (!out.valid() || !surface_) return out;
    cairo_t* cr = cairo_create(out.surface_);
    // The negative offset brings source pixel (x, y) to the new origin: with x = 10 and y = 20,
    // pixel (10, 20) lands on (0, 0).
    cairo_set_source_surface(cr, surface_, -x, -y);
    // SOURCE replaces the target pixels, alpha included, so the result is an exact copy and areas
    // beyond the source stay transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    out.flush();
    return out;
}

Canvas Canvas::scaled(int w, int h) const {
    Canvas out(w, h);
    if (!out.valid() || !surface_) return out;
    cairo_t* cr = cairo_create(out.surface_);
    // The axes scale independently, so proportions can change: 100 x 50 scaled to 50 x 50 uses
    // factors 0.5 and 1. The scale is set before the source so that the source is stretched with
    // it.
    cairo_scale(cr, static_cast<double>(w) / width_, static_cast<double>(h) / height_);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    // PAD repeats the edge pixels outward, so the filter does not mix transparency into the
    // borders and fade them.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    out.flush();
    return out;
}

void Canvas::draw(const Canvas& src, double x, double y, double scale, double opacity) {
    if (!surface_ || !src.surface_) return;
    cairo_t* cr = cairo_create(surface_);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, src.surface_, 0, 0);
    if (scale != 1.0) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cr, opacity);
    cairo_destroy(cr);
    flush();
}

bool Canvas::contentBox(int& x, int& y, int& w, int& h, std::uint8_t threshold) const {
    // The limits start inside out, so the first hit sets all four; maxX staying at -1 means that
    // no pixel passed.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int j = 0; j < height_; ++j) {
        const std::uint32_t* r = row(j);
        for (int i = 0; i < width_; ++i) {
            if ((r[i] >> 24) > threshold) {
                if (i < minX) minX = i;
                if (i > maxX) maxX = i;
                if (j < minY) minY = j;
                // Rows are visited top down, so the latest hit is already the lowest one and needs
                // no comparison.
                maxY = j;
            }
        }
    }
    if (maxX < 0) return false;
    x = minX;
    y = minY;
    // Both limits are inclusive, hence the + 1: columns 3 to 7 give a width of 5. The outputs are
    // left untouched when nothing was found.
    w = maxX - minX + 1;
    h = maxY - minY + 1;
    return true;
}

namespace {
// Cairo calls this repeatedly with successive chunks of the PNG; `closure` is the vector that
// collects them in order.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<std::uint8_t> Canvas::encodePng() const {
    std::vector<std::uint8_t> bytes;
    if (surface_) cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes);
    return bytes;
}

bool writeFileIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    {
        // The enclosing scope closes this reader before the same path is opened for writing below.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::error_code ec;
    // `ec` is not examined: a folder that could not be made shows up as the open failure just
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path.string() + ": cannot open for writing";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = path.string() + ": write failed";
        return false;
    }
    return true;
}

bool Canvas::writePng(const std::filesystem::path& path, std::string& error) const {
    if (!surface_) {
        error = path.string() + ": no picture to write";
        return false;
    }
    flush();
    std::vector<std::uint8_t> bytes = encodePng();
    if (bytes.empty()) {
        error = path.string() + ": PNG encoding failed";
        return false;
    }
    return writeFileIfChanged(path, bytes, error);
}

bool Canvas::writeJpeg(const std::filesystem::path& path, int quality, std::string& error) const {
    if (!surface_) {
        error = path.string() + ": no picture to write";
        return false;
    }
    flush();
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width_, height_);
    if (!pixbuf) {
        error = path.string() + ": out of memory for the JPEG";
        return false;
    }
    guchar* dst = gdk_pixbuf_get_pixels(pixbuf);
    const int dstStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* src = row(y);
        // Rows of the pixbuf may be padded, so each one starts at a multiple of its own stride,
        // not of 3 * width.
        guchar* d = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = src[x];
            // A premultiplied colour is never above its alpha, so the sums below fit in a byte:
            // alpha 128 with red 64 gives 64 + 127 = 191, and a fully transparent pixel gives 255.
            const unsigned a = p >> 24;
            // Premultiplied colour over white: c + (255 - a).
            d[3 * x + 0] = static_cast<guchar>(((p >> 16) & 0xff) + (255 - a));
            d[3 * x + 1] = static_cast<guchar>(((p >> 8) & 0xff) + (255 - a));
            d[3 * x + 2] = static_cast<guchar>((p & 0xff) + (255 - a));
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* gerror = nullptr;
    // gdk-pixbuf takes encoder options as pairs of strings ended by a null pointer, so the number
    // is passed as text.
    const std::string q = std::to_string(quality);
    const bool ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &gerror, "quality", q.c_str(), nullptr);
    g_object_unref(pixbuf);
    if (!ok) {
        error = path.string() + ": JPEG encoding failed: " + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        return false;
    }
    std::vector<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(buffer),
                                    reinterpret_cast<std::uint8_t*>(buffer) + size);
    // The encoder allocated the buffer with GLib, so it is copied into the vector and then
    // released with g_free.
    g_free(buffer);
    return writeFileIfChanged(path, bytes, error);
}

Canvas Canvas::readPng(const std::filesystem::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {};
    }
    // The loaded surface need not be ARGB32, so it is repainted into a fresh canvas, which gives
    // row() and pixel() the format they expect.
    Canvas out(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(out.surface_);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    out.flush();
    return out;
}

}  // namespace assetgen
