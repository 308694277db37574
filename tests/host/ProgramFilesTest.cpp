// End-to-end runs of the program about the files it reads and writes: relative paths on the command
// line, saves that fail, the asset folder and the photos folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "KORVO/KORVO_Bridge.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/AppEntry.h"
#include "host/DesktopHost.h"
#include "host/GameRunFixture.h"
#include "host/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A test with a folder of its own (removed afterwards) to run the program in.
class ScratchTest : public GameRunFixture {
protected:
    const fs::path& scratch() const { return dir_; }

    // Runs the program with `arguments` (from `workingDirectory`, under `environment`, as
    // runProgram takes them); the exit code, with what the program printed in `log_`.
    int run(const std::string& arguments, const std::string& workingDirectory = {},
            const std::string& environment = {}) {
        // The output goes through a file in the scratch folder and is read back whole, so log_
        // holds the last run alone and an assertion must look at it before the next run.
        const std::string output = (dir_ / "output.txt").string();
        const int code = runProgram(arguments, output, workingDirectory, environment);
        log_ = readFile(output);
        return code;
    }
    // A headless run of `script` on the data folder "data" of the scratch folder, with `options`.
    int runScript(const std::string& script, const std::string& options = {}) {
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the program starts.
        std::ofstream(dir_ / "script.jsonl", std::ios::binary) << script;
        return run("--headless --data " + (dir_ / "data").string() + " --script " + (dir_ / "script.jsonl").string() +
                   " " + options);
    }

    std::string log_;
};

// ScratchTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
template <class Case>
class ScratchTableTest : public ScratchTest, public ::testing::WithParamInterface<Case> {};

// Makes the missing parent folders first, because an ofstream does not create them and would fail
// silently here. A file already there is replaced.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const std::string kAssets = std::string(OSSAVALE_BINARY_DIR) + "/assets";

// --- Relative paths ---------------------------------------------------------------------------------

struct RelativePathCase {
    const char* what;
    std::string arguments;             // run from the test's own folder; paths without a leading '/' are relative
    std::string environment;           // for env(1), or empty
    std::vector<std::string> written;  // files expected under the test's folder afterwards
    // Mostly the place a path would land if it were resolved against the data folder instead of
    // the working directory: with --data d and --trace logs/run.jsonl that is d/logs, and with
    // --data d2 it is d2/d2.
    std::vector<std::string> absent;   // and files that must not be there
};

void PrintTo(const RelativePathCase& c, std::ostream* out) {
    *out << c.what << ": " << c.arguments;
}

class RelativePathTest : public ScratchTableTest<RelativePathCase> {};

TEST_P(RelativePathTest, WhatIsWrittenLandsInTheFolderTheUserNamed) {
    const RelativePathCase& c = GetParam();
    writeText(scratch() / "script.jsonl", "{\"wait\": 1}\n{\"shot\": \"home.png\"}\n{\"quit\": true}\n");
    // A relative asset folder: a link to the pack, named from the working directory.
    fs::create_directory_symlink(kAssets, scratch() / "pack");

    // The program starts in the scratch folder, so script.jsonl, pack and the other relative names
    // in the row are all found from there.
    ASSERT_EQ(run(c.arguments, scratch().string(), c.environment), 0) << log_;
    // The output is searched as well as the exit code, so a run that prints one of these
    // complaints and still returns 0 fails the test.
    EXPECT_EQ(log_.find("cannot write"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("not found"), std::string::npos) << log_;
    for (const std::string& file : c.written) EXPECT_TRUE(fs::is_regular_file(scratch() / file)) << file;
    // Uses exists rather than is_regular_file because several of the absent entries, such as
    // d/out, would be folders.
    for (const std::string& file : c.absent) EXPECT_FALSE(fs::exists(scratch() / file)) << file;
}

// Most rows end through the script's quit. The last one has no script: --frames 30 ends it, and
// SDL's offscreen driver lets the windowed program run without a display. Its -u entries make
// env(1) remove the two variables rather than set them to nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryPathOption, RelativePathTest,
    ::testing::Values(
        RelativePathCase{"data", "--headless --data d2 --script script.jsonl", "", {"d2/settings.xml"}, {"d2/d2"}},
        RelativePathCase{"dataWithDotAndSlash",
                         "--headless --data ./saves/ --script script.jsonl",
                         "",
                         {"saves/settings.xml"},
                         {"saves/saves"}},
        RelativePathCase{"assets",
                         "--headless --assets pack --data d --script script.jsonl --shots s",
                         "",
                         {"s/home.png", "d/settings.xml"},
                         {}},
        RelativePathCase{"shots",
                         "--headless --data d --script script.jsonl --shots out/shots",
                         "",
                         {"out/shots/home.png"},
                         {"d/out"}},
        RelativePathCase{"trace",
                         "--headless --data d --script script.jsonl --trace logs/run.jsonl",
                         "",
                         {"logs/run.jsonl"},
                         {"d/logs"}},
        RelativePathCase{"script", "--headless --data d --script ./script.jsonl --shots .", "", {"home.png"}, {}},
        // With no home at all the desktop's data folder is in the working directory.
        RelativePathCase{"desktopWithoutHome",
                         "--frames 30",
                         "-u HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=offscreen",
                         {"ossavale-data/settings.xml"},
                         {"ossavale-data/ossavale-data"}}),
    [](const ::testing::TestParamInfo<RelativePathCase>& param) { return std::string(param.param.what); });

