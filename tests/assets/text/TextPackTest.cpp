/*
 * Runs the text generator on real and on deliberately damaged sources and reads back the Localized
 * files it writes, one per language. The first fixture generates the whole pack before each test
 * and parses it into tables, which are compared with the expected keys and with the facts in the
 * JSON sources. The second fixture works on a scratch copy of those sources, lets a test plant a
 * fault and checks that the generator returns false with a message that names it.
 */
#include "tools/assetgen/text/TextPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/text/NotebookText.h"

namespace assetgen {
namespace {

using assettest::ScratchDir;
using nlohmann::json;

class TextPackTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on ten
    // files written and a table filled for each language.
    void SetUp() override {
        std::vector<std::string> written;
        std::string error;
        ASSERT_TRUE(writeTexts(dir_.str(), written, error)) << error;
        ASSERT_EQ(written.size(), 10u);
        for (const std::string& language : textLanguages())
            tables_[language] = assettest::readLocalized(assettest::readText(dir_.path() / ("Localized_" + language)));
    }

    ScratchDir dir_;
    // Language code first, then text key, then the value as read back from the written file.
    std::map<std::string, std::map<std::string, std::string>> tables_;
};

// The sets must be equal, so a surplus key fails as well as an absent one. Adding a text to the
// sources means adding its key here: 15 fixed names and two for each of 18 dinosaurs, 51 in all.
TEST_F(TextPackTest, EveryLanguageHasEveryKeyThePagesLookUp) {
    std::set<std::string> expected = {"exit",
                                      "titolo_setting",
                                      "config_musica",
                                      "config_suoni",
                                      "reset_map",
                                      "btn_reset",
                                      "are_you_sure",
                                      "kidscontrol_title",
                                      "noconnessione",
                                      "ondemand_connection",
                                      "errorCamera_privacy",
                                      "deleteDraw_title",
                                      "errorSaveImg_privacy",
                                      "saveImage",
                                      "imageSaved"};
    for (int key = 1; key <= 18; ++key) {
        expected.insert("dino_" + std::to_string(key));
        expected.insert("desc_dino_" + std::to_string(key));
    }
    for (const auto& [language, table] : tables_) {
        std::set<std::string> keys;
        for (const auto& [key, value] : table) {
            keys.insert(key);
            EXPECT_FALSE(value.empty()) << language << " " << key;
        }
        EXPECT_EQ(keys, expected) << language;
    }
}

TEST_F(TextPackTest, TranslationsAreNotLeftInEnglish) {
    for (const std::string& language : textLanguages()) {
        if (language == "en") continue;
        // The lookup with [] yields an empty string for an absent key, which would differ from
        // English; that every key is present is left to the test above.
        for (const char* key : {"exit", "are_you_sure", "desc_dino_1", "desc_dino_13"})
            EXPECT_NE(tables_[language][key], tables_["en"][key]) << language << " " << key;
    }
}

// The facts come from dinosaurs.json in every language: the length figure and the age appear
// in each notebook text, written as that language writes numbers.
TEST_F(TextPackTest, NotebookFactsAreTheSameInEveryLanguage) {
    const json facts = json::parse(assettest::readText(TextSources::inRepository().dinosaurs));
    const json texts = json::parse(assettest::readText(TextSources::inRepository().dinosaurTexts));
    for (const json& dino : facts["dinosaurs"]) {
        const std::string key = std::to_string(dino["key"].get<int>());
        // The two bounds are not assumed to be in order, hence min and max in the checks that the
        // rounded age stays inside the range.
        const int age = text::NotebookText::roundedAge(dino["mya"][0].get<int>(), dino["mya"][1].get<int>());
        EXPECT_GE(age, std::min(dino["mya"][0].get<int>(), dino["mya"][1].get<int>()));
        EXPECT_LE(age, std::max(dino["mya"][0].get<int>(), dino["mya"][1].get<int>()));
        for (const std::string& language : textLanguages()) {
            const json& phrases = texts["phrases"][language];
            const std::string description = tables_[language]["desc_dino_" + key];
            // The expected figures come from the same helpers the notebook tests pin down, fed
            // with the language's own decimal mark and counting style. A length of 4.5 is thus
            // sought as "4,5" where the mark is a comma.
            const std::string length =
                text::NotebookText::lengthText(dino["length_m"].get<double>(), phrases["decimal"].get<std::string>());
            const std::string ageText = text::NotebookText::ageText(age, phrases["millions"].get<std::string>());
            EXPECT_NE(description.find(length), std::string::npos)
                << language << " dinosaur " << key << ": " << description;
            EXPECT_NE(description.find(ageText), std::string::npos)
                << language << " dinosaur " << key << ": " << description;
            const std::string subject = texts["dinosaurs"][key][language]["subject"].get<std::string>();
            // With a start position of 0, rfind can match only at the very beginning, so this asks
            // whether the description starts with the subject.
            EXPECT_EQ(description.rfind(subject, 0), 0u) << language << " dinosaur " << key << " is not named first";
        }
    }
}

// Compares a second run in a fresh folder with the files SetUp wrote, byte for byte and for each
// language.
TEST_F(TextPackTest, SameSourcesGiveTheSameBytes) {
    ScratchDir again;
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(writeTexts(again.str(), written, error)) << error;
    for (const std::string& language : textLanguages())
        EXPECT_EQ(assettest::readText(again.path() / ("Localized_" + language)),
                  assettest::readText(dir_.path() / ("Localized_" + language)));
}

// Sources written into a scratch folder, starting from the repository's, so one fault at a time can be planted.
class TextSourceFaults : public ::testing::Test {
protected:
    void SetUp() override {
        const TextSources repo = TextSources::inRepository();
        // Filled by position, so the order must follow the members of TextSources: ui,
        // dinosaurTexts, dinosaurs.
        sources_ = {src_.path() / "ui.json", src_.path() / "dinosaur_texts.json", src_.path() / "dinosaurs.json"};
        // The ui texts are kept as parsed JSON, and ui.json isn't in the scratch folder until
        // write() puts it there. The other two sources are plain file copies, so a test changes
        // those on disk.
        ui_ = json::parse(assettest::readText(repo.ui));
        std::filesystem::copy_file(repo.dinosaurTexts, sources_.dinosaurTexts);
        std::filesystem::copy_file(repo.dinosaurs, sources_.dinosaurs);
    }
    // Saves ui_ first, so a change to ui_ takes effect on the next call and a change made directly
    // to ui.json would be overwritten.
    bool write(std::string& error) {
        assettest::writeText(sources_.ui, ui_.dump());
        std::vector<std::string> written;
        return writeTexts(sources_, out_.str(), written, error);
    }

