// The interface pictures as a child sees them: signs and badges are solid, outlined art, not
// see-through boxes waiting for a picture.
#include <gtest/gtest.h>

#include <string>

#include "tools/assetgen/art/Canvas.h"
#include "tools/assetgen/art/SvgRenderer.h"
#include "tools/assetgen/art/UiArt.h"

namespace assetgen {
namespace {

Canvas renderUi(const std::string& name) {
    for (const SvgPicture& picture : UiArt::pictures()) {
        if (picture.name != name) continue;
        std::string error;
        Canvas canvas = SvgRenderer::render(picture.svg, picture.width, picture.height, picture.name, error);
        EXPECT_TRUE(canvas.valid()) << error;
        return canvas;
    }
    ADD_FAILURE() << name << " is not among the interface pictures";
    return {};
}

// Straight colour of a premultiplied pixel.
struct Rgb {
    int r, g, b;
};
Rgb colourAt(const Canvas& c, int x, int y) {
    const std::uint32_t p = c.pixel(x, y);
    const int a = static_cast<int>(p >> 24);
    if (a == 0) return {0, 0, 0};
    auto channel = [&](int shift) { return static_cast<int>((p >> shift) & 0xff) * 255 / a; };
    return {channel(16), channel(8), channel(0)};
}

TEST(UiArt, TheOtherGamesBadgeIsASolidOutlinedMedalWithAStar) {
    const Canvas badge = renderUi("advplaceholder.png");
    ASSERT_TRUE(badge.valid());
    int drawn = 0, seeThrough = 0, ink = 0, gold = 0;
    for (int y = 0; y < badge.height(); ++y) {
        for (int x = 0; x < badge.width(); ++x) {
            const int a = badge.alpha(x, y);
            if (a == 0) continue;
            ++drawn;
            if (a < 240) {
                ++seeThrough;
                continue;
            }
            const Rgb c = colourAt(badge, x, y);
            ink += c.r < 80 && c.g < 60 && c.b < 50;
            gold += c.r > 230 && c.g > 180 && c.g < 225 && c.b < 110;
        }
    }
    const int area = badge.width() * badge.height();
    // A medal, not a panel: round, so its corners stay clear, and it fills a good part of its picture.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{badge.width() - 3, 2}, std::pair{2, badge.height() - 3},
                               std::pair{badge.width() - 3, badge.height() - 3}})
        EXPECT_EQ(badge.alpha(x, y), 0) << x << ", " << y;
    EXPECT_GT(drawn, area / 3);
    EXPECT_EQ(badge.alpha(badge.width() / 2, badge.height() * 43 / 100), 255) << "the middle is solid";
    // Solid paint with soft edges only; a see-through face is what made the old badge look unfinished.
    EXPECT_LT(seeThrough, drawn / 10);
    EXPECT_GT(ink, drawn / 20) << "outlined in ink like the signs";
    EXPECT_GT(gold, drawn / 20) << "a gold star";
}

}  // namespace
}  // namespace assetgen