// --- The asset folder --------------------------------------------------------------------------------

struct AssetFolderCase {
    // What stands at the folder's path before the program runs; Nothing leaves the path missing.
    enum class Made { Nothing, PlainFile, Folder };
    const char* what;
    std::string folder;  // under the test's folder
    Made made;
    // Only of use with Made::Folder, since copy_file does not create the folder it copies into.
    std::vector<std::string> files;  // copied from the pack into the folder
    int code;
    // When empty, the exit code alone is checked.
    std::string message;  // expected in the output, with the folder's name
};

void PrintTo(const AssetFolderCase& c, std::ostream* out) {
    *out << c.what << " (--assets " << c.folder << ")";
}

class AssetFolderTest : public ScratchTableTest<AssetFolderCase> {};

TEST_P(AssetFolderTest, NoAssetPackIsABadCommandLine) {
    const AssetFolderCase& c = GetParam();
    const fs::path folder = scratch() / c.folder;
    if (c.made == AssetFolderCase::Made::PlainFile) writeText(folder, "not a folder");
    if (c.made == AssetFolderCase::Made::Folder) fs::create_directories(folder);
    for (const std::string& name : c.files) fs::copy_file(fs::path(kAssets) / name, folder / name);
    // The frame limit ends the runs whose folder is accepted, as there is no script to quit them.
    EXPECT_EQ(run("--headless --frames 30 --assets " + folder.string()), c.code) << log_;
    if (!c.message.empty()) {
        // The folder is expected in single quotes just before the message, as in
        // '<scratch>/nowhere' does not exist.
        EXPECT_NE(log_.find("'" + folder.string() + "' " + c.message), std::string::npos) << log_;
        // Counts line ends, so the refusal must be the whole output and must end with a newline.
        // Rows without a message skip this, because an accepted but incomplete pack may log many
        // lines.
        EXPECT_EQ(std::count(log_.begin(), log_.end(), '\n'), 1) << "one clear line: " << log_;
    }
}

INSTANTIATE_TEST_SUITE_P(
    NoPack, AssetFolderTest,
    ::testing::Values(
        AssetFolderCase{"missing", "nowhere", AssetFolderCase::Made::Nothing, {}, 2, "does not exist"},
        AssetFolderCase{"aFile", "pack.zip", AssetFolderCase::Made::PlainFile, {}, 2, "is not a folder"},
        AssetFolderCase{"empty", "empty", AssetFolderCase::Made::Folder, {}, 2, "holds no asset pack"},
        AssetFolderCase{
            "otherFiles", "other", AssetFolderCase::Made::Folder, {"1.png", "1.mp3"}, 2, "holds no asset pack"},
        // A pack with files missing still runs, logging each one it cannot find.
        AssetFolderCase{"onlyTheMap", "map", AssetFolderCase::Made::Folder, {"ArchMap.xml"}, 0, ""},
        AssetFolderCase{"onlyTheBackground", "white", AssetFolderCase::Made::Folder, {"bg_white.png"}, 0, ""}),
    [](const ::testing::TestParamInfo<AssetFolderCase>& param) { return std::string(param.param.what); });

// --- Saves that fail --------------------------------------------------------------------------------

class FailedSave : public ScratchTest {};
// Adds nothing to ScratchTest; TEST_F takes the suite's name from the class, so this one lists its
// test apart from the failed saves.
class DamagedSettings : public ScratchTest {};

