// The puzzle landscape, worked out from the page's fixed numbers and the generated pictures' sizes:
// in every aspect class and at every drift, each scenery point lands on screen, clear of the corner
// buttons and the plate, and no layer shows an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/art/Canvas.h"

namespace {

using assetgen::Canvas;

struct Point {
    double x = 0, y = 0;
};
struct Rect {
    double x0, y0, x1, y1;
    bool contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
struct Screen {
    const char* name;
    double W, H;
};
const Screen kScreens[] = {{"4:3", 1024, 768}, {"16:10", 1280, 800}, {"16:9", 1920, 1080}, {"18:9", 2160, 1080}};

// The page's numbers.
constexpr double kTreesDrift = 0.1;                    // of the width, either way (strictly less)
constexpr double kMountainsDrift = 2.5 * kTreesDrift;  // the most they follow the trees
constexpr double kVolcanoDrift = 1.25 * kTreesDrift;
struct Named {
    const char* name;
    Point at;  // y up from the picture's bottom
};
const Named kTreesPoints[] = {{"professor", {950, 320}}, {"egg", {80, 270}},         {"coconut 2", {390, 655}},
                              {"coconut 1", {370, 635}}, {"chameleon", {1219, 380}}, {"left eye", {1181, 298}},
                              {"right eye", {1193, 296}}};
const Named kVolcanoPoints[] = {{"pterodactyl", {245, 543}}, {"crater", {442, 640}}, {"smoke", {440, 619}}};

class PuzzleLandscape : public ::testing::Test {
protected:
    void SetUp() override {
        const auto pack = assettest::generatedPack();
        if (!std::filesystem::exists(pack / "bg_puzzle2.png")) GTEST_SKIP() << "no generated pack in " << pack;
        for (const auto& [file, canvas] :
             {std::pair{"bg_puzzle1.png", &nearest_}, std::pair{"bg_puzzle2.png", &trees_},
              std::pair{"bg_puzzle3.png", &volcano_}, std::pair{"bg_puzzle5.png", &mountains_},
              std::pair{"bg_puzzle6.png", &sky_}, std::pair{"btn_back.png", &back_},
              std::pair{"btn_paint.png", &paint_}, std::pair{"piatto.png", &plate_}}) {
            *canvas = Canvas::readPng(pack / file);
            ASSERT_TRUE(canvas->valid()) << file;
        }
    }
    // The places a scenery point must keep out of: the back and paint buttons and the plate.
    std::vector<std::pair<const char*, Rect>> keepOut(const Screen& s) const {
        const double back = s.H * 0.18, paint = s.H * 0.2, plateH = s.H * 0.2;
        const double backW = back * back_.width() / back_.height(), paintW = paint * paint_.width() / paint_.height();
        return {{"back button", {0, s.H - back, backW, s.H}},
                {"paint button", {s.W - paintW, s.H - paint, s.W, s.H}},
                {"plate", {0, 0, plateH * plate_.width() / plate_.height(), plateH}}};
    }
    void expectPlaced(const Screen& s, const std::string& what, Point p) const {
        const double margin = 0.02 * s.H;
        EXPECT_TRUE(p.x >= margin && p.x <= s.W - margin && p.y >= margin && p.y <= s.H - margin)
            << what << " at (" << p.x << ", " << p.y << ") is off screen";
        for (const auto& [name, r] : keepOut(s)) EXPECT_FALSE(r.contains(p)) << what << " is under the " << name;
    }
    static bool columnClear(const Canvas& c, int x) {
        for (int y = 0; y < c.height(); ++y)
            if (c.alpha(x, y) > 8) return false;
        return true;
    }
    static bool rowClear(const Canvas& c, int y) {
        for (int x = 0; x < c.width(); ++x)
            if (c.alpha(x, y) > 8) return false;
        return true;
    }
    // Straight RGB of an opaque pixel.
    static std::uint32_t rgb(const Canvas& c, int x, int y) { return c.pixel(x, y) & 0xFFFFFFu; }

