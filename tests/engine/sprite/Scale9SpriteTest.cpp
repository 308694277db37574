/*
 * Draws nine-part sprites and progress bars and reads pixels back to check which part of a picture
 * lands where. The panel helper paints corners, edges and centre in different colours, so the
 * colour at a probe tells which part covers it. Drawn sprites are anchored at their lower left, so
 * a probe's coordinates are local ones plus the position, where one is set.
 */
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/sprite/ProgressBar.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

namespace {
constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255};
}  // namespace

class Scale9SpriteTest : public GLTestContext {
protected:
    // 30x30: 10-pixel red corners, green edges, blue centre.
    Scale9Sprite* panel() {
        Image picture(30, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                // Each bracket adds 1 in an outer band and 0 in the middle, giving 2 in a corner,
                // 1 on an edge and 0 in the centre. (5, 15) gives 1 + 0, so green.
                const int edges = (x < 10 || x >= 20) + (y < 10 || y >= 20);
                picture.setPixel(x, y, edges == 2 ? RED : edges == 1 ? GREEN : BLUE);
            }
        EXPECT_TRUE(picture.saveToPng(temporaryPath("panel.png")));
        Scale9Sprite* sprite = Scale9Sprite::create(temporaryPath("panel.png"), Rect{10.f, 10.f, 10.f, 10.f});
        EXPECT_NE(sprite, nullptr);
        // With smoothing, a middle stretched from 10 to 80 pixels would blend with its neighbour
        // over about 4 pixels, and probes 2 pixels from a seam would miss their colours.
        sprite->getSpriteFrame()->getTexture()->setLinearFilter(false);
        sprite->setAnchorPoint({0.f, 0.f});
        return sprite;
    }
};

TEST_F(Scale9SpriteTest, CornersStayUnscaledWhileEdgesAndCentreStretch) {
    Scale9Sprite* sprite = panel();
    sprite->setContentSize({100.f, 60.f});
    drawFrame(*sprite);
    struct Probe {
        int x, y;
        Color4B expected;
    };
    // At 100x60 the seams lie at x 10 and 90 and at y 10 and 50. Many probes sit about two pixels
    // to one side of a seam, and the last two lie just outside the sprite.
    const Probe probes[] = {
        {5, 5, RED},   {8, 8, RED},   {95, 55, RED},  {92, 52, RED},   {5, 55, RED},  {95, 5, RED},
        {12, 5, GREEN}, {50, 5, GREEN}, {88, 55, GREEN}, {5, 12, GREEN}, {95, 30, GREEN},
        {12, 12, BLUE}, {50, 30, BLUE}, {88, 48, BLUE},
        {102, 30, BLACK}, {50, 62, BLACK},
    };
    for (const Probe& p : probes) EXPECT_TRUE(colorNear(pixel(p.x, p.y), p.expected)) << "at " << p.x << ", " << p.y;
}

TEST_F(Scale9SpriteTest, CornersShrinkTogetherBelowTheirSize) {
    Scale9Sprite* sprite = panel();
    sprite->setContentSize({16.f, 40.f});  // horizontally 8 + 8, vertically unchanged
    drawFrame(*sprite);
    // The columns meet at x 8 with no middle between them, while the rows still split at y 10 and
    // 30.
    EXPECT_TRUE(colorNear(pixel(3, 3), RED));
    EXPECT_TRUE(colorNear(pixel(12, 3), RED));
    EXPECT_TRUE(colorNear(pixel(3, 20), GREEN));
    EXPECT_TRUE(colorNear(pixel(12, 36), RED));
    EXPECT_TRUE(colorNear(pixel(18, 20), BLACK));
}

TEST_F(Scale9SpriteTest, DefaultInsetsAreTheMiddleThird) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(solidTexture(RED, 30, 60), Rect{0.f, 0.f, 30.f, 60.f}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getCapInsets(), (Rect{10.f, 20.f, 10.f, 20.f}));
    EXPECT_EQ(Scale9Sprite::create(temporaryPath("nothing-here.png")), nullptr);
}

TEST_F(Scale9SpriteTest, ProgressBarShowsThePercentageFromItsMidpoint) {
    struct Case {
        float percentage;
        Vec2 midpoint, rate;
        int shownFrom, shownTo;  // columns of the 100-point bar that show
    };
    // The shown width is the clamped percentage of 100 and starts at the midpoint times the hidden
    // rest: 30% with midpoint 1 starts at 1 * 70, 50% with midpoint 0.5 at 0.5 * 50 = 25.
    const Case cases[] = {
        {30.f, {0.f, 0.f}, {1.f, 0.f}, 0, 30},    // growing from the left, as on the dig page
        {30.f, {1.f, 0.f}, {1.f, 0.f}, 70, 100},  // from the right
        {50.f, {0.5f, 0.f}, {1.f, 0.f}, 25, 75},  // from the centre
        {150.f, {0.f, 0.f}, {1.f, 0.f}, 0, 100},  // clamped
        {0.f, {0.f, 0.f}, {1.f, 0.f}, 0, 0},
        {40.f, {0.f, 0.f}, {0.f, 1.f}, 0, 100},   // vertical: every column, part of the height
    };
    for (const Case& c : cases) {
        Sprite* line = Sprite::createWithTexture(solidTexture(GREEN, 100, 20));
        ProgressBar* bar = ProgressBar::create(line);
        ASSERT_NE(bar, nullptr);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        bar->setAnchorPoint({0.f, 0.f});
        bar->setPosition(10.f, 50.f);
        drawFrame(*bar);
        SCOPED_TRACE("percentage " + std::to_string(c.percentage));
        for (int column = 5; column < 100; column += 10) {
            // The end is exclusive: in the centred case column 25 shows and column 75 does not.
            // Row 51 also lies inside the 8 points, y 50 to 58, that the vertical case shows.
            const bool shown = column >= c.shownFrom && column < c.shownTo;
            EXPECT_TRUE(colorNear(pixel(10 + column, 51), shown ? GREEN : BLACK)) << "column " << column;
        }
    }
    EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
}
