/*
 * Checks how a property list describing a texture atlas becomes sprite frames, animations and
 * drawn sprites, and what is logged or refused when entries or whole files are bad. The fixture
 * paints a small picture and writes a plist that mixes good frames with bad ones. SetUp only puts
 * these on disk, so a test that needs the frames has to load the plist into the shared frame cache
 * first. The animation test reaches the same atlas indirectly, through a path inside its own file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

namespace {
constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};

// Supplies the XML declaration and the root element, so a body needs only its dictionary. The
// cases about broken XML or a missing root pass raw text instead.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}
}  // namespace

class AtlasTest : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        // 32x16: frame "red" on the left; on the right "tall" (8 wide, 16 high, green over blue)
        // stored turned clockwise, so its top lies on the right.
        Image picture(32, 16);
        // The upright 8x16 frame turned clockwise takes 16x8 pixels here, x 16 to 31 and y 0 to 7.
        // Its green top half lands in columns 24 to 31 and its blue bottom half in columns 16 to
        // 23.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) picture.setPixel(x, y, x < 16 ? RED : (y < 8 ? (x < 24 ? BLUE : GREEN) : Color4B{0, 0, 0, 0}));
        ASSERT_TRUE(picture.saveToPng(temporaryPath("atlas.png")));
        // tall.png is listed with its upright size of 8x16 although the picture holds it as 16x8.
        // outside.png starts at x 30 and is 16 wide, so it would end at 46 in a picture 32 wide.
        // The picture name in the metadata is a literal and must match the file name that
        // temporaryPath yields for atlas.png, or the load fails.
        write("atlas.plist", plist(R"(<dict>
  <key>frames</key>
  <dict>
    <key>red.png</key>
    <dict><key>frame</key><string>{{0,0},{16,16}}</string><key>rotated</key><false/></dict>
    <key>tall.png</key>
    <dict><key>frame</key><string>{{16,0},{8,16}}</string><key>rotated</key><true/>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,16}</string></dict>
    <key>nogeometry.png</key>
    <dict><key>rotated</key><false/></dict>
    <key>outside.png</key>
    <dict><key>frame</key><string>{{30,0},{16,16}}</string></dict>
  </dict>
  <key>metadata</key>
  <dict><key>textureFileName</key><string>ossavale-render-atlas.png</string></dict>
</dict>)"));
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = temporaryPath(name);
        // The stream is a temporary, flushed and closed at the end of this statement, so a loader
        // given the returned path finds the full text.
        std::ofstream(path, std::ios::trunc) << text;
        return path;
    }
};

TEST_F(AtlasTest, FramesLoadAndBadEntriesAreSkippedWithALogLine) {
    Log::Capture log;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // Bad entries do not fail the file: the load returns true and keeps the good frames.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(temporaryPath("atlas.plist")));
    EXPECT_NE(cache.getSpriteFrameByName("red.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("tall.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("nogeometry.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_TRUE(log.contains("frame 'nogeometry.png' has no valid \"frame\" rectangle"));
    EXPECT_TRUE(log.contains("frame 'outside.png' lies outside its picture"));
    // One line per bad entry. The count is taken after the lookups, so it also shows that asking
    // the cache for an absent name logs nothing.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AtlasTest, RotatedFrameShowsUpright) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(temporaryPath("atlas.plist")));
    Sprite* tall = Sprite::createWithSpriteFrameName("tall.png");
    ASSERT_NE(tall, nullptr);
    tall->getTexture()->setLinearFilter(false);
    EXPECT_EQ(tall->getContentSize(), (Size{8.f, 16.f}));
    tall->setAnchorPoint({0.f, 0.f});
    tall->setPosition(10.f, 10.f);  // covers 10..18 x 10..26
    drawFrame(*tall);
    // The halves meet at y 18, counted upwards, so 22 samples the top and 14 the bottom. x 20 is
    // past the right edge at 18, but would be covered if the frame were drawn sideways, 16 wide.
    EXPECT_TRUE(colorNear(pixel(14, 22), GREEN));
    EXPECT_TRUE(colorNear(pixel(14, 14), BLUE));
    EXPECT_TRUE(colorNear(pixel(20, 14), {0, 0, 0, 255}));
}

TEST_F(AtlasTest, BadAtlasFilesAreReported) {
    struct Case {
        std::string name, text, fault;
    };
    const Case cases[] = {
        {"missing.plist", "", "file not found"},
        {"notxml.plist", "frames: none", "is not XML"},
        {"noroot.plist", "<dict/>", "has no <plist> root element"},
        {"noframes.plist", plist("<dict><key>metadata</key><dict/></dict>"), "has no \"frames\" dictionary"},
        {"nopicture.plist",
         plist("<dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
               "<string>absent.png</string></dict></dict>"),
         "its picture 'absent.png' cannot be loaded"},
        {"badvalue.plist", plist("<dict><key>frames</key><thing/></dict>"), "unknown value element <thing>"},
    };
    for (const Case& c : cases) {
        // Empty text means that no file is written. The capture below is new for each case, so a
        // message about an earlier file cannot satisfy this one.
        const std::string path = c.text.empty() ? temporaryPath(c.name) : write(c.name, c.text);
        Log::Capture log;
        EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(path)) << c.name;
        EXPECT_TRUE(log.contains(c.fault)) << c.name << ": " << (log.lines().empty() ? "" : log.lines().back());
    }
}

TEST_F(AtlasTest, AnimationsFromFileFindTheirFrames) {
    // blink lists plain names with one delay, walk lists dictionaries with delay units, and both
    // load from a file marked format 2. The spritesheets entry brings in the atlas, so the test
    // does not load it beforehand.
    const std::string file = write("animations.plist", plist(R"(<dict>
  <key>properties</key>
  <dict><key>spritesheets</key><array><string>)" + temporaryPath("atlas.plist") + R"(</string></array>
        <key>format</key><integer>2</integer></dict>
  <key>animations</key>
  <dict>
    <key>blink</key>
    <dict><key>frames</key><array><string>red.png</string><string>tall.png</string></array>
          <key>delay</key><real>0.2</real></dict>
    <key>walk</key>
    <dict><key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>3</integer>
          <key>restoreOriginalFrame</key><true/>
          <key>frames</key><array>
            <dict><key>spriteframe</key><string>red.png</string><key>delayUnits</key><integer>2</integer></dict>
            <dict><key>spriteframe</key><string>unknown.png</string></dict>
            <dict><key>spriteframe</key><string>tall.png</string></dict>
          </array></dict>
    <key>ghost</key>
    <dict><key>frames</key><array><string>unknown.png</string></array></dict>
  </dict>
</dict>)"));
    Log::Capture log;
    AnimationCache& cache = AnimationCache::getInstance();
    ASSERT_TRUE(cache.addAnimationsWithFile(file));
    Animation* blink = cache.getAnimation("blink");
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->getFrames().size(), 2u);
    // Two frames of 0.2 s each; without a loops key the count is 1.
    EXPECT_FLOAT_EQ(blink->getDuration(), 0.4f);
    EXPECT_EQ(blink->getLoops(), 1u);
    Animation* walk = cache.getAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->getFrames().size(), 2u);
    // red.png counts 2 units and tall.png the default 1, while the unknown frame is dropped along
    // with its unit. 3 units of 0.1 s make 0.3 s.
    EXPECT_FLOAT_EQ(walk->getTotalDelayUnits(), 3.f);
    EXPECT_FLOAT_EQ(walk->getDuration(), 0.3f);
    EXPECT_EQ(walk->getLoops(), 3u);
    EXPECT_TRUE(walk->getRestoreOriginalFrame());
    // Compares pointers: the animation refers to the cached frame itself, not to a copy.
    EXPECT_EQ(walk->getFrames()[0]->getSpriteFrame(), SpriteFrameCache::getInstance().getSpriteFrameByName("red.png"));
    EXPECT_EQ(cache.getAnimation("ghost"), nullptr);
    EXPECT_TRUE(log.contains("animation 'walk' names an unknown frame 'unknown.png'"));
    EXPECT_TRUE(log.contains("animation 'ghost' has no usable frames"));
}

TEST_F(AtlasTest, SpriteKnowsWhichFrameItShows) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(temporaryPath("atlas.plist")));
    SpriteFrame* red = SpriteFrameCache::getInstance().getSpriteFrameByName("red.png");
    SpriteFrame* tall = SpriteFrameCache::getInstance().getSpriteFrameByName("tall.png");
    Sprite* sprite = Sprite::createWithSpriteFrame(red);
    EXPECT_TRUE(sprite->isFrameDisplayed(red));
    sprite->setSpriteFrame(tall);
    EXPECT_FALSE(sprite->isFrameDisplayed(red));
    EXPECT_TRUE(sprite->isFrameDisplayed(tall));
    // Asks for equal frames, not for the same object. The size check after it shows that the
    // sprite takes on the size of its new frame.
    EXPECT_TRUE(*sprite->getSpriteFrame() == *tall);
    EXPECT_EQ(sprite->getContentSize(), (Size{8.f, 16.f}));
}
