/*
 * Parses SVG text with librsvg and draws it through cairo into a Canvas. Both public calls start
 * in openHandle, which returns a handle the caller must unref, or null with the fault in `error`.
 * Rendering then makes the canvas, draws, drops the context and the handle, and only after that
 * looks at the result.
 */
#include "tools/assetgen/art/SvgRenderer.h"

#include <librsvg/rsvg.h>

namespace assetgen {

namespace {

RsvgHandle* openHandle(const std::string& svg, const std::string& name, std::string& error) {
    if (svg.empty()) {
        error = name + ": empty SVG document";
        return nullptr;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
    if (!handle) {
        error = name + ": SVG does not parse: " + (gerror ? gerror->message : "unknown fault");
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    return handle;
}

}  // namespace

bool SvgRenderer::parses(const std::string& svg, const std::string& name, std::string& error) {
    RsvgHandle* handle = openHandle(svg, name, error);
    if (!handle) return false;
    g_object_unref(handle);
    return true;
}

Canvas SvgRenderer::render(const std::string& svg, int width, int height, const std::string& name, std::string& error) {
    RsvgHandle* handle = openHandle(svg, name, error);
    if (!handle) return {};
    Canvas canvas(width, height);
    if (!canvas.valid()) {
        g_object_unref(handle);
        error = name + ": cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " canvas";
        return {};
    }
    cairo_t* cr = cairo_create(canvas.surface());
    // The viewport is the whole canvas, so librsvg does the scaling. With the default aspect rule
    // a 100x50 viewBox on a 200x200 canvas is drawn 200x100, with 50 clear pixels above and below.
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    GError* gerror = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    g_object_unref(handle);
    canvas.flush();
    if (!ok) {
        error = name + ": SVG does not render: " + (gerror ? gerror->message : "unknown fault");
        if (gerror) g_error_free(gerror);
        return {};
    }
    return canvas;
}

}  // namespace assetgen
