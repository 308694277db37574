/*
 * Checks how labels break text into lines, choose fonts, and size and paint their pictures. Most
 * tests create a label, then read its layout (lines made of runs, each run with one font) or scan
 * the pixels of its rendered image; the last fixture draws a label through a scene into a GL
 * context instead. Expected widths are measured with the same font at run time, so few pixel
 * numbers are fixed. The font library is one shared instance whose aliases and language outlive a
 * test, so the main fixture resets them after each one. The named font families must be installed.
 */
#include "engine/label/Label.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/ScratchDirectory.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr float kSize = 24.f;
const std::string kFamily = "DejaVu Sans";

// Looks at the first run of the first line only, so the text passed in should need a single font.
// A null label yields a readable text, which makes the comparison fail with a message instead of
// crashing; a label without lines makes at() throw.
std::string primaryFamily(Label* label) {
    return label ? TTF_FontFaceFamilyName(label->getLayout().lines().at(0).runs.at(0).font) : "(no label)";
}

class LabelTest : public testing::Test {
protected:
    // Aliases and language are held by the shared library, so a test that sets them would change
    // the fonts chosen in the next test if they stayed.
    void TearDown() override {
        FontLibrary::getInstance().setLanguage("en");
        FontLibrary::getInstance().clearAliases();
        FontLibrary::getInstance().clear();
        Director::reset();
    }
    // A width of 0 means no wrapping, and the height of 0 leaves the height to the text.
    static Label* make(const std::string& text, float width = 0.f) {
        return Label::createWithSystemFont(text, kFamily, kSize, Size{width, 0.f});
    }
    // Measures the unwrapped text in the same family and size that make() uses, so wrapping widths
    // can be given as "as wide as this text". The text must yield at least one line, and only the
    // first is measured.
    static float widthOf(const std::string& text) { return make(text)->getLineWidth(0); }

    // The text of every line, runs joined.
    static std::vector<std::string> lineTexts(Label& label) {
        std::vector<std::string> out;
        for (const TextLine& line : label.getLayout().lines()) {
            std::string text;
            for (const TextRun& run : line.runs) text += run.utf8;
            out.push_back(text);
        }
        return out;
    }
    // Blanks at a break may vanish from the lines, so both sides are compared without them.
    // Working byte by byte is fine for UTF-8: every byte of a multi-byte character is 0x80 or
    // above and cannot equal a space or a newline.
    static std::string withoutBlanks(std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }), s.end());
        return s;
    }
    // Opaque pixels of the label's picture, and the columns they span.
    struct Ink {
        // The start values lie outside any picture, so the first opaque pixel sets both ends. With
        // no such pixel, count stays 0 and minX stays above maxX.
        int count = 0, minX = 1 << 30, maxX = -1;
    };
    // Only pixels more than about half opaque count, which keeps the faint smoothed rims of glyphs
    // from shifting the measured columns.
    static Ink inkOf(const Image& image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y).a > 128) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                }
        return ink;
    }
};

// --- Wrapping -------------------------------------------------------------------------------------

struct WrapCase {
    const char* name;
    std::string text;
    std::string measured;  // the wrapping width is this text's width...
    float extra;           // ...plus this; no measured text: no wrapping
    size_t lines;
};

// The name only: the texts are in scripts a terminal may not show.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class LabelWrapTest : public LabelTest, public testing::WithParamInterface<WrapCase> {};

// Runs once per row of the table below. Besides the line count it checks that no line is wider
// than the limit and that the lines joined together still hold every character that is not blank.
TEST_P(LabelWrapTest, BreaksIntoLinesThatFitAndLosesNoCharacter) {
    const WrapCase& c = GetParam();
    // The limit comes from measured text, not from a fixed pixel number. For "aaa aaa" plus 1 two
    // words fit on a line, so four words give 2 lines; with minus 1 the second word no longer
    // fits, and the same text gives 4.
    const float width = c.measured.empty() ? 0.f : widthOf(c.measured) + c.extra;
    Label* label = make(c.text, width);
    ASSERT_NE(label, nullptr);

    EXPECT_EQ(label->getLineCount(), c.lines);
    const auto texts = lineTexts(*label);
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        joined += texts[i];
        if (width > 0.f) {
            EXPECT_LE(label->getLineWidth(i), width) << "line " << i << ": '" << texts[i] << "'";
        }
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the line begins with the mark.
        EXPECT_NE(texts[i].rfind("。", 0), 0u) << "closing punctuation starts line " << i;
    }
    EXPECT_EQ(withoutBlanks(joined), withoutBlanks(c.text));
    if (width > 0.f) {
        // A wrapped label takes the width it was given, rounded up to a whole pixel, even when its
        // longest line is shorter.
        EXPECT_EQ(label->getContentSize().width, std::ceil(width));
    }
}