    ScratchDir src_, out_;
    TextSources sources_;
    json ui_;
};

// The control for the tests below: as the unchanged copy is accepted, a refusal there comes from
// the planted fault.
TEST_F(TextSourceFaults, TheUntouchedCopyWrites) {
    std::string error;
    EXPECT_TRUE(write(error)) << error;
}

TEST_F(TextSourceFaults, AMissingTranslationStopsTheGenerator) {
    ui_["texts"]["exit"].erase("ko");
    std::string error;
    EXPECT_FALSE(write(error));
    EXPECT_NE(error.find("text 'exit' has no ko version"), std::string::npos) << error;
}

TEST_F(TextSourceFaults, AValueTheGameWouldSkipIsRefused) {
    struct Case {
        const char* value;
        const char* mark;
    };
    // Each round overwrites the same German text, so only one bad value is present at a time. The
    // message must quote the mark that was found.
    for (const Case c : {Case{"see www.example.org//x", "//"}, Case{"a /* b", "/*"}, Case{"say \"hi\"", "\""}}) {
        ui_["texts"]["exit"]["de"] = c.value;
        std::string error;
        EXPECT_FALSE(write(error)) << c.value;
        EXPECT_NE(error.find(std::string("holds ") + c.mark), std::string::npos) << error;
    }
}

TEST_F(TextSourceFaults, ALineBreakBecomesTheEscapeThePageTurnsBack) {
    ui_["texts"]["exit"]["en"] = "one\ntwo";
    std::string error;
    ASSERT_TRUE(write(error)) << error;
    const std::string file = assettest::readText(out_.path() / "Localized_en");
    // In this literal \\n is a backslash followed by the letter n: the file holds those two
    // characters, not a line break that would split the entry. Reading it back gives the real line
    // break again.
    EXPECT_NE(file.find("\"exit\" = \"one\\ntwo\";"), std::string::npos);
    EXPECT_EQ(assettest::readLocalized(file)["exit"], "one\ntwo");
}

// The first write must succeed because it also creates ui.json; the later calls go straight to
// writeTexts, which needs that file. The three faults then replace one another in dinosaurs.json:
// absent, empty, cut off in the middle.
TEST_F(TextSourceFaults, MissingEmptyOrBrokenSourcesAreReported) {
    std::string error;
    ASSERT_TRUE(write(error)) << error;
    std::filesystem::remove(sources_.dinosaurs);
    std::vector<std::string> written;
    EXPECT_FALSE(writeTexts(sources_, out_.str(), written, error));
    EXPECT_NE(error.find("dinosaurs.json: cannot open"), std::string::npos) << error;
    assettest::writeText(sources_.dinosaurs, "");
    EXPECT_FALSE(writeTexts(sources_, out_.str(), written, error));
    EXPECT_NE(error.find("is empty"), std::string::npos) << error;
    assettest::writeText(sources_.dinosaurs, "{\"dinosaurs\": [");
    EXPECT_FALSE(writeTexts(sources_, out_.str(), written, error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
    // The same list was passed to all three failing calls, so none of them reported a file as
    // written.
    EXPECT_TRUE(written.empty());
}

// The file stays valid JSON, so the fault shows only when the third dinosaur's first age bound is
// read as a number. An exception escaping from the JSON library would fail this test.
TEST_F(TextSourceFaults, AFactOfTheWrongTypeIsReportedNotThrown) {
    json facts = json::parse(assettest::readText(sources_.dinosaurs));
    facts["dinosaurs"][2]["mya"][0] = "long ago";
    assettest::writeText(sources_.dinosaurs, facts.dump());
    std::string error;
    EXPECT_FALSE(write(error));
    EXPECT_NE(error.find("a value has the wrong type"), std::string::npos) << error;
}

TEST_F(TextSourceFaults, AnUnwritableFolderIsReported) {
    assettest::writeText(out_.path() / "file", "x");
    // Written by hand because write() always targets out_ itself, while this test needs a folder
    // below a plain file.
    assettest::writeText(sources_.ui, ui_.dump());
    std::vector<std::string> written;
    std::string error;
    EXPECT_FALSE(writeTexts(sources_, (out_.path() / "file" / "texts").string(), written, error));
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace assetgen
