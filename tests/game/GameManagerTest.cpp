/*
 * Checks how GameManager reads, changes, merges and saves the list of found dinosaurs, and how it
 * reads the map of sites, mostly by comparing whole files byte for byte. The fixture gives a test
 * an empty folder, with data/ as the writable path for the progress file and assets/ as the search
 * path for the map. A test writes raw XML there, calls the shared manager, then reads the file
 * back or counts trace events. The last test touches no files and covers version numbers and
 * aspect suffixes.
 */
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"

namespace {

// Spells out the exact bytes a save must produce, tabs and the space before "/>" included, so one
// helper serves as both input and expected output. It can't stand for a saved empty list: that
// comes out as a self-closing root, which the writeFoundFile test writes by hand.
std::string progressFile(std::initializer_list<std::pair<int, int>> entries) {
    std::string text = "<?xml version=\"1.0\"?>\n<dinosauri>\n";
    for (auto [id, found] : entries)
        text += "\t<dinosauro id=\"" + std::to_string(id) + "\" found=\"" + std::to_string(found) + "\" />\n";
    return text + "</dinosauri>\n";
}

// The order value counts from 1 by position while x and y stay fixed, so a test controls just the
// keys. Repeated keys are kept, which lets the merge test list 18 twice.
std::string mapFile(std::initializer_list<int> keys) {
    std::string text = "<archPositions>";
    int order = 0;
    for (int key : keys) {
        text += "<key id=\"" + std::to_string(key) + "\"><order>" + std::to_string(++order) +
                "</order><xValue>10</xValue><yValue>20</yValue></key>";
    }
    return text + "</archPositions>";
}

class GameManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart. Removing the folder first
        // clears what an interrupted run may have left behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-progress-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "assets");
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string());
        engine::FileUtils::getInstance().setSearchPaths({(dir_ / "assets").string() + "/"});
        engine::Trace::setCurrent(&trace_);
    }
    void TearDown() override {
        // The engine holds a pointer to trace_, a member of this fixture, so it has to be detached
        // before the fixture is destroyed.
        engine::Trace::setCurrent(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager looks for it.
    void writeProgress(const std::string& text) { std::ofstream(dir_ / "data" / GameManager::PROGRESS_FILE) << text; }
    void writeMap(const std::string& text) { std::ofstream(dir_ / "assets" / GameManager::MAP_FILE) << text; }
    // Gives an empty string for a missing file as well as for an empty one; use exists() to tell
    // them apart.
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / "data" / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) { return std::filesystem::exists(dir_ / "data" / name); }
    size_t writes() { return trace_.events("file written").size(); }

    // One instance is shared by all tests in the program, yet tests write the file and ask
    // straight away. The answers must therefore follow the file as it stands now, not something
    // remembered from an earlier test.
    GameManager* manager() { return GameManager::sharedInstance(); }
    std::filesystem::path dir_;
    engine::Trace trace_;
};

// Ids are matched as text too: "04" does not answer for 4. For a repeated id the first entry
// decides, so 6 is not found although its second entry says 1. A missing attribute and a missing
// entry both read as false.
TEST_F(GameManagerTest, OnlyTheExactTextOneCountsAsFound) {
    writeProgress(
        "<dinosauri><dinosauro id=\"1\" found=\"1\"/><dinosauro id=\"2\" found=\"true\"/>"
        "<dinosauro id=\"3\" found=\"01\"/><dinosauro id=\"04\" found=\"1\"/><dinosauro id=\"5\"/>"
        "<dinosauro id=\"6\" found=\"0\"/><dinosauro id=\"6\" found=\"1\"/></dinosauri>");
    const struct {
        int id;
        bool found;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}};
    for (const auto& c : cases) EXPECT_EQ(manager()->getDinoFounded(c.id), c.found) << c.id;
}

TEST_F(GameManagerTest, NoFileReadsAsNothingFoundAndIsNeverCreated) {
    EXPECT_FALSE(manager()->getDinoFounded(1));
    manager()->setDinoFounded(1, true);
    manager()->updateFoundFile();
    EXPECT_FALSE(exists(GameManager::PROGRESS_FILE));
}