// In the closing mark row the limit holds two characters. The mark may not start the second line,
// so it pulls the character before it down: one character, then character and mark, then the last
// two, which makes 3 lines rather than 2. The long word has no blank to break at and is cut after
// every third letter, 12 / 3 = 4 lines.
INSTANTIATE_TEST_SUITE_P(Cases, LabelWrapTest,
                         testing::Values(WrapCase{"NoWidthOneLine", "aaa aaa aaa aaa", "", 0.f, 1},
                                         WrapCase{"TwoWordsFit", "aaa aaa aaa aaa", "aaa aaa", 1.f, 2},
                                         WrapCase{"TwoWordsJustDoNotFit", "aaa aaa aaa aaa", "aaa aaa", -1.f, 4},
                                         WrapCase{"NewlinesAlwaysBreak", "aaa\naaa", "", 0.f, 2},
                                         WrapCase{"EmptyLineKept", "aaa\n\naaa", "", 0.f, 3},
                                         WrapCase{"LongWordBrokenInside", "aaaaaaaaaaaa", "aaa", 1.f, 4},
                                         WrapCase{"CjkBreaksBetweenCharacters", "恐龙恐龙恐龙", "恐龙", 1.f, 3},
                                         WrapCase{"CjkClosingMarkStaysWithItsCharacter", "恐龙。恐龙", "恐龙", 1.f, 3},
                                         WrapCase{"Cyrillic", "динозавр динозавр", "динозавр", 1.f, 2},
                                         WrapCase{"Greek", "δεινόσαυρος δεινόσαυρος", "δεινόσαυρος", 1.f, 2}),
                         [](const testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

// Three lines have two gaps, so a spacing of 10 adds 20 and a spacing of -5 takes away 10.
// Counting the spacing once per line would give 30 and -15.
TEST_F(LabelTest, LineSpacingAddsBetweenLinesOnly) {
    Label* label = make("a\nb\nc");
    const float plain = label->getContentSize().height;
    label->setLineSpacing(10.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, plain + 20.f);
    label->setLineSpacing(-5.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, plain - 10.f);
}

// Without lines there is nothing to measure or paint, yet dimensions set by the caller still
// decide the content size.
TEST_F(LabelTest, EmptyTextHasNoSizeUnlessGivenDimensions) {
    Label* label = make("");
    EXPECT_EQ(label->getLineCount(), 0u);
    EXPECT_EQ(label->getContentSize(), Size(0.f, 0.f));
    EXPECT_TRUE(label->getRenderedImage().empty());
    label->setDimensions({50.f, 20.f});
    EXPECT_EQ(label->getContentSize(), Size(50.f, 20.f));
}

// --- Scripts and fallback -----------------------------------------------------------------------------

struct ScriptCase {
    const char* name;
    std::string text;
    const char* familyPart;  // the family the glyphs must come from
};

// The name only: the texts are in scripts a terminal may not show.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class LabelScriptTest : public LabelTest, public testing::WithParamInterface<ScriptCase> {};

// Every label asks for the same family, so the family found in its runs tells whether the fallback
// was used. Checking all runs also catches a word split between two fonts, such as a Greek word
// whose capital alone came from the requested font.
TEST_P(LabelScriptTest, GlyphsComeFromAFontThatHasThemAndShow) {
    const ScriptCase& c = GetParam();
    // Comic Neue has Latin (and a few Greek capitals) only: every other script must come from the
    // fallback chain, one font for the whole word.
    Label* label = Label::createWithSystemFont(c.text, "Comic Neue", kSize);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->getLineCount(), 1u);
    for (const TextRun& run : label->getLayout().lines()[0].runs) {
        const std::string family = TTF_FontFaceFamilyName(run.font);
        EXPECT_NE(family.find(c.familyPart), std::string::npos) << "run '" << run.utf8 << "' drawn with " << family;
    }
    const Ink ink = inkOf(label->getRenderedImage());
    // The right family alone does not prove that anything was painted, so a small minimum of
    // opaque pixels is asked for too.
    EXPECT_GT(ink.count, 20) << "no glyph pixels for " << c.name;
}

// The expected family is matched as a part of the name, so any regional variant of the CJK font
// passes. The Latin row shows that the requested font is kept when it has the glyphs.
INSTANTIATE_TEST_SUITE_P(Scripts, LabelScriptTest,
                         testing::Values(ScriptCase{"Latin", "Dinosauro", "Comic Neue"},
                                         ScriptCase{"Cyrillic", "Динозавр", "Andika"},
                                         ScriptCase{"Greek", "Δεινόσαυρος", "DejaVu Sans"},
                                         ScriptCase{"Chinese", "恐龙化石", "Noto Sans CJK"},
                                         ScriptCase{"Japanese", "きょうりゅう", "Noto Sans CJK"},
                                         ScriptCase{"Korean", "공룡", "Noto Sans CJK"}),
                         [](const testing::TestParamInfo<ScriptCase>& param) { return std::string(param.param.name); });

// Neighbouring runs must differ in font, otherwise they should have been one run. Each run must
// also start exactly where the one before it ends, with no gap or overlap.
TEST_F(LabelTest, MixedScriptsSplitIntoRunsOfOneFontEach) {
    Label* label = Label::createWithSystemFont("T-Rex 恐龙 Тираннозавр", "Comic Neue", kSize);
    ASSERT_NE(label, nullptr);
    const auto& runs = label->getLayout().lines().at(0).runs;
    ASSERT_GE(runs.size(), 3u);
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_NE(runs[i].font, runs[i - 1].font);
        EXPECT_EQ(runs[i].x, runs[i - 1].x + runs[i - 1].width);
    }
}

