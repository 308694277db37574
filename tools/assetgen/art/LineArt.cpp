#include "tools/assetgen/art/LineArt.h"

namespace assetgen {

Canvas LineArt::fromOutlineRender(const Canvas& render) {
    Canvas out = render.copy();
    if (!out.valid()) return out;
    for (int y = 0; y < out.height(); ++y) {
        std::uint32_t* row = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Grey level of the premultiplied pixel laid over white.
            const unsigned grey = (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3 + (255 - a);
            const unsigned dark = 255 - (grey > 255 ? 255 : grey);
            const unsigned ink = dark >= 110 ? 255 : dark;
            row[x] = ink << 24;  // premultiplied black: colour channels stay 0
        }
    }
    out.markDirty();
    return out;
}

}  // namespace assetgen