TEST_F(GameManagerTest, SettingAFlagRewritesTheFileInItsFormat) {
    writeProgress(progressFile({{15, 1}, {16, 1}, {17, 0}}));
    // Clears a flag that was set, so the rewrite is shown to work in both directions and to leave
    // the neighbours 15 and 17 alone.
    manager()->setDinoFounded(16, false);
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), progressFile({{15, 1}, {16, 0}, {17, 0}}));
    manager()->setDinoFounded(17, true);
    EXPECT_TRUE(manager()->getDinoFounded(17));
    // No such entry: the same document is saved again.
    manager()->setDinoFounded(18, true);
    // Id 18 was not appended: setting a flag changes existing entries, and adding new ones is left
    // to updateFoundFile.
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), progressFile({{15, 1}, {16, 0}, {17, 1}}));
}

TEST_F(GameManagerTest, TheMergeAppendsMissingPositionsOnceAndOnlyWhenSomeAreMissing) {
    writeProgress(progressFile({{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
                                {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}}));
    // The map has one key the progress file lacks, 18, and lists it twice. The merge must add it
    // once, with found 0, while the flags of 1 and 3 survive.
    writeMap(mapFile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18}));
    manager()->updateFoundFile();
    const std::string merged = read(GameManager::PROGRESS_FILE);
    EXPECT_EQ(merged, progressFile({{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
                                    {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}}));
    // The count is taken after the first merge, so any write by the second one shows up. Comparing
    // the text alone would miss a rewrite with identical content.
    const size_t before = writes();
    manager()->updateFoundFile();
    EXPECT_EQ(writes(), before) << "nothing missing: no rewrite";
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), merged);
}

TEST_F(GameManagerTest, EntriesThatLeftTheMapStayAndAFileWithoutAListIsSavedUnchanged) {
    writeProgress(progressFile({{99, 1}}));
    writeMap(mapFile({1}));
    manager()->updateFoundFile();
    // The new entry goes after the existing ones and is not sorted by id: 99 stays in front of 1.
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), progressFile({{99, 1}, {1, 0}}));

    writeProgress("<?xml version=\"1.0\"?>\n");
    manager()->updateFoundFile();
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), "<?xml version=\"1.0\"?>\n");
}

TEST_F(GameManagerTest, AMissingOrBrokenMapAddsNothingAndReportsAnError) {
    writeProgress(progressFile({{1, 0}}));
    // The first round leaves the map file absent, the second writes one cut off inside its first
    // key. The cast gives both list elements the same type, which the braced list needs.
    for (const char* map : {static_cast<const char*>(nullptr), "<archPositions><key id=\"2\">"}) {
        // Dropping the earlier lines makes sure the error checked below belongs to this round and
        // not to the one before.
        trace_.clearLines();
        if (map) writeMap(map);
        manager()->updateFoundFile();
        EXPECT_EQ(read(GameManager::PROGRESS_FILE), progressFile({{1, 0}}));
        const auto events = trace_.events("analytics");
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["category"], "Error");
        EXPECT_EQ(events.back()["action"], GameManager::MAP_FILE);
    }
    // The cut-off map is still on disk here. Nothing of it is used, not even key 2, whereas a
    // broken progress file keeps the entries that parsed.
    EXPECT_TRUE(GameManager::readMapPositions().empty());
}

TEST_F(GameManagerTest, MapPositionsReadWithZeroDefaults) {
    writeMap("<archPositions><key id=\"3\"><order>2</order><xValue>40</xValue><yValue>50</yValue></key>"
             "<key><xValue>7</xValue></key></archPositions>");
    // Positions come back in file order: the first has order 2 and the second order 0, so sorting
    // by order would swap them.
    const auto positions = GameManager::readMapPositions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].key, 3);
    EXPECT_EQ(positions[0].order, 2);
    EXPECT_EQ(positions[0].y, 50);
    EXPECT_EQ(positions[1].key, 0);
    EXPECT_EQ(positions[1].x, 7);
    EXPECT_EQ(positions[1].order, 0);
}