TEST_F(LabelTest, InvalidUtf8IsShownAsReplacementAndReported) {
    Log::Capture log;
    // Three of the 7 bytes are invalid. C3 opens a two-byte character but is followed by "(", so
    // it counts as 1 while the bracket stays valid; F0 9F is a four-byte character cut off by the
    // end of the text and counts as 2.
    Label* label = make(std::string("ab\xC3\x28z\xF0\x9F", 7));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLineCount(), 1u);
    EXPECT_EQ(label->getLayout().invalidBytes(), 3u);
    EXPECT_TRUE(log.contains("invalid UTF-8"));
}

// A font size that is zero, negative, infinite or not a number yields no label at all, while bad
// values set on an existing label leave it usable.
TEST_F(LabelTest, AbsurdSizesFromDataNeitherCrashNorMakeHugePictures) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {0.f, -3.f, inf, nan}) {
        Log::Capture log;
        EXPECT_EQ(Label::createWithSystemFont("x", kFamily, size), nullptr) << size;
        EXPECT_TRUE(log.contains("font size")) << size;
    }
    Label* label = make("abc def");
    const Size plain = label->getContentSize();
    // A width that is not a number and a negative height count as not given, so the size stays
    // that of the text.
    label->setDimensions({nan, -5.f});
    EXPECT_EQ(label->getContentSize(), plain);
    label->setLineSpacing(nan);
    label->enableShadow({0, 0, 0, 255}, {inf, -inf});
    // The outline asks for 2^30 pixels and the shadow for an infinite offset. The size must stay
    // below 1000, so neither may reach the layout as given.
    label->enableOutline({0, 0, 0, 255}, 1 << 30);
    EXPECT_LT(label->getContentSize().width, 1000.f);
    EXPECT_FALSE(label->getRenderedImage().empty());

    label->setDimensions({1e9f, 1e9f});
    // Capturing starts after the dimensions are set, so the message must come from asking for the
    // picture.
    Log::Capture log;
    EXPECT_TRUE(label->getRenderedImage().empty());
    EXPECT_TRUE(log.contains("more than 8192"));
}

// --- Fonts ----------------------------------------------------------------------------------------------

TEST_F(LabelTest, MissingFontFileGivesNullAndNamesTheFile) {
    Log::Capture log;
    EXPECT_EQ(Label::createWithTTF("Ciao", "NoSuchFont.ttf", kSize), nullptr);
    EXPECT_TRUE(log.contains("NoSuchFont.ttf"));
    EXPECT_EQ(Label::createWithSystemFont("Ciao", kFamily, 0.f), nullptr);
    EXPECT_TRUE(log.contains("font size"));
}

TEST_F(LabelTest, AliasMapsAGameFontToAnInstalledOne) {
    // The part after the colon names a style, but only the family of the chosen font is checked
    // below.
    FontLibrary::getInstance().setAlias("LuckiestGuy.ttf", "Comic Neue:bold");
    Label* label = Label::createWithTTF("Ciao", "LuckiestGuy.ttf", kSize);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(primaryFamily(label), "Comic Neue");
}

