// The region finder's pixel half on small drawings written as text, rows from the top:
//   '#' line (0, 0, 0, 255)     '.' paper (255, 255, 255, 255)     ' ' transparent
//   'a' (10, 10, 10, 255): still a line      'b' (11, 11, 11, 255): not a line
//   'h' (0, 0, 0, 254): not opaque, so not a line      'r' pure red (255, 0, 0, 255)
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "KORVO/KORVO_FloodFill.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// Every row must be as long as the first one, which sets the width, and there must be at least one
// row. A character without a case of its own, '.' included, becomes paper.
engine::Image drawing(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows.front().size());
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c{255, 255, 255, 255};
            switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                case '#':
                    c = {0, 0, 0, 255};
                    break;
                case ' ':
                    c = {0, 0, 0, 0};
                    break;
                case 'a':
                    c = {10, 10, 10, 255};
                    break;
                case 'b':
                    c = {11, 11, 11, 255};
                    break;
                case 'h':
                    c = {0, 0, 0, 254};
                    break;
                case 'r':
                    c = {255, 0, 0, 255};
                    break;
                default:
                    break;
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// The centre of the pixel in `column`, `row` from the top, in the finder's bottom-up points.
Vec2 at(const engine::Image& image, int column, int row) {
    // In a picture 4 high, row 0 gives y = 3.5 and row 3 gives y = 0.5. The half keeps the point
    // off pixel borders, where the finder's rounding would decide the row.
    return {static_cast<float>(column) + 0.5f, static_cast<float>(image.height() - row) - 0.5f};
}

// One call of findRegion and the answer it should give.
struct Seed {
    Vec2 point;  // bottom-up; a pixel centre unless `raw`
    bool raw = false;
    int id = 0;  // expected; 0: nothing found
    // Pixels filled by this call, so it is 0 for a region already known even though its id is
    // returned.
    int count = 0;
};
Seed pixelSeed(int column, int row, int id, int count) {
    // `point` holds column and row from the top for now; the test turns them into a bottom-up
    // point with `at`, as that needs the picture's height.
    return {{float(column), float(row)}, false, id, count};
}
Seed pointSeed(float x, float y, int id, int count) {
    return {{x, y}, true, id, count};
}

// The seeds of a case run in order on one finder and one picture, so a later seed sees what the
// earlier ones filled.
struct FindCase {
    std::string name;
    std::vector<std::string> rows;
    std::vector<Seed> seeds;
    // Regions numbered by the end; seeds that find nothing do not count.
    int counterAfter;
};
// GoogleTest picks this up to show a failing case by name instead of as raw bytes.
void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

class FloodFillFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FloodFillFindTest, FindsTheRegionsInOrder) {
    const FindCase& c = GetParam();
    engine::Image image = drawing(c.rows);
    KORVO_FloodFill finder;
    // The finder works on the image's own pixels, so the image must stay alive and in place as
    // long as the finder is used.
    finder.setup(image.width(), image.height(), 4, image.data());
    for (size_t i = 0; i < c.seeds.size(); ++i) {
        const Seed& seed = c.seeds[i];
        const Vec2 p =
            seed.raw ? seed.point : at(image, static_cast<int>(seed.point.x), static_cast<int>(seed.point.y));
        const KORVO_FloodFill::RegionFound found = finder.findRegion(p);
        EXPECT_EQ(found.id, seed.id) << "seed " << i << " at (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(found.pixelCount, seed.count) << "seed " << i;
    }
    EXPECT_EQ(finder.getRegionCounter(), c.counterAfter);
}

