/*
 * Runs FileUtils against real files in two scratch directories, one serving as the asset root and
 * one as the writable directory. FileUtils is a single shared instance, so the fixture points it
 * at these directories before each test and resets the asset root and search paths afterwards.
 * Writes are checked through the directory contents, the log and the trace; reads through the
 * search paths. The joinUnderRoot tests at the end work on path text alone and need no files.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace {

using engine::FileUtils;
using test::ScratchDirectory;

class FileUtilsTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test writes through a path
    // that was not set up.
    void SetUp() override {
        ASSERT_TRUE(assets.valid());
        ASSERT_TRUE(data.valid());
        ASSERT_TRUE(files().setWritablePath(data.path()));
        files().setAssetRoot(assets.path());
        files().setSearchPaths({""});
        engine::Trace::setCurrent(&trace);
    }
    void TearDown() override {
        // The trace is a member of the fixture and is destroyed after this, so the global pointer
        // to it has to be cleared first.
        engine::Trace::setCurrent(nullptr);
        files().setSearchPaths({""});
        files().setAssetRoot("");
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    // Lists hidden files as well, which is how a leftover temporary file shows up. Directory order
    // is unspecified, hence the sort.
    std::vector<std::string> namesIn(const std::string& directory) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDirectory assets;
    ScratchDirectory data;
    engine::Trace trace;
};

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedAndEndsInSlash) {
    const std::string nested = data / "a/b/c";
    // None of the three levels exists yet, so the missing parents have to be made as well.
    ASSERT_TRUE(files().setWritablePath(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(files().getWritablePath(), nested + "/");
}

TEST_F(FileUtilsTest, WritableDirectoryThatCannotBeMadeIsRefusedAndTheOldOneKept) {
    ScratchDirectory::write(data / "plain-file", "x");
    engine::Log::Capture log;
    // Three kinds of refusal: a path that is a plain file, a path below a plain file, and an empty
    // one. Each logs one line, and the directory set by the fixture stays in force.
    EXPECT_FALSE(files().setWritablePath(data / "plain-file"));
    EXPECT_FALSE(files().setWritablePath(data / "plain-file/below"));
    EXPECT_FALSE(files().setWritablePath(""));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(files().getWritablePath(), data.path() + "/");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    // The first text is the longer one on purpose: writing over it in place without cutting it
    // would leave "secondversion, longer".
    ASSERT_TRUE(files().writeFileAtomically("progress.xml", std::string_view("first version, longer")));
    ASSERT_TRUE(files().writeFileAtomically("progress.xml", std::string_view("second")));
    EXPECT_EQ(ScratchDirectory::read(data / "progress.xml"), "second");
    EXPECT_EQ(namesIn(data.path()), std::vector<std::string>{"progress.xml"});

    struct stat info {};
    ASSERT_EQ(::stat((data / "progress.xml").c_str(), &info), 0);
    // The mask leaves only the permission bits. A temporary file made for its owner alone, as
    // mkstemp does with 0600, would carry that mode through the rename unless it is changed.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(FileUtilsTest, AtomicWriteClearsTheTemporaryFilesAKilledWriteOfTheSameFileLeft) {
    // A process killed between making its temporary file and renaming it leaves the file behind;
    // without this, every such kill would cost the child's tablet another copy of the canvas.
    for (const char* name : {".canvas.png.tmp-A1b2C3", ".canvas.png.tmp-zz9yy8", ".other.xml.tmp-Q1w2E3",
                             ".canvas.png.tmp-short", "canvas.png.tmp-A1b2C3"})
        std::ofstream(data / name) << "half a picture";
    // The first two leftovers have a dot, this file's name, ".tmp-" and six characters, so this
    // write removes them. "short" has only five characters, and the last name lacks the leading
    // dot.
    ASSERT_TRUE(files().writeFileAtomically("canvas.png", std::string_view("whole picture")));
    EXPECT_EQ(ScratchDirectory::read(data / "canvas.png"), "whole picture");
    // Only this file's own temporaries go: another file's, and names of another shape, stay.
    EXPECT_EQ(namesIn(data.path()), (std::vector<std::string>{".canvas.png.tmp-short", ".other.xml.tmp-Q1w2E3",
                                                              "canvas.png", "canvas.png.tmp-A1b2C3"}));
}

TEST_F(FileUtilsTest, AtomicWriteKeepsBinaryAndEmptyContents) {
    // The length is given because the data begins with a NUL, where a plain C string would end.
    const std::string bytes("\x00\x01\xff\n\r\x00", 6);
    ASSERT_TRUE(files().writeFileAtomically("blob.bin", bytes.data(), bytes.size()));
    EXPECT_EQ(ScratchDirectory::read(data / "blob.bin"), bytes);
    // A null pointer with length 0 is a valid way to write an empty file, and it must replace the
    // earlier six bytes. The existence check keeps an empty file apart from a missing one.
    ASSERT_TRUE(files().writeFileAtomically("blob.bin", nullptr, 0));
    EXPECT_TRUE(ScratchDirectory::exists(data / "blob.bin"));
    EXPECT_EQ(ScratchDirectory::read(data / "blob.bin"), "");
}

TEST_F(FileUtilsTest, AtomicWritesAreTracedWithStableNames) {
    ScratchDirectory elsewhere;
    ASSERT_TRUE(elsewhere.valid());
    std::filesystem::create_directory(data / "sub");
    ASSERT_TRUE(files().writeFileAtomically("sub/canvas.png", std::string_view("1234")));
    // An absolute path inside the writable directory is traced relative to it, so the changing
    // scratch folder name does not appear.
    ASSERT_TRUE(files().writeFileAtomically(data / "direct.xml", std::string_view("12")));
    ASSERT_TRUE(files().writeFileAtomically(elsewhere / "shot.png", std::string_view("123")));

    auto written = trace.events("file written");
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["path"], "sub/canvas.png");
    EXPECT_EQ(written[0]["bytes"], 4);
    EXPECT_EQ(written[1]["path"], "direct.xml");
    // A path outside the writable directory would differ from run to run: only its name is kept.
    EXPECT_EQ(written[2]["path"], "shot.png");
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    engine::Log::Capture log;
    // Folders are not created on the way to a file, unlike for the writable directory itself.
    EXPECT_FALSE(files().writeFileAtomically("missing-folder/x.xml", std::string_view("x")));
    EXPECT_TRUE(log.contains("missing-folder/x.xml"));

    // The target is a directory: the rename fails after the temporary was written.
    std::filesystem::create_directory(data / "taken");
    // The file inside shows that the directory and its contents survive the failed rename.
    ScratchDirectory::write(data / "taken/inside", "kept");
    log.clear();
    EXPECT_FALSE(files().writeFileAtomically("taken", std::string_view("new")));
    EXPECT_TRUE(log.contains("rename"));
    EXPECT_EQ(ScratchDirectory::read(data / "taken/inside"), "kept");
    // Covers both failures: the temporary file was removed after the rename failed, and
    // missing-folder was never made.
    EXPECT_EQ(namesIn(data.path()), std::vector<std::string>{"taken"});

    // Neither an empty name nor one ending in a slash names a file to write.
    EXPECT_FALSE(files().writeFileAtomically("", std::string_view("x")));
    EXPECT_FALSE(files().writeFileAtomically("folder/", std::string_view("x")));
    // Only completed writes are traced; none of the four attempts may leave an event.
    EXPECT_TRUE(trace.events("file written").empty());
}

TEST_F(FileUtilsTest, RemoveFile) {
    ASSERT_TRUE(files().writeFileAtomically("old.xml", std::string_view("x")));
    EXPECT_TRUE(files().removeFile("old.xml"));
    EXPECT_FALSE(ScratchDirectory::exists(data / "old.xml"));
    engine::Log::Capture log;
    // The result tells whether something was removed, so a second call gives false but stays
    // silent.
    EXPECT_FALSE(files().removeFile("old.xml"));
    EXPECT_TRUE(log.lines().empty()) << "a file already gone is not a fault";
    // Two calls but one event, since the second removed nothing.
    ASSERT_EQ(trace.events("file removed").size(), 1u);
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsMissingOnes) {
    const std::string bytes("PNG\x00\x1a\n\xff end", 10);
    ScratchDirectory::write(assets / "pic.png", bytes);
    ScratchDirectory::write(assets / "empty.txt", "");
    // This vector hides the fixture's directory of the same name for the rest of the test.
    std::vector<uint8_t> data = files().getDataFromFile("pic.png");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files().getStringFromFile("pic.png"), bytes);

    engine::Log::Capture log;
    // An empty file and a missing one both give an empty result; only the log tells them apart.
    EXPECT_TRUE(files().getStringFromFile("empty.txt").empty());
    EXPECT_TRUE(log.lines().empty()) << "an empty file is read, not missing";
    EXPECT_TRUE(files().getDataFromFile("nowhere.png").empty());
    EXPECT_TRUE(log.contains("nowhere.png"));
    log.clear();
    // A directory can have a name that looks like a picture, and finding the path is not enough:
    // it has to be reported like a missing file.
    std::filesystem::create_directory(assets / "folder.png");
    EXPECT_TRUE(files().getStringFromFile("folder.png").empty());
    EXPECT_TRUE(log.contains("folder.png")) << "a directory is not a file";
}

TEST_F(FileUtilsTest, SearchPathsResolveInOrderUnderTheAssetRoot) {
    std::filesystem::create_directories(assets / "en");
    std::filesystem::create_directories(assets / "16_9");
    ScratchDirectory::write(assets / "title.png", "general");
    ScratchDirectory::write(assets / "en/title.png", "english");
    ScratchDirectory::write(assets / "16_9/bg.png", "wide");
    ScratchDirectory::write(assets / "bg.png", "any");

    EXPECT_EQ(files().fullPathForFilename("title.png"), assets / "title.png");
    // With true the path goes to the front, so the one added last is searched first: 16_9, then
    // en, then the root. Each entry gets a closing slash.
    files().addSearchPath("en", true);
    files().addSearchPath("16_9", true);
    files().addSearchPath("en", true);  // already there: no second entry, order unchanged
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"16_9/", "en/", ""}));
    // 16_9 has no title.png, so the search goes on to en. The next line finds bg.png in 16_9
    // before reaching the one in the root.
    EXPECT_EQ(files().getStringFromFile("title.png"), "english");
    EXPECT_EQ(files().getStringFromFile("bg.png"), "wide");

    // Replaces the whole list. The root now comes first, so its title.png wins over the English
    // one.
    files().setSearchPaths({"", "en"});
    EXPECT_EQ(files().getStringFromFile("title.png"), "general");

    ScratchDirectory extra;
    ASSERT_TRUE(extra.valid());
    ScratchDirectory::write(extra / "only-here.txt", "extra");
    // An absolute search path is used as it is and not placed under the asset root. Without the
    // second argument it goes to the end of the list.
    files().addSearchPath(extra.path());
    EXPECT_EQ(files().fullPathForFilename("only-here.txt"), extra / "only-here.txt");
    EXPECT_TRUE(files().isFileExist("only-here.txt"));
    EXPECT_FALSE(files().isFileExist("absent.txt"));
    EXPECT_FALSE(files().isFileExist(""));
    EXPECT_EQ(files().fullPathForFilename("absent.txt"), "");
    // Absolute names are looked up directly, without the search paths.
    EXPECT_TRUE(files().isFileExist(assets / "bg.png"));
    EXPECT_FALSE(files().isFileExist(assets / "absent.png"));
}

TEST_F(FileUtilsTest, RelativeNamesCannotClimbOutOfTheAssetFolders) {
    std::filesystem::create_directories(assets / "en");
    ScratchDirectory::write(assets / "en/title.png", "english");
    ScratchDirectory::write(data / "secret.xml", "private");
    files().setSearchPaths({"en", ""});
    engine::Log::Capture log;
    // The data folder is a sibling of the asset folder: reachable with "..", if that were allowed.
    const std::string escape = "../" + std::filesystem::path(data.path()).filename().string() + "/secret.xml";
    // Proves that the climbing path does lead to a file, so the refusals below cannot be mistaken
    // for a file that was not found.
    ASSERT_TRUE(std::filesystem::exists(assets / escape));
    EXPECT_EQ(files().fullPathForFilename(escape), "");
    EXPECT_TRUE(log.contains("leaves the asset folders"));
    EXPECT_TRUE(files().getStringFromFile(escape).empty());
    // This path would end inside the asset folder, yet it is refused: any ".." step is enough,
    // wherever it leads.
    EXPECT_FALSE(files().isFileExist("en/../en/title.png"));
    EXPECT_TRUE(files().isFileExist("./title.png")) << "harmless dots still work";
}

struct JoinCase {
    const char* relative;
    const char* expected;  // empty: refused
    const char* fault = "";
};

// PrintToString adds quotes and escapes, so an empty path or one with backslashes can be read in
// the test output.
void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.relative);
}

class JoinUnderRootTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinUnderRootTest, StaysUnderTheRoot) {
    const JoinCase& c = GetParam();
    engine::Log::Capture log;
    const std::string relative(c.relative);
    // The third argument names the data file that held the path; it must appear in the log line so
    // the faulty file can be found.
    EXPECT_EQ(FileUtils::joinUnderRoot("/assets/dig", relative, "Cunette4_3.xml"), c.expected);
    // An accepted path must log nothing, and a refused one exactly one line.
    if (*c.expected) {
        EXPECT_TRUE(log.lines().empty());
    } else {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("Cunette4_3.xml")) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.fault)) << log.lines()[0];
    }
}

// Two dots count only as a whole step: "..pit.png", "pit..png" and ".../x" are ordinary names,
// while "a/b/../c" is refused. Accepted paths are joined without tidying, so "./" and "//" stay in
// the result.
INSTANTIATE_TEST_SUITE_P(
    Paths, JoinUnderRootTest,
    ::testing::Values(JoinCase{"pit.png", "/assets/dig/pit.png"}, JoinCase{"a/b/pit.png", "/assets/dig/a/b/pit.png"},
                      JoinCase{"./pit.png", "/assets/dig/./pit.png"}, JoinCase{"a//b.png", "/assets/dig/a//b.png"},
                      JoinCase{"..pit.png", "/assets/dig/..pit.png"}, JoinCase{"pit..png", "/assets/dig/pit..png"},
                      JoinCase{".../x", "/assets/dig/.../x"}, JoinCase{"", "", "is empty"},
                      JoinCase{"/etc/passwd", "", "absolute"}, JoinCase{"..", "", ".."},
                      JoinCase{"../secret", "", ".."}, JoinCase{"a/../../secret", "", ".."}, JoinCase{"a/..", "", ".."},
                      JoinCase{"a/b/../c", "", ".."}, JoinCase{"./../x", "", ".."},
                      JoinCase{"..\\..\\x", "", "backslash"}));

TEST(JoinUnderRoot, RefusesEmbeddedNul) {
    engine::Log::Capture log;
    // The length of 15 covers 6 characters, the NUL and the 8 after it; without it the view would
    // end at "ok.png". C file functions stop at a NUL, so the path checked and the path opened
    // could differ.
    EXPECT_EQ(FileUtils::joinUnderRoot("/root", std::string_view("ok.png\0/../../x", 15), "data.xml"), "");
    EXPECT_TRUE(log.contains("NUL"));
}

TEST(JoinUnderRoot, RootWithOrWithoutSlashJoinsOnce) {
    EXPECT_EQ(FileUtils::joinUnderRoot("/root/", "x.png"), "/root/x.png");
    EXPECT_EQ(FileUtils::joinUnderRoot("/root", "x.png"), "/root/x.png");
    // An empty root adds no slash, since "/x.png" would be an absolute path.
    EXPECT_EQ(FileUtils::joinUnderRoot("", "x.png"), "x.png");
}

}  // namespace
