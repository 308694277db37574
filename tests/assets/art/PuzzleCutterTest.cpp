// The puzzle pieces put back at their positions rebuild the picture exactly, every piece
// shows part of the figure, and a blank picture yields none.
#include <gtest/gtest.h>

#include "tools/assetgen/art/PuzzleCutter.h"

#include <cairo.h>

namespace assetgen {
namespace {

// A figure that leaves the grid's corner cells nearly empty, as an animal does.
Canvas blobPicture() {
    Canvas c(300, 240);
    cairo_t* cr = cairo_create(c.surface());
    cairo_set_source_rgba(cr, 0.8, 0.4, 0.2, 1.0);
    cairo_arc(cr, 150, 120, 100, 0, 6.2832);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.5);  // half-transparent paint must survive the cut too
    cairo_rectangle(cr, 20, 100, 260, 30);
    cairo_fill(cr);
    cairo_destroy(cr);
    c.flush();
    return c;
}

TEST(PuzzleCutter, PiecesRebuildThePictureExactly) {
    const Canvas picture = blobPicture();
    const std::vector<PuzzlePiece> pieces = PuzzleCutter(3, 3).cut(picture);
    ASSERT_GE(pieces.size(), 4u);
    ASSERT_LE(pieces.size(), 9u);
    std::vector<int> owners(static_cast<size_t>(picture.width()) * picture.height(), 0);
    Canvas rebuilt(picture.width(), picture.height());
    for (const PuzzlePiece& p : pieces) {
        int visible = 0;
        for (int y = 0; y < p.image.height(); ++y)
            for (int x = 0; x < p.image.width(); ++x) {
                const std::uint32_t px = p.image.pixel(x, y);
                if (px == 0) continue;
                ++visible;
                ++owners[static_cast<size_t>(p.y + y) * picture.width() + p.x + x];
                rebuilt.setPixel(p.x + x, p.y + y, px);
            }
        EXPECT_GT(visible, 300) << "piece at " << p.x << "," << p.y;
    }
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.alpha(x, y) <= 24) continue;  // faint edge pixels may be dropped
            ASSERT_EQ(rebuilt.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
            ASSERT_EQ(owners[static_cast<size_t>(y) * picture.width() + x], 1) << x << "," << y;
        }
}

TEST(PuzzleCutter, KnobsInterlockCells) {
    const std::vector<int> labels = PuzzleCutter(2, 1).cellLabels(200, 100);
    // Along the middle row the boundary bulges: some pixels right of x = 100 belong to the left cell or the reverse.
    int crossed = 0;
    for (int x = 80; x < 120; ++x) {
        const int label = labels[static_cast<size_t>(50) * 200 + x];
        if ((x < 100) != (label == 0)) ++crossed;
    }
    EXPECT_GT(crossed, 3);
}

TEST(PuzzleCutter, BlankPictureGivesNoPieces) {
    EXPECT_TRUE(PuzzleCutter(3, 3).cut(Canvas(64, 48)).empty());
    EXPECT_TRUE(PuzzleCutter(3, 3).cut(Canvas()).empty());
}

}  // namespace
}  // namespace assetgen
