/*
 * Draws the named PNG and JPEG pictures of a pack into one grid, each over a checkerboard with its
 * name and pixel size below, and saves the page as a PNG. Names with other extensions take no
 * cell. A picture that cannot be read gets a red block and the label "unreadable" while the sheet
 * goes on; the call fails only when the page cannot be created or written.
 */
#include "tools/assetgen/art/ContactSheet.h"

#include "tools/assetgen/art/Canvas.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr int kCell = 150;
constexpr int kLabel = 26;
constexpr int kColumns = 14;

bool isPicture(const std::string& name) {
    auto ends = [&](const char* ext) {
        const std::string e(ext);
        // The name must be longer than the extension, so a bare ".png" does not count; the
        // comparison is case-sensitive.
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".png") || ends(".jpg");
}

// Any picture gdk-pixbuf reads, as a cairo surface (caller destroys it).
cairo_surface_t* readAny(const std::filesystem::path& file) {
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
    if (!pb) return nullptr;
    const int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const bool alpha = gdk_pixbuf_get_has_alpha(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int ds = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<std::uint32_t*>(dst + y * ds);
        const guchar* p = px + y * stride;
        for (int x = 0; x < w; ++x) {
            const unsigned a = alpha ? p[x * n + 3] : 255;
            // gdk-pixbuf keeps colour unmultiplied while cairo wants it multiplied by alpha: red
            // 200 at alpha 128 becomes 200 * 128 / 255 = 100.
            const unsigned r = p[x * n] * a / 255, g = p[x * n + 1] * a / 255, b = p[x * n + 2] * a / 255;
            d[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // The pixels were written directly into the surface, so cairo must be told before it draws
    // from it.
    cairo_surface_mark_dirty(s);
    g_object_unref(pb);
    return s;
}

}  // namespace

bool ContactSheet::write(const std::filesystem::path& packDir, const std::vector<std::string>& names,
                         const std::filesystem::path& sheet, std::string& error) {
    std::vector<std::string> pictures;
    for (const std::string& n : names)
        if (isPicture(n)) pictures.push_back(n);
    // Rounds up to whole rows: 14 pictures give 27 / 14 = 1 row and 15 give 28 / 14 = 2. With no
    // pictures one row remains, because a canvas needs a positive height.
    const int rows = std::max(1, static_cast<int>((pictures.size() + kColumns - 1) / kColumns));
    Canvas page(kColumns * kCell, rows * (kCell + kLabel));
    if (!page.valid()) {
        error = sheet.string() + ": the sheet is too large";
        return false;
    }
    cairo_t* cr = cairo_create(page.surface());
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Cells fill left to right, then down: index 15 is column 1 of row 1, at x = 150 and y =
        // 176.
        const double x = static_cast<double>(i % kColumns) * kCell;
        const double y = static_cast<double>(i / kColumns) * (kCell + kLabel);
        // The checkerboard makes transparent areas visible. It spans 146 pixels, so the last tile,
        // starting at 140, is trimmed to 6.
        for (int cy = 0; cy < kCell - 4; cy += 10)
            for (int cx = 0; cx < kCell - 4; cx += 10) {
                const bool dark = ((cx + cy) / 10) % 2 != 0;
                cairo_set_source_rgb(cr, dark ? 0.82 : 0.92, dark ? 0.82 : 0.92, dark ? 0.84 : 0.94);
                cairo_rectangle(cr, x + 2 + cx, y + 2 + cy, std::min(10, kCell - 4 - cx), std::min(10, kCell - 4 - cy));
                cairo_fill(cr);
            }
        cairo_surface_t* s = readAny(packDir / pictures[i]);
        const std::string label = pictures[i];
        std::string size = "unreadable";
        if (s) {
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // Pictures are shrunk to fit 144 x 144 but never enlarged: 288 x 144 gets scale 0.5
            // and is drawn 144 x 72, centred with 39 pixels above, while 20 x 20 keeps its size.
            const double scale = std::min(1.0, std::min((kCell - 6.0) / w, (kCell - 6.0) / h));
            // Saved so that this picture's shift and scale do not carry over to its label and the
            // next cells.
            cairo_save(cr);
            cairo_translate(cr, x + (kCell - w * scale) / 2, y + (kCell - h * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
            size = std::to_string(w) + "x" + std::to_string(h);
        } else {
            cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
            cairo_rectangle(cr, x + 2, y + 2, kCell - 4, kCell - 4);
            cairo_fill(cr);
        }
        cairo_save(cr);
        // The clip cuts a long name off before it runs into the neighbouring cell; the restore
        // below lifts it again.
        cairo_rectangle(cr, x, y + kCell, kCell - 2, kLabel);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, x + 3, y + kCell + 11);
        cairo_show_text(cr, label.c_str());
        cairo_move_to(cr, x + 3, y + kCell + 23);
        cairo_show_text(cr, size.c_str());
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    page.flush();
    return page.writePng(sheet, error);
}

}  // namespace assetgen