    Canvas nearest_, trees_, volcano_, mountains_, sky_, back_, paint_, plate_;
};

TEST_F(PuzzleLandscape, EverySceneryPointLandsOnScreenClearOfTheButtonsAndThePlate) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        const double treesScale = s.H / trees_.height() / 1.1;
        const double volcanoScale = s.H / volcano_.height();
        for (double drift : {-kTreesDrift, 0.0, kTreesDrift}) {
            for (const Named& n : kTreesPoints) {
                const Point world{s.W / 2 + drift * s.W + (n.at.x - trees_.width() / 2.0) * treesScale,
                                  s.H - (trees_.height() - n.at.y) * treesScale};
                expectPlaced(s, std::string(n.name) + " at drift " + std::to_string(drift), world);
            }
        }
        for (double drift : {-kVolcanoDrift, 0.0, kVolcanoDrift}) {
            for (const Named& n : kVolcanoPoints) {
                const Point world{s.W / 2 + drift * s.W + (n.at.x - volcano_.width() / 2.0) * volcanoScale,
                                  s.H / 2 + (n.at.y - volcano_.height() / 2.0) * volcanoScale};
                expectPlaced(s, std::string(n.name) + " at drift " + std::to_string(drift), world);
            }
        }
    }
}

TEST_F(PuzzleLandscape, NoDriftShowsALayersEdge) {
    // The trees and the volcano drift with transparent sides; the trees' things stand on rounded
    // mounds, never on the picture's lower edge; the mountains' sky is open above their peaks.
    EXPECT_TRUE(columnClear(trees_, 0));
    EXPECT_TRUE(columnClear(trees_, trees_.width() - 1));
    EXPECT_TRUE(rowClear(trees_, trees_.height() - 1));
    EXPECT_TRUE(columnClear(volcano_, 0));
    EXPECT_TRUE(columnClear(volcano_, volcano_.width() - 1));
    EXPECT_TRUE(rowClear(mountains_, 0));

    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        // The mountains cover the whole width at either end of their drift.
        const double mountainsScale = s.H / mountains_.height() / 1.5;
        const double halfWidth = mountains_.width() * mountainsScale / 2;
        EXPECT_LE(s.W / 2 + kMountainsDrift * s.W - halfWidth, 0.0);
        EXPECT_GE(s.W / 2 - kMountainsDrift * s.W + halfWidth, s.W);
        // Their lower edge falls where the sky picture has the colour of their lowest row.
        const double edge = 0.8 * s.H - mountains_.height() * mountainsScale;
        const int skyRow = static_cast<int>((s.H - edge) / s.H * sky_.height());
        ASSERT_LT(skyRow, sky_.height());
        for (int x : {0, mountains_.width() / 3, mountains_.width() - 1})
            EXPECT_EQ(rgb(mountains_, x, mountains_.height() - 1), rgb(sky_, sky_.width() / 2, skyRow)) << x;
        EXPECT_EQ(rgb(sky_, sky_.width() / 2, std::min(sky_.height() - 1, skyRow + 2)), rgb(sky_, 0, skyRow))
            << "a band, not a line";

        // The nearest layer hangs from the middle down past the bottom, with its grass opaque at the
        // bottom all along, and its top line above the trees' lower edge.
        const double nearestScale = s.W / nearest_.width();
        EXPECT_LE(s.H / 2 - nearest_.height() * nearestScale, 0.0);
        const int bottomRow = static_cast<int>(std::floor(s.H / 2 / nearestScale)) - 1;
        ASSERT_LT(bottomRow, nearest_.height());
        const double treesBottom = s.H - s.H / 1.1;
        const int treesBottomRow = static_cast<int>((s.H / 2 - treesBottom) / nearestScale);
        for (int x = 0; x < nearest_.width(); x += 64) {
            EXPECT_GT(nearest_.alpha(x, bottomRow), 250) << x;
            EXPECT_GT(nearest_.alpha(x, treesBottomRow), 250) << "the grass hides the trees' lower edge at " << x;
        }
    }
}

}  // namespace
