// libFuzzer target: a sprite atlas (plist); every frame it yields must lie inside its picture.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/sprite/SpriteAtlasFile.h"
#include "fuzz/FuzzScratch.h"

namespace {

bool finite(const engine::Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void requireInside(const engine::SpriteAtlasFile::Frame& frame, float pixelsWide, float pixelsHigh) {
    const engine::Rect& rect = frame.rect;
    // A rotated frame covers its height across the picture and its width down. A 10 by 30 frame at
    // x 1000 ends at 1030 when rotated, outside a picture 1024 wide, but at 1010 when upright.
    const float wide = frame.rotated ? rect.size.height : rect.size.width;
    const float high = frame.rotated ? rect.size.width : rect.size.height;
    // Written so that NaN fails every comparison and so every check.
    const bool inside = rect.origin.x >= 0.f && rect.origin.y >= 0.f && wide >= 0.f && high >= 0.f &&
                        rect.origin.x + wide <= pixelsWide && rect.origin.y + high <= pixelsHigh;
    // Offset and original size need only be finite; negative values pass.
    const bool rest =
        finite(frame.offset) && std::isfinite(frame.originalSize.width) && std::isfinite(frame.originalSize.height);
    if (!inside || !rest) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch::get();
    const auto atlas =
        engine::SpriteAtlasFile::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (!atlas) return 0;
    (void)atlas->pictureName();
    // One parsed atlas is checked against two picture sizes. The small, oblong one shows up
    // swapped axes: a 40 by 10 frame at the origin fits 64 by 16 upright, but rotated it is 40
    // high and must not be returned.
    for (const auto [wide, high] : {std::pair{1024.f, 1024.f}, std::pair{64.f, 16.f}}) {
        for (const engine::SpriteAtlasFile::Frame& frame : atlas->framesWithin(wide, high)) {
            requireInside(frame, wide, high);
        }
    }
    return 0;
}
