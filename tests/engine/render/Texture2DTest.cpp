/*
 * Checks when a texture counts as opaque: after creation and after each update the answer follows
 * the alpha of the pixels just given, and a render target is not opaque whatever it holds.
 */
#include <gtest/gtest.h>

#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

using namespace engine;

class Texture2DTest : public GLTestContext {};

TEST_F(Texture2DTest, OpaqueOnlyWhenEveryPixelHasFullAlpha) {
    struct Case {
        const char* name;
        uint8_t cornerAlpha;  // the alpha of the last pixel; every other pixel is opaque
        bool opaque;
    };
    const Case cases[] = {
        {"all opaque", 255, true}, {"one pixel a little translucent", 254, false}, {"one pixel transparent", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(5, 3);
        image.fill({10, 20, 30, 255});
        // (4, 2) is the last pixel of a 5x3 image, so a scan that stops early or skips the last
        // row or column would miss it.
        image.setPixel(4, 2, {10, 20, 30, c.cornerAlpha});
        Texture2D* texture = Texture2D::create(image);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isOpaque(), c.opaque);
    }
}

TEST_F(Texture2DTest, ReplacedPixelsDecideAgainAndRenderTargetsAreNeverOpaque) {
    Image opaque(4, 4), translucent(4, 4);
    opaque.fill({255, 0, 0, 255});
    translucent.fill({255, 0, 0, 128});
    Texture2D* texture = Texture2D::create(opaque);
    ASSERT_NE(texture, nullptr);
    texture->update(translucent);
    EXPECT_FALSE(texture->isOpaque());
    // Going back to opaque pixels shows that a translucent picture leaves no lasting mark on the
    // texture.
    texture->update(opaque);
    EXPECT_TRUE(texture->isOpaque());

    Texture2D* target = Texture2D::createForRenderTarget(4, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->isOpaque());
}
