// The demo tour tools/play.sh plays without a display: it runs to its end, and its pictures after
// the way back home show the home page at rest, not half way through the slide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class DemoTour : public GameRunFixture {};

TEST_F(DemoTour, PlaysToItsEndAndShootsTheHomePageAtRest) {
    const fs::path& dir = dir_;
    const std::string output = (dir / "output.txt").string();
    const int code =
        runProgram("--headless --script " + std::string(OSSAVALE_SOURCE_DIR) + "/host/demo/tour.jsonl --shots " +
                       (dir / "shots").string() + " --trace " + (dir / "trace.jsonl").string(),
                   output);
    ASSERT_EQ(code, 0) << readFile(output);

    // What is on screen at each shot: the last scene switch before it.
    std::string onScreen;
    std::vector<std::pair<std::string, std::string>> shots;
    for (const json& line : readTrace((dir / "trace.jsonl").string())) {
        if (line["event"] == "scene") onScreen = line["type"];
        if (line["event"] == "shot") shots.emplace_back(line["file"], onScreen);
    }
    ASSERT_GE(shots.size(), 2u);
    for (const auto& [file, scene] : shots) {
        if (file == "06-back.png" || file == "07-end.png") {
            EXPECT_EQ(scene, "Scene") << file << " during " << scene;
        }
    }
    EXPECT_EQ(shots.back().first, "07-end.png");

    // The dump taken during the slide holds the page going out and the home page coming in.
    const json sliding = json::parse(readFile((dir / "shots/06-sliding.json").string()));
    EXPECT_EQ(sliding["class"], "TransitionSlideIn");
    ASSERT_EQ(sliding["children"].size(), 2u);
    EXPECT_EQ(sliding["children"][0]["transition"], "out");
    EXPECT_EQ(sliding["children"][1]["transition"], "in");
    EXPECT_NE(sliding["children"][1].dump().find("\"GameSelectorPageLayer\""), std::string::npos);

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
