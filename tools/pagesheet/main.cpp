// pagesheet SHOTS_DIR SHEET.png PAGE... -- COLUMN...
//
// Lays shots out on one sheet: a row per page, a column per run (a screen shape and a language,
// e.g. "1024x768_en"). The shot of PAGE in run COLUMN is SHOTS_DIR/COLUMN/PAGE.png; a missing or
// unreadable one is drawn as a red cell, so a page that failed to show stands out. Every cell has
// the same height; a shot keeps its own shape.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kCellHeight = 270;
constexpr double kGap = 12;
constexpr double kLabelWidth = 130;
constexpr double kHeader = 34;

int usage() {
    std::fprintf(stderr, "usage: pagesheet SHOTS_DIR SHEET.png PAGE... -- COLUMN...\n");
    return 2;
}

// The widest shape among the shots of a column, as width over height (4:3 when there is none).
double aspectOf(const std::filesystem::path& dir, const std::vector<std::string>& pages) {
    double aspect = 0;
    for (const std::string& page : pages) {
        cairo_surface_t* shot = cairo_image_surface_create_from_png((dir / (page + ".png")).c_str());
        if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS)
            aspect = std::max(aspect, double(cairo_image_surface_get_width(shot)) /
                                          std::max(1, cairo_image_surface_get_height(shot)));
        cairo_surface_destroy(shot);
    }
    return aspect > 0 ? aspect : 4.0 / 3.0;
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    const std::filesystem::path shots = argv[1], sheetFile = argv[2];
    std::vector<std::string> pages, columns;
    bool inColumns = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            inColumns = true;
        else
            (inColumns ? columns : pages).push_back(argv[i]);
    }
    if (pages.empty() || columns.empty()) return usage();

    std::vector<double> widths, lefts;
    double width = kLabelWidth + kGap;
    for (const std::string& column : columns) {
        lefts.push_back(width);
        widths.push_back(kCellHeight * aspectOf(shots / column, pages));
        width += widths.back() + kGap;
    }
    const double height = kHeader + double(pages.size()) * (kCellHeight + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height));
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "pagesheet: a sheet of %.0f x %.0f cannot be made\n", width, height);
        return 1;
    }
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (size_t c = 0; c < columns.size(); ++c) label(cr, lefts[c], kHeader - 10, columns[c], 20);
    int missing = 0;
    for (size_t r = 0; r < pages.size(); ++r) {
        const double top = kHeader + double(r) * (kCellHeight + kGap);
        label(cr, kGap, top + kCellHeight / 2, pages[r], 18);
        for (size_t c = 0; c < columns.size(); ++c) {
            cairo_surface_t* shot =
                cairo_image_surface_create_from_png((shots / columns[c] / (pages[r] + ".png")).c_str());
            if (cairo_surface_status(shot) != CAIRO_STATUS_SUCCESS) {
                ++missing;
                cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
                cairo_rectangle(cr, lefts[c], top, widths[c], kCellHeight);
                cairo_fill(cr);
            } else {
                const double w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
                const double scale = std::min(widths[c] / w, kCellHeight / h);
                cairo_save(cr);
                cairo_translate(cr, lefts[c], top);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, shot, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(shot);
        }
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(sheet, sheetFile.c_str());
    cairo_surface_destroy(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "pagesheet: %s: %s\n", sheetFile.c_str(), cairo_status_to_string(written));
        return 1;
    }
    if (missing) std::fprintf(stderr, "pagesheet: %d shots missing (red cells)\n", missing);
    return missing ? 1 : 0;
}