struct FailedSaveCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // data folder contents: name, text
    // A folder cannot be opened for writing as a file, whatever the user's rights, so the save
    // fails even when the tests run as root, where a read-only file would not stop it.
    std::string folder;                                      // a folder made where a file is written
    std::string action;                                      // the "Error" event's action
};

void PrintTo(const FailedSaveCase& c, std::ostream* out) {
    *out << c.what << " (folder " << c.folder << ")";
}

class FailedSaveTest : public ScratchTableTest<FailedSaveCase> {};

TEST_P(FailedSaveTest, TheGamePlaysOnAndTheRunEndsWithCodeOne) {
    const FailedSaveCase& c = GetParam();
    const fs::path data = scratch() / "data";
    for (const auto& [name, text] : c.files) writeText(data / name, text);
    // The inner folder keeps the obstacle from being empty, so a plain remove cannot clear it out
    // of the way. The last check of the test looks for it again.
    fs::create_directories(data / c.folder / "inside");
    // The script runs through to its quit, so the 1 stands for the failed save and not for a run
    // broken off; the trace and the shot checked below confirm that.
    EXPECT_EQ(
        runScript("{\"wait\": 10}\n{\"shot\": \"home.png\"}\n{\"quit\": true}\n",
                  "--shots " + (scratch() / "shots").string() + " --trace " + (scratch() / "trace.jsonl").string()),
        1)
        << log_;
    EXPECT_NE(log_.find("could not be written"), std::string::npos) << log_;

    const std::vector<json> trace = readTrace((scratch() / "trace.jsonl").string());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "end") << "the run went on to its end";
    EXPECT_TRUE(fs::is_regular_file(scratch() / "shots/home.png")) << "the game played on";
    size_t errors = 0;
    for (const json& event : eventsOf(trace, "analytics")) {
        // Screen reports carry no category.
        if (event.value("category", "") != "Error" || event.value("action", "") != c.action) continue;
        ++errors;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the label begins with the text: a label with it further in gives npos, not 0.
        EXPECT_EQ(event["label"].get<std::string>().rfind("cannot write: ", 0), 0u) << event.dump();
    }
    // More than one report of the same failure is accepted here, unlike the settings test below,
    // which wants exactly one.
    EXPECT_GE(errors, 1u) << "no Error event for " << c.action;
    EXPECT_TRUE(fs::is_directory(data / c.folder / "inside")) << "what stood in the way is untouched";
}

INSTANTIATE_TEST_SUITE_P(
    FolderInTheWay, FailedSaveTest,
    ::testing::Values(
        // A progress file cut short is copied aside before it is rewritten; here the copy cannot be made.
        FailedSaveCase{"progressCopyAside",
                       {{"found_dinosauro.xml", "<dinosauri><dinosauro id=\"1\" found=\"1\"/><dinosauro id"}},
                       "found_dinosauro.xml.bad",
                       "found_dinosauro.xml.bad"}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& param) { return std::string(param.param.what); });

// Same data as the table row above, so the exit code is not checked again. What matters here is
// that the original stays byte for byte: with no copy made, it is the only record of what was
// found.
TEST_F(FailedSave, AProgressFileThatCannotBeCopiedAsideIsNotWrittenOver) {
    const fs::path data = scratch() / "data";
    // The text breaks off inside the second element, so it is not well-formed XML, yet it still
    // shows dinosaur 1 as found. Writing a new file over it would lose that.
    const std::string broken = "<dinosauri><dinosauro id=\"1\" found=\"1\"/><dinosauro id";
    writeText(data / "found_dinosauro.xml", broken);
    fs::create_directories(data / "found_dinosauro.xml.bad");
    runScript("{\"wait\": 10}\n{\"quit\": true}\n");
    EXPECT_EQ(readFile((data / "found_dinosauro.xml").string()), broken) << log_;
}