// Loading an alias file is all or nothing. Several of the bad files hold a good entry for
// "Body.ttf" ahead of the faulty one, so a loader that applied entries while reading would leave
// that name usable and fail here.
TEST_F(LabelTest, AliasFileBadInputIsReportedAndAppliesNothing) {
    test::ScratchDirectory dir;
    ASSERT_TRUE(dir.valid());
    FontLibrary& fonts = FontLibrary::getInstance();
    fonts.setAlias("Title.ttf", "Andika");
    struct Case {
        const char* file;
        const char* content;
        const char* fault;
    };
    for (const Case& c : {
             Case{"a.json", "", "missing or empty"},
             Case{"a.json", "{\"a.ttf\": ", "not a JSON object"},
             Case{"a.json", "[1, 2]", "not a JSON object"},
             Case{"a.json", "{\"Body.ttf\": \"Andika\", \"a.ttf\": 3}", "'a.ttf'"},
             Case{"a.xml", "<fontAliases><font name=", "malformed XML"},
             Case{"a.xml", "<fonts/>", "no <fontAliases>"},
             Case{"a.xml", "<fontAliases><font family=\"Andika\"/></fontAliases>", "without its name"},
             Case{"a.xml",
                  "<fontAliases><font name=\"Body.ttf\" family=\"Andika\"/><system family=\"Andika\"/></fontAliases>",
                  "without its language"},
             Case{"a.xml", "<fontAliases><font name=\"Body.ttf\" file=\"/no/such.ttf\"/></fontAliases>",
                  "neither an installed file nor a family"},
         }) {
        test::ScratchDirectory::write(dir / c.file, c.content);
        Log::Capture log;
        EXPECT_FALSE(fonts.loadAliasFile(dir / c.file)) << c.content;
        EXPECT_TRUE(log.contains(c.fault)) << c.content;
        EXPECT_EQ(Label::createWithTTF("x", "Body.ttf", kSize), nullptr) << "applied in part: " << c.content;
    }
    // An alias set before the failed loads must survive them.
    EXPECT_NE(Label::createWithTTF("x", "Title.ttf", kSize), nullptr);

    // The same name works once a good file is loaded, which shows that the nulls above came from
    // the rejected files.
    test::ScratchDirectory::write(dir / "aliases.json", R"({"Body.ttf": "DejaVu Sans"})");
    EXPECT_TRUE(fonts.loadAliasFile(dir / "aliases.json"));
    EXPECT_NE(Label::createWithTTF("x", "Body.ttf", kSize), nullptr);
}

TEST_F(LabelTest, AssetPackAliasTableMapsGameFontsAndTheSystemFontPerLanguage) {
    test::ScratchDirectory dir;
    ASSERT_TRUE(dir.valid());
    // Paths and face indexes differ between machines, so they are looked up first and written into
    // the table, which then names files that really exist here.
    const FontFace comicBold = FontLibrary::matchSystemFont("Comic Neue:style=Bold");
    const FontFace cjk = FontLibrary::matchSystemFont("Noto Sans CJK JP");
    ASSERT_FALSE(comicBold.path.empty());
    test::ScratchDirectory::write(
        dir / "FontAliases.xml",
        "<?xml version=\"1.0\"?><fontAliases>"
        "<font name=\"LuckiestGuy.ttf\" family=\"Comic Neue\" style=\"Bold\" file=\"" +
            comicBold.path +
            "\" index=\"0\"/>"
            "<font name=\"Trebuchet MS.ttf\" family=\"Andika\" style=\"Regular\" file=\"/gone/Andika.ttf\"/>"
            "<system language=\"ja\" family=\"Noto Sans CJK JP\" file=\"" +
            cjk.path + "\" index=\"" + std::to_string(cjk.index) +
            "\"/>"
            "<system language=\"*\" family=\"DejaVu Sans\"/>"
            "</fontAliases>");
    FontLibrary& fonts = FontLibrary::getInstance();
    ASSERT_TRUE(fonts.loadAliasFile(dir / "FontAliases.xml"));

    EXPECT_EQ(primaryFamily(Label::createWithTTF("Ciao", "LuckiestGuy.ttf", kSize)), "Comic Neue");
    // The file named is not installed: the family and style stand in.
    EXPECT_EQ(primaryFamily(Label::createWithTTF("Ciao", "Trebuchet MS.ttf", kSize)), "Andika");

    // Neither label below names a real family, so the table's system rows decide. Japanese has a
    // row of its own; Italian has none and falls to the "*" row.
    fonts.setLanguage("ja");
    EXPECT_NE(primaryFamily(Label::createWithSystemFont("Ciao", "dummy", kSize)).find("Noto Sans CJK"),
              std::string::npos);
    fonts.setLanguage("it");
    EXPECT_EQ(primaryFamily(Label::createWithSystemFont("Ciao", "", kSize)), "DejaVu Sans");
}

