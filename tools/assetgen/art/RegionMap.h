// The colouring page's regions, found the way the paint page finds them: 4-connected
// areas of non-line pixels, a line pixel being opaque (alpha 255) with red, green and
// blue all at most 10. Region 0 stands for line pixels; regions count from 1.
// Built from a canvas, owns its label table; no failure mode (an empty canvas has none).
#pragma once

#include "tools/assetgen/art/Canvas.h"

#include <vector>

namespace assetgen {

class RegionMap {
public:
    explicit RegionMap(const Canvas& drawing);

    static bool isLinePixel(std::uint32_t premultipliedArgb);

    int width() const { return width_; }
    int height() const { return height_; }
    int regionCount() const { return static_cast<int>(sizes_.size()) - 1; }
    int regionAt(int x, int y) const { return labels_[static_cast<size_t>(y) * width_ + x]; }
    // Pixels in region `id` (0 = line pixels).
    int regionSize(int id) const { return sizes_[static_cast<size_t>(id)]; }
    // The region around the figure: the one holding column 1 of the bottom row.
    int outerRegion() const { return width_ > 1 && height_ > 0 ? regionAt(1, height_ - 1) : 0; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<int> labels_;
    std::vector<int> sizes_;
};

}  // namespace assetgen
