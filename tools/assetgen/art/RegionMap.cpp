/*
 * Splits a drawing into numbered regions in two passes over one label table. The first pass marks
 * line pixels 0; the second walks the table in row order and flood-fills from each pixel still at
 * -1, giving it the next number. sizes_ counts pixels per number and also supplies that number,
 * since its length is the next free id.
 */
#include "tools/assetgen/art/RegionMap.h"

namespace assetgen {

bool RegionMap::isLinePixel(std::uint32_t p) {
    return (p >> 24) == 255 && ((p >> 16) & 0xff) <= 10 && ((p >> 8) & 0xff) <= 10 && (p & 0xff) <= 10;
}

RegionMap::RegionMap(const Canvas& drawing) : width_(drawing.width()), height_(drawing.height()) {
    labels_.assign(static_cast<size_t>(width_) * height_, -1);
    sizes_.assign(1, 0);
    // With an invalid canvas sizes_ keeps just its entry for 0, so regionCount() is 0.
    if (!drawing.valid()) return;
    drawing.flush();
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = drawing.row(y);
        for (int x = 0; x < width_; ++x)
            if (isLinePixel(row[x])) {
                labels_[static_cast<size_t>(y) * width_ + x] = 0;
                ++sizes_[0];
            }
    }
    std::vector<int> stack;
    for (int start = 0; start < width_ * height_; ++start) {
        if (labels_[static_cast<size_t>(start)] != -1) continue;
        const int id = static_cast<int>(sizes_.size());
        sizes_.push_back(0);
        labels_[static_cast<size_t>(start)] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++sizes_[static_cast<size_t>(id)];
            const int x = i % width_, y = i / width_;
            // The x tests stop the fill wrapping between rows: at width 5, pixel 5 has x 0, so
            // pixel 4 is no neighbour.
            const int next[4] = {y > 0 ? i - width_ : -1, y + 1 < height_ ? i + width_ : -1, x > 0 ? i - 1 : -1,
                                 x + 1 < width_ ? i + 1 : -1};
            for (int n : next)
                if (n >= 0 && labels_[static_cast<size_t>(n)] == -1) {
                    // Labelling on push, not on pop, keeps a pixel from being stacked and counted
                    // twice.
                    labels_[static_cast<size_t>(n)] = id;
                    stack.push_back(n);
                }
        }
    }
}

}  // namespace assetgen