TEST_F(DamagedSettings, OneUnreadableValueCostsOnlyThatValue) {
    const fs::path data = scratch() / "data";
    // The XML is well formed and only POS_PEDINA is bad, holding letters where an int belongs. The
    // other entries can therefore be read, and the test asks for three of them back.
    const std::string damaged =
        "<settings><bool key=\"MUSIC_DISABLED\">true</bool><bool key=\"SFX_DISABLED\">true</bool>"
        "<int key=\"POS_PEDINA\">abc</int><bool key=\"UDEF_FIRSTRUN\">false</bool>"
        "<string key=\"LAST_VERSION_INSTALLED\">1.0</string></settings>";
    writeText(data / "settings.xml", damaged);
    // A damaged file that can be copied aside and rewritten is not a failed save, so the run ends
    // with 0.
    ASSERT_EQ(runScript("{\"wait\": 10}\n{\"quit\": true}\n", "--trace " + (scratch() / "trace.jsonl").string()), 0)
        << log_;
    // The copy holds the file as it was, bad value included; the rewritten settings.xml below must
    // no longer contain it.
    EXPECT_EQ(readFile((data / "settings.xml.bad").string()), damaged);
    const std::string kept = readFile((data / "settings.xml").string());
    for (const char* entry : {"<bool key=\"MUSIC_DISABLED\">true</bool>", "<bool key=\"SFX_DISABLED\">true</bool>",
                              "<bool key=\"UDEF_FIRSTRUN\">false</bool>"}) {
        EXPECT_NE(kept.find(entry), std::string::npos) << entry << " in " << kept;
    }
    EXPECT_EQ(kept.find("abc"), std::string::npos) << kept;
    // The choices were read back, not set again as on a first run.
    const std::vector<json> trace = readTrace((scratch() / "trace.jsonl").string());
    for (const json& written : eventsOf(trace, "settings written")) {
        EXPECT_FALSE(written["values"].contains("MUSIC_DISABLED")) << written.dump();
    }
}

TEST_F(FailedSave, SettingsWithAFolderInTheirPlaceAreReportedAndTheRunFails) {
    const fs::path data = scratch() / "data";
    // The host is run inside the test process with a small app in place of the game, which lets
    // the test act between the reading of the settings and their saving. The lambdas copy the
    // path, so they do not depend on this function's locals.
    host::registerApp([data](const host::HostContext&) {
        host::AppEntry app;
        app.launch = [data] {
            // The store has read its (missing) file by now: the folder stands where it will write.
            fs::create_directories(data / "settings.xml");
            // Gives the store a change to save; without one there might be no write for the folder
            // to block.
            engine::Settings::getInstance().setInt("POS_PEDINA", 2);
            engine::Director::getInstance()->runWithScene(engine::Scene::create());
            return true;
        };
        return app;
    });
    host::HostOptions options;
    options.headless = true;
    options.data = data.string();
    options.trace = (scratch() / "trace.jsonl").string();
    // Ends the run, since no script is passed to quit it.
    options.frames = 5;
    EXPECT_EQ(host::HeadlessHost::run(options, {}, ""), 1);

    const std::vector<json> trace = readTrace(options.trace);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "end");
    std::vector<json> errors;
    for (const json& event : eventsOf(trace, "analytics")) {
        if (event.value("category", "") == "Error") errors.push_back(event);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["action"], "settings.xml");
    // Moving a file onto a folder fails, and the label has to name that step, the rename, as the
    // one that went wrong.
    EXPECT_NE(errors[0]["label"].get<std::string>().find("rename"), std::string::npos) << errors[0].dump();
    // The event stands for a save that succeeded, so a failed one must not leave it in the trace.
    EXPECT_TRUE(eventsOf(trace, "settings written").empty());
}

// The counterpart of the test above: the same app and setting without the folder in the way. It
// shows that the 1 there comes from the failed save and not from running such a small app.
TEST_F(FailedSave, ARunWhoseSavesAllSucceedEndsWithCodeZero) {
    host::registerApp([](const host::HostContext&) {
        host::AppEntry app;
        app.launch = [] {
            engine::Settings::getInstance().setInt("POS_PEDINA", 2);
            engine::Director::getInstance()->runWithScene(engine::Scene::create());
            return true;
        };
        return app;
    });
    host::HostOptions options;
    options.headless = true;
    options.data = (scratch() / "data").string();
    options.frames = 5;
    EXPECT_EQ(host::HeadlessHost::run(options, {}, ""), 0);
    EXPECT_TRUE(fs::is_regular_file(scratch() / "data/settings.xml"));
}

// --- The photos folder -------------------------------------------------------------------------------

