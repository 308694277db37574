/*
 * Draws known colours into a RenderTexture and checks them through its three ways out: readPixel,
 * newImage or a saved file, and the texture shown as a node on the screen. Drawing goes to the
 * texture between begin or beginWithClear and end, and the checks follow end. Rows run downwards
 * in an Image but y runs upwards in readPixel and on the screen, so most sampled points tell one
 * vertical order from the other. Further tests cover refused sizes and paths, stencil clipping
 * with and without a stencil buffer, nested targets, and how many pixels showing the texture
 * fills.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Log.h"
#include "engine/clipping/ClippingNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

class RenderTextureTest : public GLTestContext {};

TEST_F(RenderTextureTest, ReadBackIsTheRightWayUp) {
    RenderTexture* canvas = RenderTexture::create(32, 16);
    ASSERT_NE(canvas, nullptr);
    // The blue clear is the third colour: it must survive wherever neither block reaches, such as
    // x 20 in the bottom half.
    canvas->beginWithClear({0.f, 0.f, 1.f, 1.f});
    // Red over the top half (y up) and green over the left quarter of the bottom half.
    canvas->draw(block({255, 0, 0, 255}, 0.f, 8.f, 32, 8));
    canvas->draw(block({0, 255, 0, 255}, 0.f, 0.f, 8, 8));
    canvas->end();
    auto image = canvas->newImage();
    ASSERT_EQ(image->width(), 32);
    ASSERT_EQ(image->height(), 16);
    // Row 2 from the top of 16 is y 13 from the bottom, inside the red block's 8..16. Row 13 is y
    // 2, inside the green one.
    EXPECT_TRUE(colorNear(image->pixel(16, 2), {255, 0, 0, 255}));   // row 0 is the top
    EXPECT_TRUE(colorNear(image->pixel(2, 13), {0, 255, 0, 255}));   // bottom-left
    EXPECT_TRUE(colorNear(image->pixel(20, 13), {0, 0, 255, 255}));
    // readPixel counts from the bottom-left, like the texture's world coordinates.
    EXPECT_TRUE(colorNear(canvas->readPixel(2, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(canvas->readPixel(16, 14), {255, 0, 0, 255}));
    // Coordinates outside the texture give transparent black. x 32 is the first column past a
    // width of 32.
    EXPECT_EQ(canvas->readPixel(-1, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->readPixel(32, 0), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, ShownOnScreenTheRightWayUpAndCentredOnItsPosition) {
    RenderTexture* canvas = RenderTexture::create(64, 64);
    canvas->beginWithClear({0.f, 0.f, 1.f, 1.f});
    canvas->draw(block({255, 0, 0, 255}, 0.f, 32.f, 64, 32));
    canvas->end();
    // A 64x64 texture centred on (64, 64) covers 32..96 on both axes. Screen y 90 is therefore
    // canvas y 58, in the red half, and screen y 40 is canvas y 8, in the blue one.
    canvas->setPosition(64.f, 64.f);
    Node* root = Node::create();
    root->addChild(canvas);
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(64, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(64, 40), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(20, 64), {0, 0, 0, 255}));  // outside its 64 pixels
}

TEST_F(RenderTextureTest, StraightAlphaInImagesPremultipliedInPixels) {
    RenderTexture* canvas = RenderTexture::create(4, 4);
    canvas->beginWithClear({0.f, 0.f, 0.f, 0.f});
    Sprite* half = block({255, 0, 0, 255}, 0.f, 0.f, 4, 4);
    // Opaque red at opacity 128 over a transparent clear is stored premultiplied as (128, 0, 0,
    // 128). newImage divides the colour by alpha again, 128 * 255 / 128 = 255, while readPixel
    // returns the stored values.
    half->setOpacity(128);
    canvas->draw(half);
    canvas->end();
    EXPECT_TRUE(colorNear(canvas->readPixel(1, 1), {128, 0, 0, 128}));
    EXPECT_TRUE(colorNear(canvas->newImage()->pixel(1, 1), {255, 0, 0, 128}));
}

TEST_F(RenderTextureTest, SavedPngLoadsBackWithTheSamePixels) {
    RenderTexture* canvas = RenderTexture::create(16, 8);
    canvas->beginWithClear({0.f, 1.f, 0.f, 1.f});
    canvas->draw(block({255, 255, 0, 255}, 0.f, 4.f, 16, 4));
    canvas->end();
    const std::string folder = temporaryPath("save-folder");
    // Leftovers from an earlier run would upset the file count below, so the folder starts empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/DrawingTexture.png";
    // The unnamed stream is closed at the end of this statement, so the old file is complete on
    // disk before the save replaces it.
    std::ofstream(path) << "an older file that the save replaces";
    ASSERT_TRUE(canvas->saveToFile(path));
    // Only the picture is left: the temporary file was renamed over it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u);
    auto loaded = Image::load(path);
    ASSERT_NE(loaded, nullptr);
    // Row 1 from the top is y 6, in the yellow upper half (4..8). Row 6 is y 1, where only the
    // green clear shows.
    EXPECT_TRUE(colorNear(loaded->pixel(3, 1), {255, 255, 0, 255}));
    EXPECT_TRUE(colorNear(loaded->pixel(3, 6), {0, 255, 0, 255}));
}

TEST_F(RenderTextureTest, BadSizesAndPathsAreReported) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{0, 0}, Case{0, 16}, Case{16, 0}, Case{-4, 4}}) {
        // A capture for each case, so that a message logged for an earlier size cannot satisfy
        // this check.
        Log::Capture log;
        EXPECT_EQ(RenderTexture::create(c.width, c.height, true), nullptr) << c.width << "x" << c.height;
        EXPECT_TRUE(log.contains("RenderTexture: cannot make a " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height)));
    }
    {
        Log::Capture log;
        // 1 << 20 is a width of 1048576. The size is positive, so it gets past the check above and
        // fails on the GL limit with a message of its own.
        EXPECT_EQ(RenderTexture::create(1 << 20, 4), nullptr);
        EXPECT_TRUE(log.contains("is larger than the GL limit"));
    }
    RenderTexture* canvas = RenderTexture::create(4, 4);
    Log::Capture log;
    EXPECT_FALSE(canvas->saveToFile("/nonexistent-folder/x/shot.png"));
    // A failed save logs exactly one line and returns false.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RenderTextureTest, StencilClippingInsideATextureWithDepthStencil) {
    RenderTexture* canvas = RenderTexture::create(32, 32, true);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->hasDepthStencil());
    // The mask covers x 0..16 and the content x 0..32, so x 8 must show red and x 24 must keep the
    // transparent clear.
    ClippingNode* clipper = ClippingNode::create(block({255, 255, 255, 255}, 0.f, 0.f, 16, 32));
    clipper->addChild(block({255, 0, 0, 255}, 0.f, 0.f, 32, 32));
    canvas->beginWithClear({0.f, 0.f, 0.f, 0.f});
    // Visited directly with the identity transform, outside any scene, so the clipper's
    // coordinates are the canvas's own. The visit has to fall between begin and end to land in the
    // texture.
    clipper->visit(renderer(), AffineTransform::identity(), 0);
    canvas->end();
    EXPECT_TRUE(colorNear(canvas->readPixel(8, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(canvas->readPixel(24, 16), {0, 0, 0, 0}));
    // Clearing the stencil between frames, as the paint surface does, leaves the colour alone.
    canvas->clearStencil(0);
    EXPECT_TRUE(colorNear(canvas->readPixel(8, 16), {255, 0, 0, 255}));
}

TEST_F(RenderTextureTest, WithoutStencilClippingIsIgnoredAndTheMaskNotDrawn) {
    RenderTexture* canvas = RenderTexture::create(32, 32);
    ClippingNode* clipper = ClippingNode::create(block({0, 255, 0, 255}, 0.f, 0.f, 16, 32));
    // Mask and content do not overlap here, unlike in the test above. Green at x 8 would mean the
    // mask was drawn as a picture, and no red at x 24 would mean the content was still clipped.
    clipper->addChild(block({255, 0, 0, 255}, 16.f, 0.f, 16, 32));
    Log::Capture log;
    canvas->beginWithClear({0.f, 0.f, 0.f, 0.f});
    clipper->visit(renderer(), AffineTransform::identity(), 0);
    canvas->end();
    canvas->begin();  // a later frame: no second log line
    clipper->visit(renderer(), AffineTransform::identity(), 0);
    canvas->end();
    EXPECT_TRUE(colorNear(canvas->readPixel(8, 16), {0, 0, 0, 0}));      // the mask left no colour
    EXPECT_TRUE(colorNear(canvas->readPixel(24, 16), {255, 0, 0, 255}));  // content outside the mask shows
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("has no stencil buffer"));
}

TEST_F(RenderTextureTest, AStencilLimitCapsTheScreenAndTexturesAndZeroTurnsClippingOff) {
    const int screenBits = renderer().getStencilBits();
    ASSERT_GE(screenBits, 8);
    RenderTexture* canvas = RenderTexture::create(32, 32, true);
    ClippingNode* clipper = ClippingNode::create(block({255, 255, 255, 255}, 0.f, 0.f, 16, 32));
    clipper->addChild(block({255, 0, 0, 255}, 0.f, 0.f, 32, 32));
    // The reported bits are the smaller of the limit and what the target has: 4 here, though the
    // screen has at least 8.
    renderer().setStencilBitsLimit(4);
    EXPECT_EQ(renderer().getStencilBits(), 4);
    renderer().setStencilBitsLimit(0);
    EXPECT_EQ(renderer().getStencilBits(), 0);
    canvas->begin();
    // The canvas was made with a stencil before the limit was set, yet it too reports 0 while it
    // is the target.
    EXPECT_EQ(renderer().getStencilBits(), 0);
    Log::Capture log;
    clipper->visit(renderer(), AffineTransform::identity(), 0);
    canvas->end();
    // Clipping is off: the content shows outside the mask too.
    EXPECT_TRUE(colorNear(canvas->readPixel(24, 16), {255, 0, 0, 255}));
    // A limit above the real number of bits changes nothing, so the first value comes back.
    renderer().setStencilBitsLimit(32);
    EXPECT_EQ(renderer().getStencilBits(), screenBits);
}

TEST_F(RenderTextureTest, NestedTargetsRestoreTheOuterOne) {
    RenderTexture* outer = RenderTexture::create(16, 16);
    RenderTexture* inner = RenderTexture::create(8, 8);
    outer->beginWithClear({1.f, 0.f, 0.f, 1.f});
    inner->beginWithClear({0.f, 1.f, 0.f, 1.f});
    // Ending the inner target must make the outer one current again, not the screen. The blue
    // block drawn next is looked for in the outer texture, and only the outer end() returns to the
    // screen.
    inner->end();
    outer->draw(block({0, 0, 255, 255}, 0.f, 0.f, 4, 4));
    outer->end();
    EXPECT_FALSE(renderer().isDrawingToRenderTarget());
    EXPECT_TRUE(colorNear(outer->readPixel(2, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(outer->readPixel(12, 12), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(inner->readPixel(4, 4), {0, 255, 0, 255}));
}

// Only what was drawn into a texture costs pixels when it is shown; what shows is the same.
TEST_F(RenderTextureTest, ShownOnlyWhereSomethingWasDrawnSinceTheLastTransparentClear) {
    struct Step {
        const char* name;
        std::function<void(RenderTexture&)> change;
        // Bounds for the filled pixels counted over the frame that shows the texture.
        double filledAtMost, filledAtLeast;  // by the texture's sprite, in pixels
    };
    const Color4B red{255, 0, 0, 255};
    // The steps run in order on one canvas and add up. The block spans x 20..30 and y 30..36, and
    // the point x 48..52 and y 6..10, so after the third step the box around both is 32 x 30. The
    // upper bounds leave a margin around such a box. A transparent clear empties it, while a clear
    // to a colour fills all 64 x 64.
    const Step steps[] = {
        {"new: nothing drawn", [](RenderTexture&) {}, 0, 0},
        {"a 10x6 block at (20, 30)", [&](RenderTexture& canvas) { canvas.draw(block(red, 20.f, 30.f, 10, 6)); },
         16 * 12, 10 * 6},
        {"a point of 4 pixels at (50, 8)",
         [&](RenderTexture& canvas) {
             canvas.begin();
             const PointVertex dot{50.f, 8.f, {0, 0, 255, 255}, 4.f};
             renderer().drawPoints(nullptr, nullptr, BlendFunc::alphaPremultiplied(), &dot, 1);
             canvas.end();
         },
         40 * 40, 32 * 30},
        {"cleared to transparent",
         [](RenderTexture& canvas) {
             canvas.clear({0.f, 0.f, 0.f, 0.f});
         },
         0, 0},
        {"cleared to a colour",
         [](RenderTexture& canvas) {
             canvas.clear({0.f, 0.f, 0.f, 0.5f});
         },
         64 * 64 + 1, 64 * 64 - 1},
    };
    RenderTexture* canvas = RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(64.f, 64.f);  // covers 32..96 on the screen
    Node* root = Node::create();
    root->addChild(canvas);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*canvas);
        drawFrame(*root, {0.f, 0.2f, 0.f, 1.f});
        const double filled = renderer().getLastFrameStats().filledPixels;
        EXPECT_LE(filled, step.filledAtMost);
        EXPECT_GE(filled, step.filledAtLeast);
        // The picture shows as before: the block where it was drawn, the background beside it.
        const auto image = canvas->newImage();
        for (const auto& [x, y] : {std::pair{25, 33}, std::pair{5, 5}, std::pair{50, 8}, std::pair{60, 60}}) {
            // y counts upwards from the bottom of the canvas, so the image row is 63 - y. On the
            // screen the same point lies 32 further along both axes.
            const Color4B in = image->pixel(x, 63 - y);
            const Color4B shown = pixel(32 + x, 32 + y);
            const unsigned a = in.a;
            // The image has straight alpha, so the expected colour is the usual blend over the
            // background, whose green of 0.2 is 51. Black with alpha 128 leaves 51 * 127 / 255 =
            // 25 of it.
            const Color4B expected{static_cast<uint8_t>(in.r * a / 255),
                                   static_cast<uint8_t>((in.g * a + 51 * (255 - a)) / 255),
                                   static_cast<uint8_t>(in.b * a / 255), 255};
            EXPECT_TRUE(colorNear(shown, expected, 2)) << x << ", " << y;
        }
    }
}

// Turned, the texture shows whole: where it was drawn is not worked out for it.
TEST_F(RenderTextureTest, ATurnedTextureShowsWhole) {
    RenderTexture* canvas = RenderTexture::create(32, 32);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(64.f, 64.f);
    canvas->setRotation(30.f);
    // Drawn without begin and end around it: draw also works on its own.
    canvas->draw(block({255, 0, 0, 255}, 0.f, 0.f, 4, 4));
    drawFrame(*canvas);
    // All 1024 pixels count, although only 4 x 4 were drawn. An unturned texture would fill far
    // fewer.
    EXPECT_NEAR(renderer().getLastFrameStats().filledPixels, 32 * 32, 1.0);
}
