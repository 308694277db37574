/*
 * Feeds atlas text to Atlas::parse and checks the pages, regions and texture coordinates it
 * yields, or the message it logs when it refuses the text. A refusal shows in two ways: a null
 * result and an error in the log, which the tests read through engine::Log::Capture. Textures come
 * from a callback given to parse, so the tests need no image files.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "skeleton/Atlas.h"

namespace skeleton {
namespace {

TEST(Atlas, PagesAndRegionsFromTheFixture) {
    int loads = 0;
    // The callback's result ends up in the page's texture field. Returning the path as a shared
    // string shows that the path was already resolved when the callback ran: the folder of
    // "chars/dino.atlas" joined to "dino_a.png".
    auto atlas = Atlas::parse(test::readFixture("dino.atlas"), "chars/dino.atlas", [&](const AtlasPage& page) {
        ++loads;
        return std::make_shared<std::string>(page.path);
    });
    ASSERT_TRUE(atlas);
    EXPECT_EQ(loads, 2);
    ASSERT_EQ(atlas->pages().size(), 2u);
    const AtlasPage& a = atlas->pages()[0];
    EXPECT_EQ(a.file, "dino_a.png");
    EXPECT_EQ(a.path, "chars/dino_a.png");
    EXPECT_EQ(*std::static_pointer_cast<std::string>(a.texture), "chars/dino_a.png");
    EXPECT_EQ(a.width, 256);
    EXPECT_EQ(a.height, 128);
    EXPECT_EQ(atlas->pages()[1].minFilter, TextureFilter::Nearest);
    ASSERT_EQ(atlas->regions().size(), 3u);
    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->offsetX, 4);
    EXPECT_EQ(head->originalWidth, 72);
    // The far edges are fractions of the page size: 64 of 256 pixels gives 0.25, and so does 32 of
    // 128.
    EXPECT_FLOAT_EQ(head->u2, 0.25f);
    EXPECT_FLOAT_EQ(head->v2, 0.25f);
    const AtlasRegion* spotted = atlas->findRegion("head_spotted");
    ASSERT_TRUE(spotted);
    EXPECT_TRUE(spotted->rotate);
    EXPECT_EQ(spotted->originalWidth, 32);  // defaults to the bounds
    // The quarter turn swaps the extents, so a region 32 wide and 16 high covers 16 by 32 pixels
    // of the page. From a left edge at 64 the right edge is 64 + 16 = 80.
    EXPECT_FLOAT_EQ(spotted->u2, 80.f / 256.f);  // turned: 16 pixels wide in the page
    EXPECT_FLOAT_EQ(spotted->v2, 32.f / 128.f);
    const AtlasRegion* box = atlas->findRegion("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->page, 1);
    EXPECT_EQ(atlas->findRegion("tail"), nullptr);
}

TEST(Atlas, MalformedAtlasesReportTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "atlas bad.atlas:1: no page"},
        {"region head\n", "atlas bad.atlas:1: \"region\" before the first page"},
        {"page a.png\nregion head\nbounds 0 0 4 4\n", "atlas bad.atlas:2: page without size"},
        {"page a.png\nsize 0 10\n", "atlas bad.atlas:2: bad size (two integers from 1 to 8192)"},
        {"page a.png\nsize 10 ten\n", "atlas bad.atlas:2: bad size (two integers from 1 to 8192)"},
        {"page a.png\nsize 99999 10\n", "atlas bad.atlas:2: bad size (two integers from 1 to 8192)"},
        {"page a.png\nsize 8 8\nfilter linear mipmap\n", "atlas bad.atlas:3: bad filter"},
        {"page a.png\nsize 8 8\nformat rgba\n", "atlas bad.atlas:3: bad format"},
        {"page ../secret.png\nsize 8 8\n", "atlas bad.atlas:1: bad page file name \"../secret.png\""},
        {"page /etc/a.png\nsize 8 8\n", "atlas bad.atlas:1: bad page file name \"/etc/a.png\""},
        {"page a.png\nsize 8 8\nregion r\nbounds 4 4 8 2\n", "atlas bad.atlas:3: region \"r\" lies outside its page"},
        {"page a.png\nsize 8 4\nregion r\nbounds 0 0 8 2\nrotate 90\nregion s\n", "atlas bad.atlas:3: region \"r\" lies outside its page"},
        {"page a.png\nsize 8 8\nregion r\n", "atlas bad.atlas:3: region \"r\" has no bounds"},
        {"page a.png\nsize 8 8\nregion r\nbounds 0 0 2 2\nrotate 45\n", "atlas bad.atlas:5: bad rotate (0 or 90)"},
        {"page a.png\nsize 8 8\nregion r\nbounds 0 0 2 2\nregion r\n", "atlas bad.atlas:5: duplicate region \"r\""},
        {"page a.png\nsize 8 8\nregion r\nbounds 0 0 2 2\nshine 1\n", "atlas bad.atlas:5: unknown region statement \"shine\""},
        {"page a.png\nsize 8 8\nregion r\nbounds 0 0 2 -2\n", "atlas bad.atlas:4: bad bounds (x y width height)"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the line count below to this one parse.
        engine::Log::Capture log;
        EXPECT_EQ(Atlas::parse(c.text, "bad.atlas"), nullptr) << c.text;
        // This has to be an ASSERT, because the next check indexes lines()[0].
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_TRUE(log.contains(c.error)) << c.text << "\n  got: " << log.lines()[0] << "\n  want: " << c.error;
    }
}

TEST(Atlas, ATextureThatCannotLoadFailsTheAtlas) {
    engine::Log::Capture log;
    // A null texture makes parse give up on the whole atlas. The message names the page and has no
    // line number, since the text itself is well formed.
    auto atlas = Atlas::parse(test::readFixture("dino.atlas"), "dino.atlas", [](const AtlasPage&) { return nullptr; });
    EXPECT_EQ(atlas, nullptr);
    EXPECT_TRUE(log.contains("atlas dino.atlas: cannot load page \"dino_a.png\""));
}

TEST(Atlas, CommentsBlankLinesAndCarriageReturnsAreIgnored) {
    // A carriage return left on the line would become part of the region's name, and the lookup of
    // "r" would then fail.
    auto atlas = Atlas::parse("# made by hand\r\n\r\npage a.png\r\nsize 8 8\r\n\r\nregion r\r\nbounds 0 0 2 2\r\n", "crlf.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->findRegion("r"));
}

}  // namespace
}  // namespace skeleton