TEST_F(GameManagerTest, ATruncatedFileKeepsWhatParsedAndACopyAside) {
    const std::string truncated =
        "<?xml version=\"1.0\"?>\n<dinosauri>\n\t<dinosauro id=\"1\" found=\"1\" />\n\t<dinosauro id=\"2\" found=\"1\" />\n\t<dino";
    writeProgress(truncated);
    EXPECT_TRUE(manager()->getDinoFounded(2)) << "reads use what parsed";
    manager()->setDinoFounded(1, false);
    // The copy must hold the damaged text byte for byte, half-written third entry included,
    // because the save has just replaced the original.
    EXPECT_EQ(read(std::string(GameManager::PROGRESS_FILE) + ".bad"), truncated);
    EXPECT_FALSE(manager()->getDinoFounded(1));
    EXPECT_TRUE(manager()->getDinoFounded(2)) << "finds that parsed are not lost";
}

TEST_F(GameManagerTest, AFileOfWhichNothingParsesKeepsItsCopyAsideThroughLaterSaves) {
    // A stray byte before the list: no element parses, and two saves in a row must not leave the
    // copy aside holding the first save's empty document instead of these finds.
    const std::string unreadable = "<" + progressFile({{1, 1}, {2, 1}});
    writeProgress(unreadable);
    manager()->setDinoFounded(3, true);
    manager()->setDinoFounded(4, true);
    // The merge is a third way to save, and it must leave both the file and its copy alone just as
    // the two flag changes did.
    manager()->updateFoundFile();
    EXPECT_EQ(read(std::string(GameManager::PROGRESS_FILE) + ".bad"), unreadable);
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), unreadable) << "nothing readable to write in its place";
}

TEST_F(GameManagerTest, AWrittenFoundFileHoldsTheEntriesGivenAndKeepsABrokenOneAside) {
    // Created where there was none: one line per entry, in the order given, in the file's format.
    ASSERT_TRUE(GameManager::writeFoundFile({{3, false}, {1, true}, {2, false}}));
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), progressFile({{3, 0}, {1, 1}, {2, 0}}));
    EXPECT_EQ(writes(), 1u) << "one atomic write";
    EXPECT_FALSE(exists(std::string(GameManager::PROGRESS_FILE) + ".bad")) << "a readable file is simply replaced";

    const std::string broken = "<dinosauri><dinosauro id=\"1\" found=\"1\" /><dino";
    writeProgress(broken);
    ASSERT_TRUE(GameManager::writeFoundFile({{1, true}}));
    EXPECT_EQ(read(std::string(GameManager::PROGRESS_FILE) + ".bad"), broken);
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), progressFile({{1, 1}}));

    // An empty list is a valid request: it still writes a file, whose root element has no
    // children.
    ASSERT_TRUE(GameManager::writeFoundFile({}));
    EXPECT_EQ(read(GameManager::PROGRESS_FILE), "<?xml version=\"1.0\"?>\n<dinosauri />\n");
}

// A version's first three numbers weigh 100, 10 and 1, and absent ones count as 0: "1.2" gives 120
// and "10.2.3" gives 1000 + 20 + 3 = 1023. Text without a number gives 0, and a value too large
// for an int stops at 2147483647.
TEST_F(GameManagerTest, VersionNumbersAndAspectClasses) {
    const struct {
        const char* text;
        int number;
    } versions[] = {{"1.0", 100}, {"1.2.9", 129}, {"1.3.0", 130}, {"2.0", 200}, {"0.0", 0},
                    {"beta", 0},  {"", 0},        {"1.2", 120},   {"10.2.3", 1023}, {"99999999999", 2147483647}};
    for (const auto& v : versions) EXPECT_EQ(KORVO_GameManager::getVersionNumber(v.text), v.number) << v.text;

    // Orientation doesn't matter: 768 x 1024 is classed like 1024 x 768. The classes are not
    // simply the nearest ratio: 1430 / 1000 = 1.43 is closer to 4:3 (1.33) than to 16:10 (1.6),
    // yet it belongs to "_16_10". A window of zero size falls back to "_4_3".
    const struct {
        float w, h;
        const char* suffix;
    } windows[] = {{1024, 768, "_4_3"},   {768, 1024, "_4_3"},   {1430, 1000, "_16_10"}, {1280, 800, "_16_10"},
                   {1920, 1080, "_16_9"}, {2160, 1080, "_18_9"}, {0, 0, "_4_3"}};
    for (const auto& w : windows) EXPECT_EQ(KORVO_GameManager::aspectSuffix({w.w, w.h}), w.suffix) << w.w << "x" << w.h;
}

}  // namespace
