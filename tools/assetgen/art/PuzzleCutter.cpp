/*
 * Labels each pixel with a grid cell, merges cells that hold too little of the figure, then copies
 * each remaining label out as a cropped image. The label array links the steps: cellLabels() fills
 * it, the merge loop in cut() rewrites it and the copying reads it. As a pixel carries exactly one
 * label, it cannot land in two pieces. Pieces come out in order of label, which counts the cells
 * row by row.
 */
#include "tools/assetgen/art/PuzzleCutter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace assetgen {

namespace {
// Alpha of 24 or less counts as empty when measuring area, contact and crop box, yet such faint
// pixels are still copied if they fall inside the box.
constexpr std::uint8_t kVisible = 24;
}

std::vector<int> PuzzleCutter::cellLabels(int width, int height) const {
    std::vector<int> labels(static_cast<size_t>(width) * height);
    const double cw = static_cast<double>(width) / columns_, ch = static_cast<double>(height) / rows_;
    const double radius = 0.14 * std::min(cw, ch);
    struct Knob {
        double cx, cy;
        int owner;
    };
    std::vector<Knob> knobs;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const int here = r * columns_ + c;
            if (c + 1 < columns_) {  // edge to the right neighbour
                const bool out = (c + r) % 2 == 0;
                // The centre lies 0.75 radius beyond the edge, so the knob overlaps its owner and
                // bulges into the neighbour. With 100 px square cells the radius is 14, the centre
                // is 10.5 px past the edge and the tip 24.5 px.
                knobs.push_back({(c + 1) * cw + (out ? 0.75 : -0.75) * radius, (r + 0.5) * ch, out ? here : here + 1});
            }
            if (r + 1 < rows_) {  // edge to the neighbour below
                // The parity is the reverse of that for right edges, so a cell that pushes a knob
                // to the right receives one from below.
                const bool out = (c + r) % 2 == 1;
                knobs.push_back(
                    {(c + 0.5) * cw, (r + 1) * ch + (out ? 0.75 : -0.75) * radius, out ? here : here + columns_});
            }
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = std::min(columns_ - 1, static_cast<int>(x / cw));
            const int r = std::min(rows_ - 1, static_cast<int>(y / ch));
            int label = r * columns_ + c;
            for (const Knob& k : knobs)
                if (std::hypot(x + 0.5 - k.cx, y + 0.5 - k.cy) < radius) label = k.owner;
            labels[static_cast<size_t>(y) * width + x] = label;
        }
    return labels;
}

std::vector<PuzzlePiece> PuzzleCutter::cut(const Canvas& picture) const {
    std::vector<PuzzlePiece> pieces;
    if (!picture.valid()) return pieces;
    picture.flush();
    const int w = picture.width(), h = picture.height();
    std::vector<int> labels = cellLabels(w, h);
    const int cells = columns_ * rows_;

    auto visible = [&](int x, int y) { return picture.alpha(x, y) > kVisible; };
    // Merge the smallest cell into its best-touching neighbour until every piece is big enough.
    for (;;) {
        std::vector<long> area(static_cast<size_t>(cells), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (visible(x, y)) ++area[static_cast<size_t>(labels[static_cast<size_t>(y) * w + x])];
        long total = 0;
        int used = 0;
        for (long a : area)
            if (a > 0) {
                total += a;
                ++used;
            }
        if (used <= 1) break;
        // A third of the mean visible area of the cells still in use. Areas 900, 800 and 100 give
        // 1800 / 3 / 3 = 200, so the 100 is merged; the next round's limit is 1800 / 2 / 3 = 300
        // and nothing falls below it.
        const long small = total / used / 3;
        int smallest = -1;
        for (int i = 0; i < cells; ++i)
            if (area[static_cast<size_t>(i)] > 0 && area[static_cast<size_t>(i)] < small &&
                (smallest < 0 || area[static_cast<size_t>(i)] < area[static_cast<size_t>(smallest)]))
                smallest = i;
        if (smallest < 0) break;
        std::map<int, long> contact;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x + 1 < w; ++x) {
                const int a = labels[static_cast<size_t>(y) * w + x];
                const int right = labels[static_cast<size_t>(y) * w + x + 1];
                const int below = y + 1 < h ? labels[static_cast<size_t>(y + 1) * w + x] : a;
                if (!visible(x, y)) continue;
                if (a == smallest && right != a && visible(x + 1, y)) ++contact[right];
                if (right == smallest && a != right && visible(x + 1, y)) ++contact[a];
                if (y + 1 < h && visible(x, y + 1) && a != below) {
                    if (a == smallest) ++contact[below];
                    if (below == smallest) ++contact[a];
                }
            }
        if (contact.empty()) break;  // an island: it stays a piece of its own
        int target = contact.begin()->first;
        // Labels are visited in rising order and only a larger count replaces the target, so a tie
        // goes to the lowest label.
        for (const auto& [label, count] : contact)
            if (count > contact[target]) target = label;
        for (int& l : labels)
            if (l == smallest) l = target;
    }

    for (int id = 0; id < cells; ++id) {
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (labels[static_cast<size_t>(y) * w + x] == id && visible(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < 0) continue;
        PuzzlePiece piece;
        piece.x = minX;
        piece.y = minY;
        piece.image = Canvas(maxX - minX + 1, maxY - minY + 1);
        for (int y = minY; y <= maxY; ++y) {
            std::uint32_t* dst = piece.image.row(y - minY);
            const std::uint32_t* src = picture.row(y);
            // The box can also cover pixels of neighbouring pieces; they are cleared so that
            // overlapping boxes do not show a pixel twice.
            for (int x = minX; x <= maxX; ++x)
                dst[x - minX] = labels[static_cast<size_t>(y) * w + x] == id ? src[x] : 0u;
        }
        piece.image.markDirty();
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace assetgen
