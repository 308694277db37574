// The paint page's pens as a child sees them: on screens narrower than 2:1 the pen column sticks
// out of the right edge by only a third of a pen's length (the column's middle lies a sixth of
// its width past the edge), so that third, the tip end, must show the pen's colour plainly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/art/Canvas.h"

namespace assetgen {
namespace {

struct Pen {
    int number;
    int red, green, blue;  // the colour the pen paints with
};
void PrintTo(const Pen& pen, std::ostream* out) {
    *out << "pen_" << pen.number;
}

class PenPicture : public ::testing::TestWithParam<Pen> {};

TEST_P(PenPicture, TheThirdThatShowsOnNarrowScreensIsMostlyThePensColour) {
    const Pen pen = GetParam();
    const Canvas picture = Canvas::readPng(assettest::generatedPack() / ("pen_" + std::to_string(pen.number) + ".png"));
    ASSERT_GT(picture.width(), 0);
    const int shown = picture.width() / 3;  // the tip points left, towards the drawing
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < shown; ++x) {
            const std::uint32_t p = picture.pixel(x, y);  // opaque pixels are not premultiplied
            const int a = static_cast<int>(p >> 24), r = static_cast<int>(p >> 16 & 0xff),
                      g = static_cast<int>(p >> 8 & 0xff), b = static_cast<int>(p & 0xff);
            coloured += a == 255 && std::abs(r - pen.red) <= 10 && std::abs(g - pen.green) <= 10 &&
                        std::abs(b - pen.blue) <= 10;
        }
    }
    const double share = static_cast<double>(coloured) / (shown * picture.height());
    EXPECT_GE(share, 0.25) << "of the shown third in the pen's colour";
}

INSTANTIATE_TEST_SUITE_P(
    Pens, PenPicture,
    ::testing::Values(Pen{1, 0, 0, 0}, Pen{2, 136, 136, 135}, Pen{3, 57, 59, 224}, Pen{4, 0, 153, 255},
                      Pen{5, 0, 246, 255}, Pen{6, 255, 255, 255}, Pen{7, 255, 255, 0}, Pen{8, 255, 227, 69},
                      Pen{9, 255, 180, 0}, Pen{10, 255, 12, 0}, Pen{11, 214, 76, 150}, Pen{12, 255, 153, 204},
                      Pen{13, 148, 101, 25}, Pen{14, 219, 172, 109}, Pen{15, 24, 215, 87}, Pen{16, 0, 150, 52}),
    [](const ::testing::TestParamInfo<Pen>& pen) { return "pen_" + std::to_string(pen.param.number); });

}  // namespace
}  // namespace assetgen
