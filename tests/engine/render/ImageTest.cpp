#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

namespace {
constexpr Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255};
}  // namespace

class ImageTest : public GLTestContext {};

// The PNG with its header chunk saying another size, its checksum mended.
std::string withPngSize(std::string png, uint32_t wide, uint32_t high) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(wide >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(high >> (24 - 8 * i));
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {  // the chunk's type and data
        crc ^= static_cast<uint8_t>(png[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

TEST_F(ImageTest, JpegPicturesLoad) {
    // 16x16, top half red, bottom half blue, written by SDL_image's own JPEG encoder.
    Image picture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, y < 8 ? RED : BLUE);
    // The surface borrows the pixel memory of picture instead of copying it, so picture has to
    // outlive the surface; 16 * 4 is the byte length of one row.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), 16, 16, 32, 16 * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string path = temporaryPath("picture.jpg");
    ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    auto loaded = Image::load(path);
    ASSERT_NE(loaded, nullptr);
    // JPEG is lossy, hence the tolerance of 24 and the sample rows 2 and 13, well away from the
    // colour edge at row 8.
    EXPECT_TRUE(colorNear(loaded->pixel(8, 2), RED, 24));
    EXPECT_TRUE(colorNear(loaded->pixel(8, 13), BLUE, 24));
}

TEST_F(ImageTest, PngKeepsStraightAlphaThroughSaveAndLoad) {
    Image picture(3, 2);
    picture.setPixel(0, 0, {255, 128, 0, 128});
    picture.setPixel(2, 1, {10, 20, 30, 0});
    const std::string path = temporaryPath("alpha.png");
    ASSERT_TRUE(picture.saveToPng(path));
    auto loaded = Image::load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->pixel(0, 0), (Color4B{255, 128, 0, 128}));
    // This pixel was never set, so a new Image must start out as transparent black.
    EXPECT_EQ(loaded->pixel(1, 0), (Color4B{0, 0, 0, 0}));
}

TEST_F(ImageTest, FlipTurnsRowsOver) {
    for (int height : {1, 2, 3}) {
        Image picture(2, height);
        picture.setPixel(1, 0, RED);
        picture.flipVertically();
        EXPECT_EQ(picture.pixel(1, height - 1), RED) << height << " rows";
        // With one row the flipped pixel lands where it began, so only taller pictures can show
        // that it left row 0.
        if (height > 1) {
            EXPECT_EQ(picture.pixel(1, 0), (Color4B{0, 0, 0, 0}));
        }
    }
}

TEST_F(ImageTest, BadDataInMemoryIsReported) {
    const std::string png = [this] {
        const std::string path = writePicture("memory.png", 4, 4, RED);
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    struct Case {
        std::string bytes, fault;
    };
    // After the header chunk, one that claims more bytes than the rest of the file holds (the
    // decoder used to read past the end, round and round, for ever).
    const std::string overlongChunk = png.substr(0, 33) + std::string("\x00\x00\x01\x06", 4) + "bKGD" + png.substr(33);
    // A format the game's pictures never come in, though the image library reads it.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
    // A header that claims a picture of gigabytes (with the checksum right, so only its size is wrong).
    const std::string hugePng = withPngSize(png, 8193, 8193);
    // Start of image, a frame header (9000 wide, 16 high, three components), end of image.
    const std::string hugeJpeg =
        std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x23\x28\x03", 12) +
        std::string("\x01\x11\x00\x02\x11\x00\x03\x11\x00\xFF\xD9", 11);
    const Case cases[] = {
        {"", "no data"},
        {hugePng, "not a readable PNG or JPEG picture (8193 x 8193 is larger than 8192 on a side)"},
        {hugeJpeg, "not a readable PNG or JPEG picture (9000 x 16 is larger than 8192 on a side)"},
        {"GIF89a", "not a readable PNG or JPEG picture"},
        {png.substr(0, png.size() / 2), "not a readable PNG or JPEG picture"},
        {overlongChunk, "not a readable PNG or JPEG picture (the PNG data is cut short)"},
        {svg, "not a readable PNG or JPEG picture (neither PNG nor JPEG data)"},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        EXPECT_EQ(Image::loadFromMemory(c.bytes.data(), c.bytes.size(), "memory-case"), nullptr);
        EXPECT_TRUE(log.contains("'memory-case': " + c.fault)) << (log.lines().empty() ? "" : log.lines()[0]);
    }
    auto whole = Image::loadFromMemory(png.data(), png.size(), "memory.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->pixel(3, 3), RED);
    Log::Capture log;
    EXPECT_FALSE(Image().saveToPng(temporaryPath("empty.png")));
    EXPECT_TRUE(log.contains("the picture is empty"));
}
