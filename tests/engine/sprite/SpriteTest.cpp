/*
 * Draws small trees of sprites through GLTestContext and reads pixels or frame statistics back to
 * check what was drawn. Most tests run a table of cases, building new nodes for each case and
 * checking right after its frame, because the statistics describe the last frame drawn. Two tests
 * draw the same content by two routes and require identical bytes, which shows that skipping
 * blending or trimming the quad changes the cost and not the picture. The rest check how pictures
 * are loaded, how failures are logged and how textures are shared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

namespace {
constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255};
}  // namespace

class SpriteTest : public GLTestContext {
protected:
    // 32x32: top-left red, top-right green, bottom-left blue, bottom-right yellow.
    std::string quadrantPicture() {
        // Image rows count from the top, so y < 16 is the upper half of the picture, while pixel()
        // on the drawn frame counts from the bottom.
        Image image(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) image.setPixel(x, y, y < 16 ? (x < 16 ? RED : GREEN) : (x < 16 ? BLUE : YELLOW));
        const std::string path = temporaryPath("quadrants.png");
        EXPECT_TRUE(image.saveToPng(path));
        return path;
    }
    void writeFile(const std::string& path, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the stream's destructor closes the file on
        // return, so the caller can load it at once.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

TEST_F(SpriteTest, PictureShowsTheRightWayUpAndFlips) {
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flipping x swaps the columns and flipping y swaps the rows. With both, red moves from the
    // top left to the bottom right.
    const Case cases[] = {
        {false, false, RED, GREEN, BLUE, YELLOW},
        {true, false, GREEN, RED, YELLOW, BLUE},
        {false, true, BLUE, YELLOW, RED, GREEN},
        {true, true, YELLOW, BLUE, GREEN, RED},
    };
    const std::string path = quadrantPicture();
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(64.f, 64.f);  // centred: covers 48..80
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame(*sprite);
        SCOPED_TRACE(std::string("flip x ") + (c.flipX ? "on" : "off") + ", flip y " + (c.flipY ? "on" : "off"));
        // The samples are the centres of the four 16-pixel quadrants: 48 + 8 = 56 and 64 + 8 = 72.
        // A height of 72 is the upper half, since y grows upwards here.
        EXPECT_TRUE(colorNear(pixel(56, 72), c.topLeft));
        EXPECT_TRUE(colorNear(pixel(72, 72), c.topRight));
        EXPECT_TRUE(colorNear(pixel(56, 56), c.bottomLeft));
        EXPECT_TRUE(colorNear(pixel(72, 56), c.bottomRight));
    }
}

TEST_F(SpriteTest, OpacityAndTintCascade) {
    struct Case {
        bool cascadeOpacity, cascadeColor;
        // Expected colours as seen over black. With both cascades on, the child shows (255, 128,
        // 0) at 128/255, which is (128, 64, 0), and the grandchild's own opacity of 128 halves
        // that again to (64, 32, 0).
        Color4B child, grandchild;
    };
    // Parent: colour (255, 128, 0), opacity 128. Child: opacity 255, colour white; grandchild: opacity 128.
    const Case cases[] = {
        {true, true, {128, 64, 0, 255}, {64, 32, 0, 255}},
        {true, false, {128, 128, 128, 255}, {64, 64, 64, 255}},
        {false, true, {255, 128, 0, 255}, {128, 64, 0, 255}},
        {false, false, {255, 255, 255, 255}, {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        // The flags under test belong to the parent. The child's are on in each case, so whatever
        // reaches the child is also passed on to the grandchild.
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setCascadeColorEnabled(c.cascadeColor);
        Sprite* child = Sprite::createWithTexture(solidTexture({255, 255, 255, 255}, 32, 32));
        child->setPosition(32.f, 64.f);
        child->setCascadeOpacityEnabled(true);
        child->setCascadeColorEnabled(true);
        Sprite* grandchild = Sprite::createWithTexture(solidTexture({255, 255, 255, 255}, 32, 32));
        // A child's position counts from its parent's lower left corner. The 32x32 child centred
        // on (32, 64) has that corner at (16, 48), so (80, 16) lands on (96, 64), clear of the
        // child itself.
        grandchild->setPosition(80.f, 16.f);  // (96, 64) on screen
        grandchild->setOpacity(128);
        child->addChild(grandchild);
        parent->addChild(child);
        // Set after the tree is built: cascading reaches existing children.
        parent->setColor({255, 128, 0});
        parent->setOpacity(128);
        drawFrame(*parent);
        SCOPED_TRACE(std::string("cascade opacity ") + (c.cascadeOpacity ? "on" : "off") + ", colour " +
                     (c.cascadeColor ? "on" : "off"));
        EXPECT_TRUE(colorNear(pixel(32, 64), c.child));
        EXPECT_TRUE(colorNear(pixel(96, 64), c.grandchild));
    }
}

TEST_F(SpriteTest, BadPicturesGiveNoSpriteAndOneLogLine) {
    const std::string valid = writePicture("valid.png", 8, 8, RED);
    std::ifstream in(valid, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        std::string name;
        std::string bytes;  // empty name: no file at all
        std::string fault;
    };
    const Case cases[] = {
        {"missing.png", "", "file not found"},
        {"empty.png", "-", "the file is empty"},
        {"text.png", "this is not a picture", "not a readable PNG or JPEG picture"},
        {"truncated.png", png.substr(0, 40), "not a readable PNG or JPEG picture"},
        {"header-only.jpg", "\xFF\xD8\xFF\xE0", "not a readable PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        const std::string path = temporaryPath(c.name);
        // Clears what an earlier run may have left, so that the missing picture really is missing.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(path);
        // Three kinds of case: empty bytes write no file, a lone "-" writes a file of zero length,
        // and other bytes are written as they stand.
        if (c.bytes == "-")
            writeFile(path, "");
        else if (!c.bytes.empty())
            writeFile(path, c.bytes);
        // Made anew for each case, so the count below covers just the two calls that follow.
        Log::Capture log;
        EXPECT_EQ(Sprite::create(path), nullptr) << c.name;
        EXPECT_EQ(TextureCache::getInstance().addImage(path), nullptr) << c.name;
        // The second call logs again, so a failed load is reported each time and not just the
        // first. Being an assertion, this also stops the test before lines()[0] could be read from
        // an empty list.
        ASSERT_EQ(log.lines().size(), 2u) << c.name;  // one per call
        EXPECT_TRUE(log.contains(c.name)) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.fault)) << log.lines()[0];
    }
    // Missing sources give null as well, whether the texture, the frame or the frame's name is
    // what is lacking.
    Log::Capture log;
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_TRUE(log.contains("no sprite frame named 'no-such-frame.png'"));
}

TEST_F(SpriteTest, TextureCacheSharesOneTexturePerFile) {
    const std::string path = writePicture("shared.png", 4, 4, GREEN);
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* first = cache.addImage(path);
    ASSERT_NE(first, nullptr);
    // Equal pointers show that the second request is answered from the cache. Creating a sprite
    // from the path goes through the same entry.
    EXPECT_EQ(cache.addImage(path), first);
    EXPECT_EQ(Sprite::create(path)->getTexture(), first);
    EXPECT_EQ(cache.getTextureForKey(path), first);
    cache.removeTextureForKey(path);
    // The picture is still on disk at this point, so null shows that looking up a key does not
    // load the file.
    EXPECT_EQ(cache.getTextureForKey(path), nullptr);
    // Textures made from images live under the caller's key.
    Image mask(2, 2);
    Texture2D* made = cache.addImage(mask, "texmask_1");
    EXPECT_EQ(cache.getTextureForKey("texmask_1"), made);
    EXPECT_EQ(cache.getTextureForKey("texmask_2"), nullptr);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothing) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    drawFrame(*sprite);
    // Counts draw calls rather than pixels: a sprite with no texture must not reach the renderer
    // at all.
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 0u);
}

TEST_F(SpriteTest, SpritesOutsideTheTargetAreSkippedPartlyVisibleOnesDrawn) {
    struct Case {
        Vec2 position;
        // Four vertices are one quad, and zero means the sprite was left out. The positions lie
        // one pixel either side of the limit: the half width is 16, so x = -17 covers -33 to -1
        // and is skipped, while x = -15 reaches 1 and is drawn. At the top, y = 145 starts at 129
        // and y = 143 at 127.
        uint32_t vertices;
    };
    // A 32x32 sprite centred on its position; the screen is 128x128.
    const Case cases[] = {{{-17.f, 64.f}, 0}, {{-15.f, 64.f}, 4}, {{64.f, 145.f}, 0}, {{64.f, 143.f}, 4},
                          {{200.f, 200.f}, 0}, {{64.f, 64.f}, 4}};
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(solidTexture(RED, 32, 32));
        sprite->setPosition(c.position);
        drawFrame(*sprite);
        EXPECT_EQ(renderer().getLastFrameStats().vertices, c.vertices) << c.position.x << ", " << c.position.y;
    }
}

// Blending over the target can be dropped when the source's alpha is full, since the target's
// share, one minus alpha, is then zero. Each case after the first two breaks one condition:
// opacity 254 lets a little of the target through, additive blending keeps the target whatever the
// alpha, and a sprite with its own program keeps the blend it was given.
TEST_F(SpriteTest, OnlyAnOpaquePictureAtFullOpacityOverBlendedIsDrawnWithoutBlending) {
    struct Case {
        const char* name;
        bool opaquePicture;
        uint8_t opacity;
        BlendFunc blend;
        bool ownProgram;
        BlendFunc drawn;
    };
    const BlendFunc premultiplied = BlendFunc::alphaPremultiplied(), straight = BlendFunc::alphaNonPremultiplied();
    const BlendFunc off = BlendFunc::disable(), added = BlendFunc::additive();
    const Case cases[] = {
        {"opaque picture", true, 255, premultiplied, false, off},
        {"opaque picture, straight-alpha blend", true, 255, straight, false, off},
        {"opaque picture, faded", true, 254, premultiplied, false, premultiplied},
        {"opaque picture, added", true, 255, added, false, added},
        {"opaque picture, a program of its own", true, 255, premultiplied, true, premultiplied},
        {"translucent picture", false, 255, premultiplied, false, premultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An alpha of 250 instead of 255 is enough for the picture to count as translucent.
        Sprite* sprite = Sprite::createWithTexture(solidTexture({200, 100, 50, uint8_t(c.opaquePicture ? 255 : 250)}));
        ASSERT_NE(sprite, nullptr);
        sprite->setBlendFunc(c.blend);
        sprite->setOpacity(c.opacity);
        if (c.ownProgram) sprite->setProgram(renderer().getBuiltinProgram(BuiltinProgram::TextureColor));
        // No frame is needed, because the answer follows from the sprite's present settings.
        EXPECT_EQ(sprite->drawingBlend(), c.drawn);
    }
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->drawingBlend(), premultiplied) << "a sprite without a picture";
}

// The same opaque picture, scaled, turned and tinted over a translucent one: drawn without blending
// it gives exactly the pixels it gives blended.
TEST_F(SpriteTest, AnOpaqueSpriteLooksExactlyTheSameDrawnWithoutBlending) {
    // Alpha runs from 40 to 239 and never reaches 255, so the background is translucent everywhere
    // and any trace of it showing through the sprite would change the result.
    Image under(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            under.setPixel(x, y, {uint8_t(x * 2), uint8_t(y * 2), 90, uint8_t((x + y) % 200 + 40)});
    const std::string picture = quadrantPicture();
    auto frame = [&](bool forceBlending) {
        Node* root = Node::create();
        Sprite* background = Sprite::createWithTexture(Texture2D::create(under));
        background->setAnchorPoint({0.f, 0.f});
        root->addChild(background);
        Sprite* sprite = Sprite::create(picture);
        // The fractional position, uneven scale and turn keep edges and texels off the pixel grid,
        // so the comparison covers more than the easy aligned case.
        sprite->setPosition(61.3f, 66.8f);
        sprite->setScale(2.37f, 1.71f);
        sprite->setRotation(17.f);
        sprite->setColor({200, 180, 255});
        // The built-in program named as the sprite's own: same shader, but the blend is kept.
        if (forceBlending) sprite->setProgram(renderer().getBuiltinProgram(BuiltinProgram::TextureColor));
        root->addChild(sprite);
        // Makes sure the two frames really take different routes. If both were blended, equal
        // pixels would prove nothing.
        EXPECT_EQ(sprite->drawingBlend() == BlendFunc::disable(), !forceBlending);
        // Clearing to transparent keeps the background's own alpha in the result, which the last
        // check relies on.
        drawFrame(*root, {0.f, 0.f, 0.f, 0.f});
        return screen();
    };
    const Image unblended = frame(false), blended = frame(true);
    ASSERT_EQ(unblended.byteSize(), blended.byteSize());
    size_t differing = 0;
    // Each unequal byte adds one, so a mismatch gives a single failure with a count instead of
    // thousands of messages. The sizes are asserted equal first because one index runs over both
    // images.
    for (size_t i = 0; i < unblended.byteSize(); ++i) differing += unblended.data()[i] != blended.data()[i];
    EXPECT_EQ(differing, 0u);
    // The sprite did draw: opaque where it is, the translucent picture beside it.
    EXPECT_EQ(unblended.pixel(61, 128 - 1 - 67).a, 255);
    // 128 - 1 - y turns a height from the bottom into an image row, here row 125. The background's
    // alpha at that point is (2 + 125) % 200 + 40 = 167.
    EXPECT_LT(unblended.pixel(2, 128 - 1 - 2).a, 255);
}

// A large picture mostly transparent is drawn only around what shows of it, with the same pixels.
TEST_F(SpriteTest, ALargeMostlyTransparentPictureCostsOnlyWhatShowsAndLooksTheSame) {
    Image picture(100, 100);
    // A block of 6 by 4 pixels, each with its own colour, so that a trimmed quad with shifted
    // texture coordinates would show up as differing bytes.
    for (int y = 20; y < 24; ++y)
        for (int x = 60; x < 66; ++x)
            picture.setPixel(x, y, {uint8_t(40 * (x - 59)), 200, uint8_t(50 * (y - 19)), 180});
    Texture2D* texture = Texture2D::create(picture);
    ASSERT_NE(texture, nullptr);
    // The rectangle is in picture pixels with y from the top: left, top, width and height of the
    // block.
    EXPECT_EQ(texture->getVisiblePixels(), Rect(60.f, 20.f, 6.f, 4.f));
    auto frame = [&](bool whole) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0.f, 0.f});
        // Scaled by 2.5, the block spans x from -100.3 + 150 = 49.7 to 64.7. Its lowest row is 76
        // pixels above the picture's bottom edge, so y runs from -149.6 + 190 = 40.4 to 50.4.
        sprite->setPosition(-100.3f, -149.6f);  // the block lands near (50, 40)
        sprite->setScale(2.5f);
        // The built-in program named as the sprite's own: the same drawing, but all of the quad.
        if (whole) sprite->setProgram(renderer().getBuiltinProgram(BuiltinProgram::TextureColor));
        drawFrame(*sprite, {0.1f, 0.3f, 0.5f, 1.f});
        // Both are taken before the next call draws over the screen and replaces the statistics.
        return std::pair{screen(), renderer().getLastFrameStats().filledPixels};
    };
    const auto [trimmed, trimmedFill] = frame(false);
    const auto [whole, wholeFill] = frame(true);
    // The block itself covers 15 by 10, or 150 pixels, so the limit leaves room for a margin
    // around it. The whole quad covers about 128 by 100 pixels of the screen, which is above the
    // second limit even when clipped.
    EXPECT_LT(trimmedFill, 30.0 * 25.0);
    EXPECT_GT(wholeFill, 100.0 * 100.0);
    size_t differing = 0;
    for (size_t i = 0; i < whole.byteSize(); ++i) differing += whole.data()[i] != trimmed.data()[i];
    EXPECT_EQ(differing, 0u);
    // 77 is the green of the clear colour, 0.3 of 255 rounded, and the sample at (57, 45) lies
    // inside the block.
    EXPECT_NE(trimmed.pixel(57, 127 - 45).g, 77) << "the block shows";

    // With no visible pixel there is nothing to trim to, and the sprite must cost no draw call
    // rather than an empty quad.
    Sprite* nothing = Sprite::createWithTexture(Texture2D::create(Image(300, 300)));
    drawFrame(*nothing);
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 0u) << "a wholly transparent picture";
}
