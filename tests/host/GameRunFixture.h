#pragma once
// A test fixture for end-to-end runs of the program: a temporary folder of its own (the data
// folder, the script, the shots and the trace live in it), a headless `play` of a script, and
// what the run left behind: its output, its trace and events of one kind, its dumps and files.
// OSSAVALE_KEEP_SHOTS=DIR copies the shots (with the last script and trace) there after each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ProgramRun.h"

class GameRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ossavale-run-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override {
        if (dir_.empty()) return;
        std::error_code ignored;
        if (const char* keep = std::getenv("OSSAVALE_KEEP_SHOTS")) {
            namespace fs = std::filesystem;
            fs::create_directories(keep, ignored);
            fs::copy(dir_ / "shots", keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
            for (const char* file : {"script.jsonl", "trace.jsonl"})
                fs::copy(dir_ / file, fs::path(keep) / file, fs::copy_options::overwrite_existing, ignored);
        }
        std::filesystem::remove_all(dir_, ignored);
    }

    static std::string assets() { return std::string(OSSAVALE_BINARY_DIR) + "/assets"; }

    // Empties the data folder: the next run is a fresh install.
    void freshData() const {
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::create_directories(dir_ / "data");
    }

    // A headless run of `script` on this test's data folder (kept from run to run: call
    // freshData() for a new install), seeded with `seed_`, with `extra` options; the exit code.
    int play(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir_ / "script.jsonl") << script;
        const int code =
            runProgram("--headless --assets " + assets() + " --data " + (dir_ / "data").string() + " --script " +
                           (dir_ / "script.jsonl").string() + " --shots " + (dir_ / "shots").string() + " --trace " +
                           (dir_ / "trace.jsonl").string() + " --seed " + std::to_string(seed_) + " " + extra,
                       (dir_ / "out.txt").string());
        trace_ = readTrace((dir_ / "trace.jsonl").string());
        return code;
    }

    std::string output() const { return readFile((dir_ / "out.txt").string()); }
    std::vector<nlohmann::json> events(const std::string& kind) const { return eventsOf(trace_, kind); }
    // A file of the data folder ("settings.xml", "found_dinosauro.xml"), empty when there is none.
    std::string readData(const std::string& name) const { return readFile((dir_ / "data" / name).string()); }
    // A scene dump written by the last run; a discarded value when it is missing or broken.
    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(dir_ / "shots" / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::vector<std::string> soundsStarted() const {
        std::vector<std::string> files;
        for (const nlohmann::json& sound : events("sound"))
            if (sound["action"] == "play") files.push_back(sound["file"]);
        return files;
    }

    std::filesystem::path dir_;
    std::vector<nlohmann::json> trace_;
    int seed_ = 5;
};
