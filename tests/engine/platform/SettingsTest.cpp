/*
 * Exercises the settings store through real files: values are set, flushed to settings.xml in a
 * scratch directory, read back with reloadFromDisk and compared, and damaged files are loaded to
 * see what is kept and what is copied aside. The store is a single instance shared by the tests,
 * so the fixture's SetUp points the writable path at a new directory and then reloads, in that
 * order, to clear what an earlier test left. Log captures and a trace object record what the store
 * reports. The damaged-file cases come from a table and run through one parameterized test.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "ScratchDirectory.h"

namespace {

using engine::FileUtils;
using engine::Settings;
using test::ScratchDirectory;

class SettingsTest : public ::testing::Test {
protected:
    // The path must be set before the reload, since the reload picks the file to read from it. A
    // failed ASSERT here makes gtest skip the test body, so no test runs against some other
    // directory.
    void SetUp() override {
        ASSERT_TRUE(scratch.valid());
        ASSERT_TRUE(FileUtils::getInstance().setWritablePath(scratch.path()));
        settings().reloadFromDisk();
        engine::Trace::setCurrent(&trace);
    }
    // The trace is a member that dies with the fixture, after TearDown, so the global pointer to
    // it is cleared first.
    void TearDown() override { engine::Trace::setCurrent(nullptr); }

    static Settings& settings() { return Settings::getInstance(); }
    std::string file() const { return scratch / "settings.xml"; }
    // Writes `bytes` as settings.xml and makes the store read it.
    void loadFile(const std::string& bytes) {
        ScratchDirectory::write(file(), bytes);
        settings().reloadFromDisk();
    }
    // Flushes and reads the file back into a fresh store.
    void roundTrip() {
        // ASSERT returns only from the function it stands in, so after a failed flush the calling
        // test still goes on to its own checks.
        ASSERT_TRUE(settings().flush());
        settings().reloadFromDisk();
    }

    ScratchDirectory scratch;
    engine::Trace trace;
};

TEST_F(SettingsTest, MissingFileStartsEmptyWithoutComplaint) {
    engine::Log::Capture log;
    EXPECT_FALSE(settings().hasKey("POS_PEDINA"));
    // The defaults 7 and true differ from zero and false, so a pass shows that the caller's
    // default came back and not an empty value.
    EXPECT_EQ(settings().getInt("POS_PEDINA", 7), 7);
    EXPECT_TRUE(settings().getBool("UDEF_FIRSTRUN", true));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(ScratchDirectory::exists(file() + ".bad"));
}

TEST_F(SettingsTest, FileHasOneElementPerKeyUnderSettingsRoot) {
    settings().setInt("POS_PEDINA", 3);
    settings().setBool("UDEF_FIRSTRUN", false);
    settings().setFloat("ARCHMAP_ZOOM", 0.75f);
    settings().setDouble("D", 0.1);
    settings().setString("LAST_VERSION_INSTALLED", "1.3.0");
    ASSERT_TRUE(settings().flush());

    const std::string text = ScratchDirectory::read(file());
    EXPECT_NE(text.find("<settings>"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<int key="POS_PEDINA">3</int>)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<bool key="UDEF_FIRSTRUN">false</bool>)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<float key="ARCHMAP_ZOOM">0.75</float>)"), std::string::npos) << text;
    // 0.1 has no exact binary form; the file must hold the short text and not a long expansion
    // such as 0.10000000000000001.
    EXPECT_NE(text.find(R"(<double key="D">0.1</double>)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<string key="LAST_VERSION_INSTALLED">1.3.0</string>)"), std::string::npos) << text;
}

TEST_F(SettingsTest, BoolsAndIntsRoundTrip) {
    const std::vector<int> ints = {0, 1, -1, 100, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (size_t i = 0; i < ints.size(); ++i) settings().setInt("I" + std::to_string(i), ints[i]);
    settings().setBool("YES", true);
    settings().setBool("NO", false);
    roundTrip();
    // 42 is not among the stored values, so a lost key cannot pass for a stored one. The two bool
    // reads below use the opposite of the stored value as default for the same reason.
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(settings().getInt("I" + std::to_string(i), 42), ints[i]) << i;
    EXPECT_TRUE(settings().getBool("YES", false));
    EXPECT_FALSE(settings().getBool("NO", true));
}

TEST_F(SettingsTest, FloatsAndDoublesRoundTripBitForBit) {
    const std::vector<float> floats = {0.f, -0.f, 0.1f, 0.75f, -123.456f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<double> doubles = {0.1, 1.0 / 3.0, -1e-300, 1e300, std::numeric_limits<double>::denorm_min(),
                                         -0.0, std::numeric_limits<double>::infinity()};
    for (size_t i = 0; i < floats.size(); ++i) settings().setFloat("F" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < doubles.size(); ++i) settings().setDouble("D" + std::to_string(i), doubles[i]);
    // NaN compares unequal to itself, so it can't go through the EXPECT_EQ loops and gets its own
    // keys, checked with isnan against defaults that are not NaN.
    settings().setFloat("FNAN", std::nanf(""));
    settings().setDouble("DNAN", std::nan(""));
    roundTrip();
    for (size_t i = 0; i < floats.size(); ++i) {
        float value = settings().getFloat("F" + std::to_string(i), 42.f);
        EXPECT_EQ(value, floats[i]) << i;
        // -0 == 0 is true, so equality alone would miss a lost minus sign on the zero entries.
        EXPECT_EQ(std::signbit(value), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < doubles.size(); ++i) {
        double value = settings().getDouble("D" + std::to_string(i), 42.0);
        EXPECT_EQ(value, doubles[i]) << i;
        EXPECT_EQ(std::signbit(value), std::signbit(doubles[i])) << i;
    }
    EXPECT_TRUE(std::isnan(settings().getFloat("FNAN", 1.f)));
    EXPECT_TRUE(std::isnan(settings().getDouble("DNAN", 1.0)));
}

TEST_F(SettingsTest, StringsRoundTripExactly) {
    // Each entry can be altered by an XML writer or reader: blank text may be dropped or trimmed,
    // a parser turns a bare "\r" or "\r\n" into "\n" unless it was written as a character
    // reference, and "]]>" may not stand unescaped in text. "&amp;" must come back as those five
    // characters, not as "&".
    const std::vector<std::string> strings = {
        "",
        "   ",
        " padded ",
        "\t",
        "line\nbreak",
        "crlf\r\nline",
        "\r",
        R"(<markup attr="x"> & 'quotes' ]]>)",
        "&amp; stays literal",
        "Dinosauro \xC3\xA8 Ελληνικά Кириллица 恐竜",
    };
    for (size_t i = 0; i < strings.size(); ++i) settings().setString("S" + std::to_string(i), strings[i]);
    // Keys are attributes: they need escaping too.
    settings().setString(R"(KEY "<&>")", "odd key");
    roundTrip();
    for (size_t i = 0; i < strings.size(); ++i) {
        // The default is not empty, so the first entry, an empty string, passes only if the key
        // was really stored.
        EXPECT_EQ(settings().getString("S" + std::to_string(i), "default"), strings[i]) << i;
    }
    EXPECT_EQ(settings().getString(R"(KEY "<&>")"), "odd key");
}

TEST_F(SettingsTest, KeyHasTheTypeItWasLastSetWith) {
    settings().setBool("K", true);
    EXPECT_EQ(settings().getInt("K", 5), 5);
    EXPECT_EQ(settings().getString("K", "d"), "d");
    settings().setInt("K", 9);
    roundTrip();
    EXPECT_EQ(settings().getInt("K", 5), 9);
    // Two reads with opposite defaults are needed: if the stored 9 were converted to true, the
    // first check would still pass and only the second would fail.
    EXPECT_TRUE(settings().getBool("K", true)) << "a bool read of an int key gives the default";
    EXPECT_FALSE(settings().getBool("K", false));
}

TEST_F(SettingsTest, RemovedKeyStaysRemovedOnDisk) {
    settings().setInt("A", 1);
    settings().setInt("B", 2);
    roundTrip();
    settings().removeKey("A");
    // Removal has to count as a change. Flush writes only when something changed, so otherwise A
    // would still be in the file after the round trip.
    EXPECT_TRUE(settings().isDirty());
    roundTrip();
    EXPECT_FALSE(settings().hasKey("A"));
    EXPECT_EQ(settings().getInt("B"), 2);
}

TEST_F(SettingsTest, UnflushedChangesAreNotOnDisk) {
    settings().setInt("A", 1);
    roundTrip();
    settings().setInt("A", 2);
    // The reload drops the pending 2 and brings back the 1 that was last flushed. SetUp relies on
    // the same effect to discard what earlier tests set.
    settings().reloadFromDisk();
    EXPECT_EQ(settings().getInt("A"), 1);
}

TEST_F(SettingsTest, FlushWritesOnlyWhenSomethingChangedAndTracesTheChangedKeys) {
    settings().setInt("POS_PEDINA", 3);
    settings().setBool("UDEF_FIRSTRUN", false);
    ASSERT_TRUE(settings().flush());
    auto written = trace.events("settings written");
    ASSERT_EQ(written.size(), 1u);
    // JSON arrays compare element by element, so the order of the keys counts too; here the order
    // of setting and alphabetical order agree.
    EXPECT_EQ(written[0]["keys"], nlohmann::json::parse(R"(["POS_PEDINA","UDEF_FIRSTRUN"])"));
    EXPECT_EQ(written[0]["values"]["POS_PEDINA"], 3);

    // The same value again is no change: no write, no trace line.
    settings().setInt("POS_PEDINA", 3);
    EXPECT_FALSE(settings().isDirty());
    // A flush with nothing to write still returns true; false is for a write that failed.
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(trace.events("settings written").size(), 1u);

    settings().setInt("POS_PEDINA", 4);
    ASSERT_TRUE(settings().flush());
    // `written` is a copy taken after the first flush, so the events have to be fetched again to
    // see the second.
    written = trace.events("settings written");
    ASSERT_EQ(written.size(), 2u);
    // Only the key changed since the last flush is listed, so each successful write must empty the
    // set of changed keys.
    EXPECT_EQ(written[1]["keys"], nlohmann::json::parse(R"(["POS_PEDINA"])"));
}

TEST_F(SettingsTest, HandEditedFileWithDeclarationAndCommentsIsRead) {
    // Covers what the store's own output need not contain: a declaration, comments inside and
    // outside the root, spaces around a number (" 5 " reads as 5) and a self-closed string, which
    // is a present key with an empty value.
    loadFile("<?xml version=\"1.0\"?>\n<!-- edited by hand -->\n<settings>\n"
             "  <!-- pawn -->\n  <int key=\"POS_PEDINA\"> 5 </int>\n  <bool key=\"ISVOTED\">true</bool>\n"
             "  <string key=\"EMPTY\"/>\n</settings>\n");
    EXPECT_EQ(settings().getInt("POS_PEDINA"), 5);
    EXPECT_TRUE(settings().getBool("ISVOTED"));
    EXPECT_TRUE(settings().hasKey("EMPTY"));
    EXPECT_EQ(settings().getString("EMPTY", "x"), "");
    EXPECT_FALSE(ScratchDirectory::exists(file() + ".bad"));
}

// One damaged file and what must survive it. With setAsideWhole the file is moved to the .bad name
// while loading; otherwise it stays in place until the next write, and the readable keys are kept.
struct SettingsFileCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* what;
    std::string bytes;
    // Matched as a substring, so it may be just the telling part of the message.
    const char* fault;        // expected in the log
    bool setAsideWhole;       // no settings file at all: moved aside at once, the store starts empty
    std::optional<int> pawn;  // POS_PEDINA as read; none when dropped
    bool firstRunKept;        // UDEF_FIRSTRUN (false) read
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. PrintToString escapes control bytes such as the NUL in the Binary case.
void PrintTo(const SettingsFileCase& c, std::ostream* out) {
    *out << c.what << ": " << ::testing::PrintToString(c.bytes);
}

// Deriving from SettingsTest gives every table row its own scratch directory and a reloaded store.
class SettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<SettingsFileCase> {};

TEST_P(SettingsFileTest, EveryReadableKeyIsKeptAndTheFileAsItWasIsCopiedAside) {
    const SettingsFileCase& c = GetParam();
    // The capture has to exist before loadFile, because the fault is logged while the file is
    // being read.
    engine::Log::Capture log;
    loadFile(c.bytes);
    // Fatal on purpose: the messages below index lines()[0], which needs at least one line.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.contains("settings.xml")) << log.lines()[0];
    EXPECT_TRUE(log.contains(c.fault)) << log.lines()[0];

    EXPECT_EQ(settings().hasKey("POS_PEDINA"), c.pawn.has_value());
    // A dropped pawn has no value in the table, so both sides become -1: the read returns its
    // default and value_or gives the same number.
    EXPECT_EQ(settings().getInt("POS_PEDINA", -1), c.pawn.value_or(-1));
    EXPECT_EQ(settings().hasKey("UDEF_FIRSTRUN"), c.firstRunKept);
    if (c.setAsideWhole) {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("settings.xml.bad")) << log.lines()[0];
        EXPECT_FALSE(ScratchDirectory::exists(file()));
        EXPECT_EQ(ScratchDirectory::read(file() + ".bad"), c.bytes);
    } else {
        // Nothing is touched until the store writes.
        EXPECT_EQ(ScratchDirectory::read(file()), c.bytes);
        EXPECT_FALSE(ScratchDirectory::exists(file() + ".bad"));
    }

    // The store works on: the copy aside holds the file as it was, the new file what was kept.
    settings().setInt("SFX", 1);
    ASSERT_TRUE(settings().flush());
    // For a partly read file this flush is what made the copy, before writing over the original.
    // For a file set aside whole, it shows that the write left the earlier .bad alone.
    EXPECT_EQ(ScratchDirectory::read(file() + ".bad"), c.bytes);
    // The capture still holds the complaint from the first load, so the check is that the count
    // does not grow, not that the log is empty.
    const size_t linesBefore = log.lines().size();
    settings().reloadFromDisk();
    EXPECT_EQ(log.lines().size(), linesBefore) << "the new file reads cleanly";
    EXPECT_EQ(settings().getInt("SFX"), 1);
    EXPECT_EQ(settings().getInt("POS_PEDINA", -1), c.pawn.value_or(-1));
    EXPECT_EQ(settings().hasKey("UDEF_FIRSTRUN"), c.firstRunKept);

    // The copy is made once: the next write leaves it alone and makes no other.
    settings().setInt("SFX", 2);
    ASSERT_TRUE(settings().flush());
    // .bad.1 is the name a second copy would take while .bad exists.
    EXPECT_FALSE(ScratchDirectory::exists(file() + ".bad.1"));
}

// The table cuts this text by position, so changing it moves the cuts. The first 5 characters are
// "<sett"; the first 30 are the 10 of "<settings>", the 10 up to the opening quote and the 10 of
// POS_PEDINA, ending before the closing quote; dropping the last 11 removes exactly "</settings>".
const std::string kGood = R"(<settings><int key="POS_PEDINA">3</int><bool key="UDEF_FIRSTRUN">false</bool></settings>)";

// A good pawn, then `entry`, then a good first-run flag.
std::string around(const std::string& entry) {
    // With good keys on both sides, a case shows that reading goes on past the bad entry and that
    // what came before it is kept.
    return R"(<settings><int key="POS_PEDINA">3</int>)" + entry +
           R"(<bool key="UDEF_FIRSTRUN">false</bool></settings>)";
}
// `pawnText` as the pawn's value, then a good first-run flag.
std::string pawnAs(const std::string& pawnText) {
    return R"(<settings><int key="POS_PEDINA">)" + pawnText +
           R"(</int><bool key="UDEF_FIRSTRUN">false</bool></settings>)";
}

// Files without a usable <settings> root are set aside whole; the others keep what can be read.
// Binary passes its length 4 because the text begins with a NUL, which would otherwise end it at
// once. CutMidNumber drops the pawn although "1" parses, since it could be the start of a longer
// number such as 12. 99999999999 does not fit a 32-bit int. In KeyTwiceFirstWins the pawn stays 3
// and the later 4 is ignored.
INSTANTIATE_TEST_SUITE_P(
    Damaged, SettingsFileTest,
    ::testing::Values(
        SettingsFileCase{"Empty", "", "is empty", true, std::nullopt, false},
        SettingsFileCase{"Binary", std::string("\x00\x01\x02\xff", 4), "not well-formed", true, std::nullopt, false},
        SettingsFileCase{"PlainText", "POS_PEDINA=3\n", "not well-formed", true, std::nullopt, false},
        SettingsFileCase{"OtherRoot", R"(<prefs><int key="POS_PEDINA">3</int></prefs>)", "no <settings> root", true,
                         std::nullopt, false},
        SettingsFileCase{"CutInTheRootTag", kGood.substr(0, 5), "not well-formed", true, std::nullopt, false},
        // A write cut short: what a non-atomic save would leave after a crash.
        SettingsFileCase{"CutMidElement", kGood.substr(0, 30), "not well-formed", false, std::nullopt, false},
        SettingsFileCase{"CutMidValue", R"(<settings><int key="POS_PEDINA">3</int><bool key="UDEF_FIRSTRUN">fal)",
                         "cut short in key 'UDEF_FIRSTRUN'", false, 3, false},
        SettingsFileCase{"CutMidNumber", R"(<settings><bool key="UDEF_FIRSTRUN">false</bool><int key="POS_PEDINA">1)",
                         "cut short in key 'POS_PEDINA'", false, std::nullopt, true},
        SettingsFileCase{"CutBeforeRootEnd", kGood.substr(0, kGood.size() - 11), "not well-formed", false, 3, true},
        SettingsFileCase{"BadInt", pawnAs("abc"), "bad <int> for key 'POS_PEDINA'", false, std::nullopt, true},
        SettingsFileCase{"IntWithFraction", pawnAs("3.5"), "bad <int>", false, std::nullopt, true},
        SettingsFileCase{"IntTooBig", pawnAs("99999999999"), "bad <int>", false, std::nullopt, true},
        SettingsFileCase{"IntEmpty", pawnAs(""), "bad <int>", false, std::nullopt, true},
        SettingsFileCase{"BadFloat", around(R"(<float key="Z">big</float>)"), "bad <float> for key 'Z'", false, 3,
                         true},
        SettingsFileCase{"BadDouble", around(R"(<double key="D">0.5x</double>)"), "bad <double>", false, 3, true},
        SettingsFileCase{"BadBool", around(R"(<bool key="B">1</bool>)"), "bad <bool> for key 'B'", false, 3, true},
        SettingsFileCase{"UnknownElement", around(R"(<long key="L">3</long>)"), "bad <long>", false, 3, true},
        SettingsFileCase{"NoKey", around("<int>4</int>"), "without a key", false, 3, true},
        SettingsFileCase{"EmptyKey", around(R"(<int key="">4</int>)"), "without a key", false, 3, true},
        SettingsFileCase{"NestedValue", around(R"(<string key="S"><b>3</b></string>)"), "bad <string>", false, 3, true},
        SettingsFileCase{"KeyTwiceFirstWins", around(R"(<int key="POS_PEDINA">4</int>)"), "twice", false, 3, true},
        SettingsFileCase{"StrayText", around("junk"), "stray text", false, 3, true}),
    [](const ::testing::TestParamInfo<SettingsFileCase>& param) { return std::string(param.param.what); });

TEST_F(SettingsTest, SecondBadFileDoesNotOverwriteTheFirstCopyAside) {
    loadFile("first broken file");
    settings().setInt("A", 1);
    // Writes a new settings.xml beside the first .bad copy. The next loadFile replaces that file
    // with text that has no root, so the load alone moves it to .bad.1.
    ASSERT_TRUE(settings().flush());
    loadFile("second broken file");
    EXPECT_EQ(ScratchDirectory::read(file() + ".bad"), "first broken file");
    EXPECT_EQ(ScratchDirectory::read(file() + ".bad.1"), "second broken file");
    // A file read in part takes the next free name too, when it is copied before a write.
    const std::string partly = pawnAs("x");
    loadFile(partly);
    settings().setInt("A", 2);
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(ScratchDirectory::read(file() + ".bad.2"), partly);
    EXPECT_EQ(ScratchDirectory::read(file() + ".bad"), "first broken file");
}

TEST_F(SettingsTest, BadFileThatCannotBeCopiedAsideIsNeverWrittenOver) {
    // Every name for a copy aside is taken: the only copy of the unreadable data must stay put.
    ScratchDirectory::write(file() + ".bad", "older");
    // Together with .bad itself this takes 100 names, the last being .bad.99.
    for (int n = 1; n <= 99; ++n) ScratchDirectory::write(file() + ".bad." + std::to_string(n), "older");
    // Both texts get past the root tag: one breaks off inside the next tag, the other has a bad
    // int.
    for (const std::string& bytes : {std::string("<settings><int key="), pawnAs("x")}) {
        SCOPED_TRACE(bytes);
        engine::Log::Capture log;
        loadFile(bytes);
        // Makes the store dirty, so that the flush below really has to try to write.
        settings().setInt("POS_PEDINA", 4);
        EXPECT_EQ(settings().getInt("POS_PEDINA"), 4) << "the store still works in memory";
        EXPECT_FALSE(settings().flush());
        EXPECT_TRUE(log.contains("cannot write")) << log.lines().back();
        EXPECT_EQ(ScratchDirectory::read(file()), bytes);
        EXPECT_EQ(ScratchDirectory::read(file() + ".bad"), "older");
        EXPECT_TRUE(trace.events("settings written").empty());
        ASSERT_EQ(trace.events("analytics").size(), 1u);
        EXPECT_EQ(trace.events("analytics")[0]["category"], "Error");
        EXPECT_EQ(trace.events("analytics")[0]["action"], "settings.xml");
        // Both passes share the fixture's trace. Without clearing it, the second would find two
        // analytics events where it expects one.
        trace.clearLines();
    }
}

TEST_F(SettingsTest, DirectoryInPlaceOfTheFileIsMovedAsideNotDeleted) {
    // SetUp has already read the directory without a settings file, so the reload after this is
    // what meets the obstacle.
    std::filesystem::create_directory(file());
    ScratchDirectory::write(file() + "/inside", "kept");
    settings().reloadFromDisk();
    EXPECT_FALSE(settings().hasKey("A"));
    EXPECT_EQ(ScratchDirectory::read(file() + ".bad/inside"), "kept");
    settings().setInt("A", 1);
    // Succeeds only because the move freed the name settings.xml for a regular file.
    EXPECT_TRUE(settings().flush());
}

TEST_F(SettingsTest, StoreKeepsToTheFileItReadWhenTheWritableDirectoryMoves) {
    settings().setInt("A", 1);
    ASSERT_TRUE(settings().flush());

    ScratchDirectory other;
    ASSERT_TRUE(other.valid());
    ScratchDirectory::write(other / "settings.xml", "not read yet");
    // Only the writable path changes here, with no reload, so the store must go on using the path
    // it last read from.
    ASSERT_TRUE(FileUtils::getInstance().setWritablePath(other.path()));
    settings().setInt("A", 2);
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(ScratchDirectory::read(other / "settings.xml"), "not read yet");

    ASSERT_TRUE(FileUtils::getInstance().setWritablePath(scratch.path()));
    settings().reloadFromDisk();
    // Reading 2 from the first directory proves that the second flush went there, and not merely
    // that it spared the other file.
    EXPECT_EQ(settings().getInt("A"), 2);
}

TEST_F(SettingsTest, SaveLeavesNoTemporaryFilesBehind) {
    for (int i = 0; i < 3; ++i) {
        // The value differs on every pass, so each flush has something to write and no pass is
        // skipped as unchanged.
        settings().setInt("A", i);
        ASSERT_TRUE(settings().flush());
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Compares the whole listing, so a leftover temporary file or a needless .bad copy would show
    // up as an extra name.
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
}

}  // namespace
