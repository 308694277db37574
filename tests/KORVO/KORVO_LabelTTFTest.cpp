/*
 * Creates labels from a font record under different device languages and checks the font, offset,
 * alignment, line spacing and shadow they end up with, or that no label comes back. The language
 * is global and is read when a label is created, so each test sets it first. Aliases let the
 * record's font names open on a machine without those fonts, and the teardown puts the shared
 * state back.
 */
#include "KORVO/KORVO_LabelTTF.h"

#include <gtest/gtest.h>

#include "engine/label/FontLibrary.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

using engine::Device;
using engine::FontLibrary;
using engine::LanguageType;

namespace {

// The message box's record.
const _csFont kBoxFont{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};

class LabelTTFTest : public testing::Test {
protected:
    void SetUp() override {
        // The commercial fonts of the records stand for free ones here.
        FontLibrary::getInstance().setAlias("LuckiestGuy.ttf", "DejaVu Sans");
        FontLibrary::getInstance().setAlias("Trebuchet MS Bold.ttf", "DejaVu Sans:bold");
        FontLibrary::getInstance().setAlias("ChalkboardSE.ttf", "DejaVu Sans");
    }
    // Language, aliases and loaded fonts live in globals that outlast the test. Without this, a
    // test that ends in Korean or Japanese would send the next one down the system font branch.
    void TearDown() override {
        Device::setCurrentLanguage(LanguageType::English);
        FontLibrary::getInstance().clearAliases();
        FontLibrary::getInstance().clear();
        engine::Director::reset();
    }
};

// Japanese, Chinese, Russian and Korean take the system font, named "dummy", with no offset.
// Arabic does so only when the flag is set, and the Italian and Korean rows show that the flag
// changes nothing for other languages.
TEST_F(LabelTTFTest, TheLanguageChoosesTheFontAndTheOffset) {
    const struct {
        LanguageType language;
        bool systemFontForArabic;
        const char* font;
        float vOffset;  // times the size
    } cases[] = {
        {LanguageType::English, false, "LuckiestGuy.ttf", -0.1f},
        {LanguageType::Italian, true, "LuckiestGuy.ttf", -0.1f},
        {LanguageType::Dutch, false, "LuckiestGuy.ttf", -0.1f},
        {LanguageType::Japanese, false, "dummy", 0.f},
        {LanguageType::Chinese, false, "dummy", 0.f},
        {LanguageType::Russian, false, "dummy", 0.f},
        {LanguageType::Korean, true, "dummy", 0.f},
        {LanguageType::Arabic, true, "dummy", 0.f},
        {LanguageType::Arabic, false, "LuckiestGuy.ttf", -0.1f},
    };
    for (const auto& c : cases) {
        // Names the language and flag of the row in each failure message.
        SCOPED_TRACE(std::string(Device::codeOf(c.language)) + (c.systemFontForArabic ? " +arabic" : ""));
        Device::setCurrentLanguage(c.language);
        KORVO_LabelTTF* label = KORVO_LabelTTF::create("Ciao", kBoxFont, 30.f, false, {}, engine::TextHAlignment::Left,
                                                       engine::TextVAlignment::Center, c.systemFontForArabic);
        ASSERT_NE(label, nullptr);
        // The record's own name is expected here, even though an alias supplies the font.
        EXPECT_EQ(label->getFontName(), c.font);
        // The record holds a fraction of the font size: 30 * -0.1 = -3.
        EXPECT_FLOAT_EQ(label->getlabelVOffset(), 30.f * c.vOffset);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
    }
}

// Pins the defaults of the trailing arguments: no box, centred, top. Giving a box and a horizontal
// alignment must leave the vertical one at top.
TEST_F(LabelTTFTest, ShortFormsCentreAtTheTopWithoutABox) {
    KORVO_LabelTTF* label = KORVO_LabelTTF::create("Ciao", kBoxFont, 20.f, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getDimensions(), engine::Size());
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);

    KORVO_LabelTTF* boxed =
        KORVO_LabelTTF::create("Ciao", kBoxFont, 20.f, false, {200.f, 50.f}, engine::TextHAlignment::Right);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getDimensions(), engine::Size(200.f, 50.f));
    EXPECT_EQ(boxed->getHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(boxed->getVerticalAlignment(), engine::TextVAlignment::Top);
}

// Tighter spacing depends on the record's font file: at size 40 it is -12, three tenths of the
// size, while the box font keeps 0.
TEST_F(LabelTTFTest, ChalkboardLinesAreSetCloserAndTheShadowIsOptional) {
    const _csFont chalk{"ChalkboardSE.ttf", 0.f, "ChalkboardSE.ttf", 0.f};
    KORVO_LabelTTF* plain = KORVO_LabelTTF::create("a\nb", chalk, 40.f, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getLineSpacing(), -12.f);
    EXPECT_FALSE(plain->isShadowEnabled());
    EXPECT_FLOAT_EQ(KORVO_LabelTTF::create("a\nb", kBoxFont, 40.f, false)->getLineSpacing(), 0.f);

    KORVO_LabelTTF* shadowed = KORVO_LabelTTF::create("a\nb", chalk, 40.f, true);
    ASSERT_NE(shadowed, nullptr);
    EXPECT_TRUE(shadowed->isShadowEnabled());

    // With the system font the file's rules do not apply.
    Device::setCurrentLanguage(LanguageType::Korean);
    EXPECT_FLOAT_EQ(KORVO_LabelTTF::create("a\nb", chalk, 40.f, false)->getLineSpacing(), 0.f);
}

// These names have no alias, so neither can be opened and create returns null. A size of 0 does
// the same even with a usable font.
TEST_F(LabelTTFTest, AFontThatCannotBeOpenedGivesNoLabel) {
    const _csFont missing{"NoSuchFont.ttf", 0.2f, "NoSuchFontEither.ttf", 0.2f};
    EXPECT_EQ(KORVO_LabelTTF::create("Ciao", missing, 20.f, true), nullptr);
    EXPECT_EQ(KORVO_LabelTTF::create("Ciao", kBoxFont, 0.f, false), nullptr) << "no size, no label";
    // The system font branch does not look at the record's files.
    Device::setCurrentLanguage(LanguageType::Japanese);
    KORVO_LabelTTF* label = KORVO_LabelTTF::create("こんにちは", missing, 20.f, true);
    ASSERT_NE(label, nullptr);
    // The record's 0.2 would give 20 * 0.2 = 4, so 0 shows that its offset is ignored along with
    // its files.
    EXPECT_FLOAT_EQ(label->getlabelVOffset(), 0.f);
}

}  // namespace
