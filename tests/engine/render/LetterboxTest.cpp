/*
 * Checks how Renderer fits worlds of various proportions into the drawable: first the fitWorld
 * arithmetic alone, then drawn frames read back as pixels. The drawing tests call setScreenTarget
 * with a new world size before they begin a frame. Clearly different colours tell which step wrote
 * a pixel: bar, clear, unclipped quad or clipped quad. The last test makes sure a RenderTexture
 * drawn mid-frame neither uses nor disturbs the screen's fit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/GLTestContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Corners run bottom-left, bottom-right, top-left, top-right, and the v coordinate is 1 at the
// bottom and 0 at the top. These four vertices are the one quad that drawQuads is told to draw.
std::vector<Vertex> quad(float x, float y, float w, float h, Color4B color) {
    return {{x, y, color, 0.f, 1.f},
            {x + w, y, color, 1.f, 1.f},
            {x, y + h, color, 0.f, 0.f},
            {x + w, y + h, color, 1.f, 0.f}};
}

bool inside(const PixelRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

const Color4B BAR{64, 64, 64, 255};
const Color4B WORLD{0, 0, 255, 255};
const Color4B PICTURE{255, 0, 0, 255};
const Color4B CLIPPED{0, 255, 0, 255};

}  // namespace

TEST(FitWorldTest, LargestCentredRectangleOfTheWorldsProportions) {
    struct Case {
        Size world;
        int wide, high;
        PixelRect fit;
    };
    // The smaller axis scale wins: 1024x768 in 1000x1000 scales by 1000/1024 to 1000x750, and the
    // 250 spare rows split into 125 below and 125 above. In 129x96 the 33 spare columns give 16
    // left and 17 right.
    const Case cases[] = {
        {{128.f, 128.f}, 128, 128, {0, 0, 128, 128}},       // same size
        {{1024.f, 768.f}, 2048, 1536, {0, 0, 2048, 1536}},  // same proportions, twice the pixels
        {{64.f, 32.f}, 128, 128, {0, 32, 128, 64}},         // letterbox
        {{32.f, 64.f}, 128, 128, {32, 0, 64, 128}},         // pillarbox
        {{100.f, 100.f}, 129, 96, {16, 0, 96, 96}},         // the odd pixel left over goes right
        {{1024.f, 768.f}, 1000, 1000, {0, 125, 1000, 750}},
        {{1000.f, 1.f}, 10, 10, {0, 4, 10, 1}},  // never thinner than a pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(Renderer::fitWorld(c.world, c.wide, c.high), c.fit)
            << c.world.width << "x" << c.world.height << " in " << c.wide << "x" << c.high;
}

class LetterboxTest : public GLTestContext {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it creates the renderer used on the next line, a new
        // one for each test, so the bar colour is set here every time.
        GLTestContext::SetUp();
        renderer().setBarColor(Color4F::fromBytes(BAR));
    }

    // Every pixel of the screen: `expected(x, y)` inside the fitted rectangle, the bar colour outside
    // (a null `expected` checks the bars only).
    void expectScreen(const PixelRect& fit, const std::function<Color4B(int, int)>& expected, const std::string& what) {
        const Image shown = screen();
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool picture = inside(fit, x, y);
                if (picture && !expected) continue;
                const Color4B want = picture ? expected(x, y) : BAR;
                const Color4B got = shown.pixel(x, kHeight - 1 - y);  // image rows run top first
                // Each mismatch is counted, but only the first three are reported in detail, so a
                // wholly wrong screen doesn't print thousands of failures.
                if (!colorNear(got, want, 1) && wrong++ < 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << describe(got) << ", expected "
                                  << describe(want);
            }
        EXPECT_EQ(wrong, 0) << what << ": pixels wrong";
    }
};

// A 128x128 drawable showing worlds of other proportions and sizes, with a world scissor rectangle
// and the pixels it must cover.
TEST_F(LetterboxTest, WorldDrawsInsideTheFitAndTheBarsKeepTheirColour) {
    struct Case {
        const char* what;
        Size world;
        PixelRect fit;
        Rect scissor;
        PixelRect scissorPixels;
    };
    // In the 3.2 case the world is 102 pixels high and starts at row 13, so the scissor's y of 5
    // points becomes 13 + 16 = 29. The last scissor is cut to the world: only points 0 to 64
    // across and 16 to 32 up remain.
    const Case cases[] = {
        {"wider world", {64.f, 32.f}, {0, 32, 128, 64}, {16.f, 8.f, 32.f, 16.f}, {32, 48, 64, 32}},
        {"taller world", {32.f, 64.f}, {32, 0, 64, 128}, {8.f, 16.f, 16.f, 32.f}, {48, 32, 32, 64}},
        {"3.2 pixels a point", {40.f, 32.f}, {0, 13, 128, 102}, {10.f, 5.f, 20.f, 20.f}, {32, 29, 64, 64}},
        {"world scaled down", {256.f, 128.f}, {0, 32, 128, 64}, {64.f, 32.f, 128.f, 64.f}, {32, 48, 64, 32}},
        {"scissor past the world", {64.f, 32.f}, {0, 32, 128, 64}, {-50.f, 16.f, 500.f, 500.f}, {0, 64, 128, 32}},
    };
    for (const Case& c : cases) {
        renderer().setScreenTarget(kWidth, kHeight, c.world);
        ASSERT_EQ(renderer().getScreenViewport(), c.fit) << c.what;
        // A quad over the world and well beyond it.
        auto all = quad(-c.world.width, -c.world.height, 3.f * c.world.width, 3.f * c.world.height, PICTURE);

        // The quad reaches far past the world, so this frame shows that neither it nor the clear
        // may paint over the bars.
        renderer().beginFrame();
        renderer().clear(Color4F::fromBytes(WORLD));
        renderer().drawQuads(nullptr, nullptr, BlendFunc{}, all.data(), 1);
        renderer().endFrame();
        expectScreen(
            c.fit, [](int, int) { return PICTURE; }, std::string(c.what) + ", whole world");

        renderer().beginFrame();
        renderer().clear(Color4F::fromBytes(WORLD));
        renderer().pushScissor(c.scissor);
        for (Vertex& v : all) v.color = CLIPPED;
        renderer().drawQuads(nullptr, nullptr, BlendFunc{}, all.data(), 1);
        renderer().popScissor();
        renderer().endFrame();
        expectScreen(
            c.fit, [&](int x, int y) { return inside(c.scissorPixels, x, y) ? CLIPPED : WORLD; },
            std::string(c.what) + ", scissor");
    }
}

TEST_F(LetterboxTest, PointsScaleWithTheWorld) {
    renderer().setScreenTarget(kWidth, kHeight, {32.f, 64.f});  // two pixels a point, centred at pixel 64
    // The centre lands at pixel 32 + 16 * 2 = 64 across and 32 * 2 = 64 up. A size of 8 points is
    // 16 pixels, so pixel 70 is inside the disc and 74 outside; with an unscaled size, 70 would
    // show the background.
    const PointVertex disc{16.f, 32.f, CLIPPED, 8.f};
    renderer().beginFrame();
    renderer().clear(Color4F::fromBytes(WORLD));
    renderer().drawPoints(nullptr, nullptr, BlendFunc{}, &disc, 1);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(64, 64), CLIPPED));
    EXPECT_TRUE(colorNear(pixel(70, 64), CLIPPED)) << "inside a radius of 4 points, 8 pixels";
    EXPECT_TRUE(colorNear(pixel(64, 57), CLIPPED));
    EXPECT_TRUE(colorNear(pixel(74, 64), WORLD));
    EXPECT_TRUE(colorNear(pixel(64, 54), WORLD));
}

TEST_F(LetterboxTest, RenderTexturesKeepTheirOwnPixelsWhileTheScreenIsLetterboxed) {
    renderer().setScreenTarget(kWidth, kHeight, {64.f, 32.f});
    RenderTexture* canvas = RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    renderer().beginFrame();
    renderer().clear(Color4F::fromBytes(WORLD));
    canvas->beginWithClear({0.f, 0.f, 0.f, 1.f});
    // The scissor spans x 4 to 12 and the quad x 0 to 8 in the texture's own pixels, so just
    // columns 4 to 7 turn red.
    renderer().pushScissor({4.f, 0.f, 8.f, 16.f});
    auto left = quad(0.f, 0.f, 8.f, 16.f, PICTURE);
    renderer().drawQuads(nullptr, nullptr, BlendFunc{}, left.data(), 1);
    renderer().popScissor();
    canvas->end();
    renderer().endFrame();
    EXPECT_TRUE(colorNear(canvas->readPixel(2, 8), {0, 0, 0, 255})) << "left of the scissor";
    EXPECT_TRUE(colorNear(canvas->readPixel(6, 1), PICTURE));
    EXPECT_TRUE(colorNear(canvas->readPixel(6, 15), PICTURE));
    EXPECT_TRUE(colorNear(canvas->readPixel(10, 8), {0, 0, 0, 255})) << "right of the quad";
    EXPECT_EQ(renderer().getScreenViewport(), (PixelRect{0, 32, 128, 64})) << "the screen's fit after the texture";
    expectScreen(
        renderer().getScreenViewport(), [](int, int) { return WORLD; }, "screen after the texture");
}