struct PhotosCase {
    const char* what;
    bool headless;
    std::string userDirs;  // the user's user-dirs.dirs; empty: none
    // Left empty, the host picks the folder itself, from the user's pictures folder in a window or
    // from the shots folder when headless.
    std::string photos;    // --photos, relative to the working directory (the test's folder)
    std::string shots;     // --shots, likewise
    bool savesAPhoto;
    // For a row that saves no photo, this is the folder that must not have been made.
    std::string folder;  // where the photo lands, under the test's folder
};

void PrintTo(const PhotosCase& c, std::ostream* out) {
    *out << c.what << (c.headless ? " (headless)" : " (window)") << " --photos '" << c.photos << "'";
}

class PhotosFolderTest : public ScratchTableTest<PhotosCase> {};

TEST_P(PhotosFolderTest, APictureSavedInTheGameLandsInThePhotosFolder) {
    const PhotosCase& c = GetParam();
    const fs::path home = scratch() / "home";
    // The host runs in this process, so the environment is changed directly and stays changed
    // after the test; each row sets it all again for its own scratch folder. XDG_CONFIG_HOME is
    // pointed there even when no user-dirs file is written, which keeps the real user's file from
    // deciding the result.
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch() / "config").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!c.userDirs.empty()) writeText(scratch() / "config/user-dirs.dirs", c.userDirs);

    // A plain bool captured by value, so the registered app keeps no reference to the test's
    // parameter or locals.
    const bool savesAPhoto = c.savesAPhoto;
    host::registerApp([savesAPhoto](const host::HostContext&) {
        host::AppEntry app;
        app.launch = [savesAPhoto] {
            engine::Director::getInstance()->runWithScene(engine::Scene::create());
            if (savesAPhoto) {
                // The parentheses matter: they make 2 * 2 * 4 = 16 bytes of value 200, four for
                // each pixel of a 2 x 2 picture, where braces would make a vector of two elements.
                const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
                KORVO_Bridge::sharedBridge()->takeScreenshot(pixels.data(), pixels.size(), 2, 2);
            }
            return true;
        };
        return app;
    });
    host::HostOptions options;
    options.headless = c.headless;
    options.photos = c.photos;
    options.shots = c.shots;
    options.frames = 3;
    // The working directory belongs to the whole process. It moves to the scratch folder so that
    // relative --photos and --shots land there, and goes back before the first assertion, so a
    // failed one cannot leave later tests in a folder that has been removed.
    const fs::path before = fs::current_path();
    fs::current_path(scratch());
    const int code = c.headless ? host::HeadlessHost::run(options, {}, "") : host::DesktopHost::run(options, {}, "");
    fs::current_path(before);
    ASSERT_EQ(code, 0);

    const fs::path folder = scratch() / c.folder;
    if (savesAPhoto) {
        // The folder starts out missing, so the first picture gets number 0001.
        EXPECT_TRUE(fs::is_regular_file(folder / "Ossavale-0001.png")) << folder;
    } else {
        // A run that saves nothing must leave no empty folder behind in the user's pictures.
        EXPECT_FALSE(fs::exists(folder)) << "made before the first picture: " << folder;
    }
    // Checked for every row: neither a data folder under home nor a bare photos folder in the
    // working directory may receive pictures.
    for (const char* elsewhere : {"home/.local/share/ossavale/photos", "photos"}) {
        EXPECT_FALSE(fs::exists(scratch() / elsewhere)) << elsewhere;
    }
}

// The rows also fix which choice wins. --photos beats both the user-dirs entry and the shots
// folder, and is used as given, with no Ossavale folder added. In a window the user-dirs entry
// beats home/Pictures, and an Ossavale folder is made inside whichever is used. Headless without
// --photos goes to photos under --shots.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhotosFolderTest,
    ::testing::Values(PhotosCase{"windowUserPictures", false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", "", true,
                                 "home/Bilder/Ossavale"},
                      PhotosCase{"windowHomePictures", false, "", "", "", true, "home/Pictures/Ossavale"},
                      PhotosCase{"windowMadeWhenFirstNeeded", false, "", "", "", false, "home/Pictures/Ossavale"},
                      PhotosCase{"windowOption", false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "my photos", "", true,
                                 "my photos"},
                      PhotosCase{"headlessShots", true, "", "", "out", true, "out/photos"},
                      PhotosCase{"headlessOption", true, "", "saved/here", "out", true, "saved/here"}),
    [](const ::testing::TestParamInfo<PhotosCase>& param) { return std::string(param.param.what); });

}  // namespace