// Counts are the cells reached. In the first case 16 cells less a wall of 4 leave 6 on each side;
// a fill that also went diagonally would slip between the wall's pixels and reach all 12. Of the
// 20 cells with dark greys, the three 'a' stop the fill and 'b' does not, hence 17. The points at
// -0.5 and 3.5 matter because a plain cast to int would turn their column or row into 0, inside
// the picture.
const FindCase kFindCases[] = {
    {"DiagonalWallOfOnePixelBlocks4WayFill",
     {"...#", "..#.", ".#..", "#..."},
     {pixelSeed(0, 0, 1, 6), pixelSeed(3, 3, 2, 6), pixelSeed(1, 1, 1, 0)},
     2},
    {"DarkGreyTenIsALineElevenIsNot",
     {"..a..", "..a..", "..b..", "..a.."},
     {pixelSeed(0, 0, 1, 17), pixelSeed(4, 3, 1, 0), pixelSeed(2, 0, 0, 0)},
     1},
    {"BlackBelowFullAlphaIsNotALine", {"..#..", "..h..", "..#.."}, {pixelSeed(0, 0, 1, 13), pixelSeed(2, 1, 1, 0)}, 1},
    {"PureRedStopsAFillAndFindsNothing",
     {"..r..", "..r..", "..r.."},
     {pixelSeed(0, 0, 1, 6), pixelSeed(4, 0, 2, 6), pixelSeed(2, 1, 0, 0)},
     2},
    {"ASinglePixelRegionFindsNothingAndKeepsTheCounter",
     {"#####", "#.#..", "#####"},
     {pixelSeed(1, 1, 0, 0), pixelSeed(1, 1, 0, 0), pixelSeed(3, 1, 1, 2)},
     1},
    {"PointsOutsideThePictureFindNothing",
     {"....", "....", "...."},
     // y = 0 is the row below the picture (rows count from height - y); x = width is past its right.
     {pointSeed(1.f, 0.f, 0, 0), pointSeed(4.f, 1.f, 0, 0), pointSeed(-0.5f, 1.f, 0, 0), pointSeed(1.f, -0.5f, 0, 0),
      pointSeed(1.f, 3.5f, 0, 0), pointSeed(3.9f, 2.9f, 1, 12)},
     1},
    {"ALineStartFindsNothing", {"..#..", "..#.."}, {pixelSeed(2, 0, 0, 0), pixelSeed(3, 1, 1, 4)}, 1},
    {"AKnownRegionIsLookedUpNotFilledAgain",
     {"...", "###", "..."},
     {pixelSeed(0, 0, 1, 3), pixelSeed(2, 0, 1, 0), pixelSeed(1, 2, 2, 3), pixelSeed(0, 0, 1, 0)},
     2},
    {"TransparentPaperFillsLikeOpaquePaper", {"  #..", "  #.."}, {pixelSeed(0, 1, 1, 4), pixelSeed(4, 0, 2, 4)}, 2},
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Drawings, FloodFillFindTest, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase>& param) { return param.param.name; });