// Clearing the library closes fonts that the label's runs still point to. The label has to lay its
// text out again before measuring or painting, and must arrive at the same width.
TEST_F(LabelTest, FontFileFoundThroughThePathAndRelaidAfterTheLibraryIsCleared) {
    const FontFace face = FontLibrary::matchSystemFont("Andika");
    ASSERT_FALSE(face.path.empty());
    Label* label = Label::createWithTTF("Ciao", face.path, kSize);
    ASSERT_NE(label, nullptr);
    const float width = label->getLineWidth(0);
    FontLibrary::getInstance().clear();  // closes the fonts the layout pointed into
    EXPECT_FLOAT_EQ(label->getLineWidth(0), width);
    EXPECT_GT(inkOf(label->getRenderedImage()).count, 0);
}

// --- Look -------------------------------------------------------------------------------------------------

TEST_F(LabelTest, AlignmentPlacesTheLineInsideTheBox) {
    struct Case {
        TextHAlignment alignment;
        float expectedLeft;  // as a fraction of the free space
    };
    for (const Case& c :
         {Case{TextHAlignment::Left, 0.f}, Case{TextHAlignment::Center, 0.5f}, Case{TextHAlignment::Right, 1.f}}) {
        Label* label = Label::createWithSystemFont("IIII", kFamily, kSize, Size{200.f, 0.f}, c.alignment);
        ASSERT_NE(label, nullptr);
        // Free space is what the line leaves of the 200 pixel box. If a line were 40 wide, 160
        // would be free, and the ink should start near 0, 80 or 160 for left, centre and right.
        const float free = 200.f - label->getLineWidth(0);
        const Ink ink = inkOf(label->getRenderedImage());
        // Glyph side bearings keep the ink a few pixels inside the advance box.
        EXPECT_NEAR(ink.minX, free * c.expectedLeft, 6.f) << static_cast<int>(c.alignment);
    }
}

// An outline of 3 adds 3 pixels on each side, so 6 in both directions. The shadow, moved by 4,
// adds 4 more on the side it falls to, which gives 10.
TEST_F(LabelTest, OutlineAndShadowWidenThePictureAndDrawTheirColours) {
    Label* plain = make("O");
    const Size base = plain->getContentSize();

    Label* label = make("O");
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({255, 0, 0, 255}, 3);
    EXPECT_EQ(label->getContentSize(), Size(base.width + 6.f, base.height + 6.f));
    label->enableShadow({0, 0, 255, 255}, Size{-4.f, -4.f});
    EXPECT_EQ(label->getContentSize(), Size(base.width + 10.f, base.height + 10.f));

    const Image& image = label->getRenderedImage();
    bool red = false, blue = false, white = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Color4B p = image.pixel(x, y);
            // Smoothed rims mix the colours, so only nearly opaque pixels are judged.
            if (p.a < 250) continue;
            red = red || (p.r > 240 && p.g < 20 && p.b < 20);
            blue = blue || (p.b > 240 && p.r < 20 && p.g < 20);
            white = white || (p.r > 240 && p.g > 240 && p.b > 240);
        }
    EXPECT_TRUE(red && blue && white) << red << blue << white;
    // The shadow drops left and down: the picture's top-right corner has no shadow, the bottom-left some.
    EXPECT_EQ(image.pixel(image.width() - 1, 0).a, 0);
}

class LabelDrawTest : public GLTestContext {
protected:
    // Overriding TearDown replaces the one in the base class, so that one has to be called here by
    // hand.
    void TearDown() override {
        FontLibrary::getInstance().clear();
        GLTestContext::TearDown();
    }
};

// A solid square is used so that the pixel at the label's position is sure to be covered by the
// glyph. The corner pixel must keep the black background, and the label must take a single draw
// call.
TEST_F(LabelDrawTest, DrawsItsGlyphsTintedWhereItStands) {
    Scene* scene = Scene::create();
    Label* label = Label::createWithSystemFont("■", kFamily, 48.f);
    ASSERT_NE(label, nullptr);
    label->setPosition(64.f, 64.f);
    label->setColor({0, 255, 0});
    scene->addChild(label);
    drawFrame(*scene);
    EXPECT_TRUE(colorNear(pixel(64, 64), {0, 255, 0, 255}, 8));
    EXPECT_TRUE(colorNear(pixel(4, 4), {0, 0, 0, 255}));
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 1u);
}

}  // namespace
}  // namespace engine
