/*
 * Checks the lookup of translated texts and the naming of localized files against small tables
 * written to a temporary directory. The language, the search path and the loaded table are global
 * state, so the fixture sets or clears them around each test. A lookup loads the table for the
 * current language when none is loaded and then keeps it, which is why a test that changes the
 * language or the file must call clearLocalizedString() to see the new texts.
 */
#include "KORVO/KORVO_LocalizedString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Trace.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {

using engine::Device;
using engine::LanguageType;

class LocalizedStringTest : public testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests of this fixture do not share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-texts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        engine::Trace::setCurrent(&trace_);
        // Drops a table that an earlier test may have loaded; it would otherwise answer in place
        // of this test's file.
        clearLocalizedString();
    }
    void TearDown() override {
        clearLocalizedString();
        Device::setCurrentLanguage(LanguageType::English);
        engine::Trace::setCurrent(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }
    // Binary mode writes line ends exactly as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a lookup reads it.
    void write(const std::string& name, const std::string& contents) {
        std::ofstream(dir_ / name, std::ios::binary) << contents;
    }

    std::filesystem::path dir_;
    engine::Trace trace_;
};

TEST_F(LocalizedStringTest, LanguagesMapToTheirCodesAndEveryOtherToEnglish) {
    // Dutch, Hungarian and Arabic have no code of their own here and get "en". Russian counts as
    // oriental along with Chinese, Korean and Japanese.
    const struct {
        LanguageType language;
        const char* code;
        bool oriental;
    } cases[] = {
        {LanguageType::Chinese, "zh", true},  {LanguageType::French, "fr", false},
        {LanguageType::Italian, "it", false}, {LanguageType::German, "de", false},
        {LanguageType::Spanish, "es", false}, {LanguageType::Russian, "ru", true},
        {LanguageType::Korean, "ko", true},   {LanguageType::Japanese, "ja", true},
        {LanguageType::Portuguese, "pt", false}, {LanguageType::English, "en", false},
        {LanguageType::Dutch, "en", false},   {LanguageType::Hungarian, "en", false},
        {LanguageType::Arabic, "en", false},
    };
    for (const auto& c : cases) {
        Device::setCurrentLanguage(c.language);
        EXPECT_EQ(currentLanguage(), c.code);
        EXPECT_EQ(isOrientalLanguage(), c.oriental) << c.code;
    }
    // A full locale name is recognised by the language before its underscore, but "ita" is not
    // shortened to "it": like an unknown or empty code it gives English.
    EXPECT_EQ(Device::languageFromCode("pt_BR.UTF-8"), LanguageType::Portuguese);
    EXPECT_EQ(Device::languageFromCode("nl"), LanguageType::Dutch);
    EXPECT_EQ(Device::languageFromCode("xx"), LanguageType::English);
    EXPECT_EQ(Device::languageFromCode("ita"), LanguageType::English);
    EXPECT_EQ(Device::languageFromCode(""), LanguageType::English);
}

TEST_F(LocalizedStringTest, FileNamesFallBackToEnglishOnce) {
    write("main_title_fr.png", "x");
    Device::setCurrentLanguage(LanguageType::French);
    EXPECT_EQ(addLocalizedSuffix("main_title", "png"), "main_title_fr.png");
    Device::setCurrentLanguage(LanguageType::Italian);
    // No Italian picture exists, so the English name is returned, although that file does not
    // exist either.
    EXPECT_EQ(addLocalizedSuffix("main_title", "png"), "main_title_en.png") << "not checked again";
    Device::setCurrentLanguage(LanguageType::Dutch);
    // An empty extension adds no dot, which gives the form of the table's own file name.
    EXPECT_EQ(addLocalizedSuffix("Localized", ""), "Localized_en");
}

TEST_F(LocalizedStringTest, LinesFollowTheRules) {
    // Each line tests one rule of the parser. The doubled backslash puts a backslash and an n into
    // the file, and the lookup turns them into a real line break.
    write("Localized_en",
          "\"title\" = \"Hello\\nworld\";\n"
          "// \"comment\" = \"skipped\";\n"
          "\"url\" = \"https://example.org\";\n"
          "\"twice\" = \"first\";\n"
          "\"twice\" = \"second\";\n"
          "\"tight\"=\"no blanks\";\n"
          "bare = unquoted;\n"
          "bare2= cut;\n"
          "= \"no key\";\n"
          "no equals sign\n"
          "\t\"tabbed\"\t=\t\"value\";;\n");
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"title", "Hello\nworld"},
        {"comment", "comment"},  // the commented line is skipped: the key reads as itself
        {"url", "url"},          // its "//" makes the whole line a comment
        {"twice", "first"},
        {"tight", "no blanks"},  // quoted: the closing quote is the character dropped
        {"bare", "unquoted"},
        {"bare2", "bare2"},      // unquoted without a blank: read as "bare", which came first
        {"tabbed", "value"},
        {"no key", "no key"},    // a line that starts with "=" is skipped
        {"missing", "missing"},
    };
    for (const auto& c : cases) EXPECT_EQ(KORVO_LocalizedString(c.key, "note"), c.expected) << c.key;
    // A key that is absent from a loaded table is not reported as an error; the key is simply
    // returned.
    EXPECT_TRUE(trace_.events("analytics").empty());
}

TEST_F(LocalizedStringTest, AMissingOrEmptyFileReturnsTheKeyAndReportsEveryLookup) {
    // The null pointer stands for no file and "" for an empty one. The cast gives both list
    // entries the same type.
    for (const char* contents : {static_cast<const char*>(nullptr), ""}) {
        clearLocalizedString();
        trace_.clearLines();
        if (contents) write("Localized_en", contents);
        EXPECT_EQ(KORVO_LocalizedString("exit", ""), "exit");
        EXPECT_EQ(KORVO_LocalizedString("exit", ""), "exit");
        const auto events = trace_.events("analytics");
        // Two lookups give two reports: a failed load is not remembered, so the second call tries
        // and reports again.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["category"], "Error");
        EXPECT_EQ(events[0]["action"], "KORVO_LocalizedString");
        EXPECT_NE(events[0]["label"].get<std::string>().find("Buffer NULL fileName: Localized_en"), std::string::npos);
    }
}

TEST_F(LocalizedStringTest, TheTableIsReadAgainAfterItIsCleared) {
    write("Localized_en", "\"hello\" = \"Hello\";\n");
    write("Localized_it", "\"hello\" = \"Ciao\";\n");
    EXPECT_EQ(KORVO_LocalizedString("hello", ""), "Hello");
    Device::setCurrentLanguage(LanguageType::Italian);
    // Changing the language does not reload anything by itself; the English table still answers.
    EXPECT_EQ(KORVO_LocalizedString("hello", ""), "Hello") << "kept until cleared";
    clearLocalizedString();
    EXPECT_EQ(KORVO_LocalizedString("hello", ""), "Ciao");
}

}  // namespace