TEST(FloodFillTest, FilledPixelsTurnRedAndTakeTheRegionIdAndNothingElseChanges) {
    engine::Image image = drawing({"..#..", ".b#..", "..#.."});
    // A copy, because the fill below overwrites the pixels of `image`.
    const engine::Image before = image;
    KORVO_FloodFill finder;
    finder.setup(image.width(), image.height(), 4, image.data());
    ASSERT_EQ(finder.findRegion(at(image, 0, 0)).id, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Columns 0 and 1 are the region, with the 'b' in the middle row part of it. The paper
            // right of the line belongs to no region yet and keeps id 0.
            const bool inside = x < 2;
            EXPECT_EQ(finder.regionAt(x, y), inside ? 1 : 0) << x << ", " << y;
            // Red replaces the colour but the pixel's own alpha is kept.
            const Color4B expected = inside ? Color4B{255, 0, 0, before.pixel(x, y).a} : before.pixel(x, y);
            EXPECT_EQ(image.pixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(FloodFillTest, TheMaskCoversTheRegionsBoxWithItsPositionFromTheBottomLeft) {
    // An L-shaped region in a 7 x 6 picture: box columns 1..3, rows 1..3 from the top.
    engine::Image image = drawing({"#######", "#..####", "#.#####", "#...###", "#######", "......."});
    KORVO_FloodFill finder;
    finder.setup(image.width(), image.height(), 4, image.data());
    // 2 + 1 + 3 pixels in the three rows.
    ASSERT_EQ(finder.findRegion(at(image, 1, 1)).pixelCount, 6);
    const Color4B in{0, 0, 0, 255}, out{0, 0, 0, 0};
    // No id is passed: the mask is of the region just found, so it has to be made before the next
    // find.
    const engine::Image mask = finder.makeMask(in, out);
    ASSERT_EQ(mask.width(), 3);
    ASSERT_EQ(mask.height(), 3);
    // Rows from the top, like the picture; the dots are cells of the box outside the region.
    const char* expected[] = {"xx.", "x..", "xxx"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(mask.pixel(x, y), expected[y][x] == 'x' ? in : out) << x << ", " << y;
    // Box rows 1..3 from the top of 6: its bottom row is row 3, two rows above the picture's bottom.
    EXPECT_EQ(finder.getRegionPosition(1), (Vec2{1.f, 2.f}));
    const KORVO_FloodFill::Box& box = finder.getLastBox();
    // Both ends are inclusive, so the width is 3 - 1 + 1 = 3. The box's rows count from the top,
    // unlike the position above: bottom row 3 of 6 becomes 6 - 1 - 3 = 2.
    EXPECT_EQ(box.minX, 1);
    EXPECT_EQ(box.maxX, 3);
    EXPECT_EQ(box.minY, 1);
    EXPECT_EQ(box.maxY, 3);
}

TEST(FloodFillTest, RegionsPastNinetyNineGetIdsAndPositionsToo) {
    // 120 cells of two pixels each, walled in, one on every other row.
    std::vector<std::string> rows;
    // Each cell adds its own row and a wall row, so the picture is 4 x 240 and cell i lies in row
    // 2i.
    for (int i = 0; i < 120; ++i) {
        rows.push_back("#..#");
        rows.push_back("####");
    }
    engine::Image image = drawing(rows);
    KORVO_FloodFill finder;
    finder.setup(image.width(), image.height(), 4, image.data());
    // Cells are visited from the top, so cell i gets id i + 1.
    for (int i = 0; i < 120; ++i) ASSERT_EQ(finder.findRegion(at(image, 1, 2 * i)).id, i + 1) << "cell " << i;
    EXPECT_EQ(finder.getRegionCounter(), 120);
    // Cell i's row from the top is 2i, so its bottom-left corner is 240 - 2i - 1 up.
    EXPECT_EQ(finder.getRegionPosition(100), (Vec2{1.f, static_cast<float>(240 - 2 * 99 - 1)}));
    EXPECT_EQ(finder.getRegionPosition(120), (Vec2{1.f, 240.f - 2.f * 119.f - 1.f}));
    // Cell 99 again, through its other pixel: the id must be stored for every pixel filled, and
    // without being cut short at two digits.
    EXPECT_EQ(finder.findRegion(at(image, 2, 2 * 99)).id, 100);
}

TEST(FloodFillTest, AFillThatFindsTheStartOnALineOrFilledAnswersWithoutFilling) {
    engine::Image image = drawing({"#.", "r."});
    KORVO_FloodFill finder;
    finder.setup(image.width(), image.height(), 4, image.data());
    // floodfill takes column and row from the top, not a point. The start is a line at (0, 0),
    // giving -1, and already red at (0, 1), giving 0; column 1 holds two paper pixels, giving
    // their count.
    EXPECT_EQ(finder.floodfill(0, 0, image.data(), 2, 2, 4, KORVO_FloodFill::FILL_COLOR), -1);
    EXPECT_EQ(finder.floodfill(0, 1, image.data(), 2, 2, 4, KORVO_FloodFill::FILL_COLOR), 0);
    EXPECT_EQ(finder.floodfill(1, 0, image.data(), 2, 2, 4, KORVO_FloodFill::FILL_COLOR), 2);
}

}  // namespace

// The masks' textures: made on a region's first finding, looked up by id afterwards.

namespace {

// Sprites and their textures need a GL context, which the tests above do without.
class FloodFillMaskTest : public GLTestContext {};

TEST_F(FloodFillMaskTest, ARegionFoundAgainReusesItsMaskWithItsFirstColours) {
    engine::Image image = drawing({"...#....", "...#....", "...#...."});
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    {
        // The inner block ends the finder's life before the last check, which looks at what its
        // destruction leaves in the cache.
        KORVO_FloodFill finder;
        finder.setup(image.width(), image.height(), 4, image.data());
        // Column 5 lies in the right-hand region, columns 4 to 7 over all three rows: a 4 x 3 mask
        // placed at (4, 0). The sprite's tag is the region's id and its anchor the bottom left, so
        // it lies right over the region.
        engine::Sprite* first = finder.startFilling(at(image, 5, 1), {0, 0, 0, 255}, {0, 0, 0, 0});
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getTag(), 1);
        EXPECT_EQ(first->getAnchorPoint(), (Vec2{0.f, 0.f}));
        EXPECT_EQ(first->getPosition(), (Vec2{4.f, 0.f}));
        EXPECT_EQ(first->getContentSize(), engine::Size(4.f, 3.f));
        engine::Texture2D* mask = cache.getTextureForKey("texmask_1");
        ASSERT_NE(mask, nullptr);
        // Other colours, the same region: the cached mask, the counter unmoved.
        engine::Sprite* again = finder.startFilling(at(image, 7, 2), {255, 255, 255, 255}, {255, 0, 0, 255});
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getTexture(), mask);
        EXPECT_EQ(again->getTag(), 1);
        EXPECT_EQ(finder.getRegionCounter(), 1);
        // The left side is found second and so gets id 2, though it comes first in the picture;
        // ids follow the order of finding.
        ASSERT_NE(finder.startFilling(at(image, 0, 0), {0, 0, 0, 255}, {0, 0, 0, 0}), nullptr);
        EXPECT_NE(cache.getTextureForKey("texmask_2"), nullptr);
        // A mask that left the cache: the region is still known, but there is no sprite for it.
        cache.removeTextureForKey("texmask_1");
        // The pixels are already red, so the region is only looked up, not filled and masked anew.
        // Callers must be ready for null here.
        EXPECT_EQ(finder.startFilling(at(image, 5, 1), {0, 0, 0, 255}, {0, 0, 0, 0}), nullptr);
        EXPECT_EQ(finder.getRegionCounter(), 2);
    }
    EXPECT_EQ(cache.getTextureForKey("texmask_2"), nullptr) << "the finder takes its masks with it";
}

}  // namespace
