// The colouring pages: their outlines must be closed walls for the paint page's
// 4-connected fill, so the area around the figure never leaks inside it, each body part
// gets regions of its own, and the count stays within what the paint page supports.
#include <gtest/gtest.h>

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/DinoCatalog.h"
#include "tools/assetgen/art/DinoPictures.h"
#include "tools/assetgen/art/DinoSource.h"
#include "tools/assetgen/art/LineArt.h"
#include "tools/assetgen/art/RegionMap.h"
#include "tools/assetgen/art/SvgRenderer.h"

#include <set>

namespace assetgen {
namespace {

TEST(RegionMap, FindsTheRegionsOfAClosedRingAndIgnoresSoftInk) {
    // A black square ring: outside, inside, and one half-transparent pixel that is not a wall.
    Canvas c(20, 20);
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x)
            if (x == 4 || x == 15 || y == 4 || y == 15) c.setPixel(x, y, 0xff000000u);
    c.setPixel(15, 10, 0x80000000u);  // a gap of soft ink joins inside and outside
    c.markDirty();
    RegionMap leaky(c);
    EXPECT_EQ(leaky.regionCount(), 1);
    c.setPixel(15, 10, 0xff000000u);
    c.markDirty();
    RegionMap closed(c);
    EXPECT_EQ(closed.regionCount(), 2);
    EXPECT_EQ(closed.regionSize(closed.regionAt(10, 10)), 10 * 10);
    EXPECT_NE(closed.regionAt(10, 10), closed.outerRegion());
    EXPECT_EQ(closed.regionAt(4, 4), 0);
}

class DinosaurLines : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(catalog_.load(artSourceDir() / "dinosaurs.json", error)) << error;
    }
    DinoCatalog catalog_;
};

TEST_F(DinosaurLines, OutlinesAreClosedAndEveryPartHasItsOwnRegion) {
    for (const DinoEntry& e : catalog_.entries()) {
        SCOPED_TRACE(e.name);
        DinoSource source;
        std::string error;
        ASSERT_TRUE(source.load(artSourceDir() / "svg" / "dino" / (std::to_string(e.key) + ".svg"), error)) << error;
        const Canvas outline =
            SvgRenderer::render(source.lineSvg(), DinoPictures::kWidth, DinoPictures::kHeight, source.name(), error);
        ASSERT_TRUE(outline.valid()) << error;
        const RegionMap regions(LineArt::fromOutlineRender(outline));
        EXPECT_GE(regions.regionCount(), 6);
        EXPECT_LE(regions.regionCount(), 99);
        const int outer = regions.outerRegion();
        ASSERT_GT(outer, 0);

        // Solid inside of the figure: opaque in the colour picture with an opaque 4-pixel neighbourhood.
        const Canvas colour = DinoPictures::colourPicture(e, source, error);
        ASSERT_TRUE(colour.valid()) << error;
        int leaks = 0, inside = 0;
        std::set<int> innerRegions;
        for (int y = 4; y < colour.height() - 4; y += 2)
            for (int x = 4; x < colour.width() - 4; x += 2) {
                bool solid = true;
                for (int d = -4; d <= 4 && solid; d += 4)
                    solid = colour.alpha(x + d, y) == 255 && colour.alpha(x, y + d) == 255;
                if (!solid) continue;
                ++inside;
                const int r = regions.regionAt(x, y);
                if (r == outer) ++leaks;
                if (r > 0) innerRegions.insert(r);
            }
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(leaks, 0) << "the surrounding area reaches inside the figure through a gap in the outline";
        // The regions inside are real areas to colour, not specks.
        int big = 0;
        for (int r : innerRegions) big += regions.regionSize(r) >= 400 ? 1 : 0;
        EXPECT_GE(big, 5);
    }
}

}  // namespace
}  // namespace assetgen
