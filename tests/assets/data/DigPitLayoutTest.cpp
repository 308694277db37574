// The dig pits of the generated pack as the dig page lays them out: in every screen shape, at the
// largest size a pit can be drawn, no two pits' earth overlap, none reaches under the buttons in
// the top corners, the progress bar hanging from the top edge or the point the bones fly to, and
// every pit keeps a margin from the screen's sides and bottom. The earth's extent comes from the
// drawn part of the earth pictures, the pits from Cunette4_3.xml.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/art/Canvas.h"

namespace assetgen {
namespace {

struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.bottom << ") - (" << b.right << ", " << b.top << ")";
}

struct Screen {
    const char* name;
    double width, height;
};
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The drawn part of a square earth picture, as fractions of its side, y up from the bottom.
struct Extent {
    double left = 1, bottom = 1, right = 0, top = 0;
};

std::filesystem::path pack() {
    return assettest::generatedPack();
}
Canvas picture(const std::string& name) {
    return Canvas::readPng(pack() / name);
}

class DigPitLayout : public ::testing::TestWithParam<Screen> {
protected:
    // The union of the drawn parts of every earth frame (the first is the largest, but all count).
    static Extent earthExtent() {
        Extent extent;
        for (const char* set : {"dig1_", "dig2_"}) {
            for (int step = 1; step <= 6; ++step) {
                const Canvas frame = Canvas::readPng(pack() / (set + std::to_string(step) + ".png"));
                EXPECT_GT(frame.width(), 0) << set << step;
                int x = 0, y = 0, w = 0, h = 0;
                if (frame.width() == 0 || !frame.contentBox(x, y, w, h, 8)) continue;
                const double side = frame.width();
                extent.left = std::min(extent.left, x / side);
                extent.right = std::max(extent.right, (x + w) / side);
                extent.top = std::max(extent.top, 1 - y / side);
                extent.bottom = std::min(extent.bottom, 1 - (y + h) / side);
            }
        }
        return extent;
    }
};

TEST_P(DigPitLayout, EarthNeverOverlapsAnotherPitTheButtonsOrTheBar) {
    const Screen screen = GetParam();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((pack() / "Cunette4_3.xml").c_str()));
    const double designWidth = doc.select_node("cunettePositions/sfondo/width").node().text().as_double();
    const double designHeight = doc.select_node("cunettePositions/sfondo/height").node().text().as_double();
    ASSERT_GT(designWidth, 0);
    ASSERT_GT(designHeight, 0);
    const Extent extent = earthExtent();
    ASSERT_LT(extent.left, extent.right);

    // The page draws the earth a fifth of the screen height, times up to 1.3, centred on the pit.
    const double side = screen.height / 5 * 1.3;
    std::vector<Box> pits;
    for (const pugi::xpath_node& node : doc.select_nodes("cunettePositions/cunette/cunetta")) {
        const double x = node.node().child("xValue").text().as_double() * screen.width / designWidth;
        const double y = node.node().child("yValue").text().as_double() * screen.height / designHeight;
        pits.push_back({x + (extent.left - 0.5) * side, y + (extent.bottom - 0.5) * side,
                        x + (extent.right - 0.5) * side, y + (extent.top - 0.5) * side});
    }
    ASSERT_EQ(pits.size(), 12u);

    // Buttons: a sixth of the height, square pictures, a hundredth of the height from the corner.
    const Canvas back = picture("btn_back.png"), forward = picture("btn_forward.png"),
                 bar = picture("bar_background2.png");
    ASSERT_GT(back.width(), 0);
    ASSERT_GT(forward.width(), 0);
    ASSERT_GT(bar.width(), 0);
    const double margin = screen.height / 100;
    const double backWidth = screen.height / 6 * back.width() / back.height();
    const double forwardWidth = screen.height / 6 * forward.width() / forward.height();
    const double barHeight = screen.width / 2 * bar.height() / bar.width();
    const std::vector<std::pair<const char*, Box>> keepClear = {
        {"back button", {0, screen.height - margin - screen.height / 6, margin + backWidth, screen.height}},
        {"forward button",
         {screen.width - margin - forwardWidth, screen.height - margin - screen.height / 6, screen.width,
          screen.height}},
        {"bar", {screen.width / 4, screen.height - barHeight, screen.width * 3 / 4, screen.height}},
    };

    // Where the bones fly: (885, 480) on the background, from its top-left corner.
    const double collectX = screen.width * 885 / designWidth,
                 collectY = screen.height - screen.height * 480 / designHeight;
    // A child expects earth that stops short of the screen's edges.
    const double edge = screen.height / 40;

    for (size_t i = 0; i < pits.size(); ++i) {
        EXPECT_GE(pits[i].left, edge) << "pit " << i + 1 << " " << pits[i];
        EXPECT_GE(pits[i].bottom, edge) << "pit " << i + 1 << " " << pits[i];
        EXPECT_LE(pits[i].right, screen.width - edge) << "pit " << i + 1 << " " << pits[i];
        EXPECT_FALSE(pits[i].overlaps({collectX - 1, collectY - 1, collectX + 1, collectY + 1}))
            << "pit " << i + 1 << " over the bones' crate: " << pits[i];
        for (size_t j = i + 1; j < pits.size(); ++j)
            EXPECT_FALSE(pits[i].overlaps(pits[j]))
                << "pits " << i + 1 << " and " << j + 1 << ": " << pits[i] << " " << pits[j];
        for (const auto& [what, box] : keepClear)
            EXPECT_FALSE(pits[i].overlaps(box)) << "pit " << i + 1 << " under the " << what << ": " << pits[i];
    }
}

TEST(DigEarthPictures, TheEarthHidesWhatLiesInThePit) {
    // The pit's picture lies over the middle 1 / 1.45 of the earth's side (the wider of its two
    // sides sets the earth's size); the first earth frame must cover that whole middle cross.
    const double half = 0.5 / 1.45;
    for (const char* set : {"dig1_1.png", "dig2_1.png"}) {
        const Canvas frame = picture(set);
        ASSERT_GT(frame.width(), 0) << set;
        const int side = frame.width();
        auto covered = [&](double fx, double fy) {
            return frame.alpha(static_cast<int>(fx * side), static_cast<int>((1 - fy) * side)) > 200;
        };
        // Samples along the edges of a wide, a tall and a square picture centred in the frame.
        for (double t = 0.0; t <= 1.0; t += 0.125) {
            const double across = 0.5 - half + 2 * half * t;
            EXPECT_TRUE(covered(across, 0.5 + half * 0.3)) << set << " wide picture, top edge at " << across;
            EXPECT_TRUE(covered(0.5 + half * 0.3, across)) << set << " tall picture, right edge at " << across;
            EXPECT_TRUE(covered(across, 0.5 - half)) << set << " bottom edge at " << across;
        }
        EXPECT_TRUE(covered(0.5 - half * 0.3, 0.5 + half)) << set << " the top of a tall picture";
    }
}

INSTANTIATE_TEST_SUITE_P(AspectClasses, DigPitLayout,
                         ::testing::Values(Screen{"4_3", 1024, 768}, Screen{"16_10", 1280, 800},
                                           Screen{"16_9", 1920, 1080}, Screen{"18_9", 2160, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace assetgen
