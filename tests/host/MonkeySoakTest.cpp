// End-to-end soak runs of the game: a short seeded monkey run, and its replay.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class MonkeySoakTest : public GameRunFixture {
protected:
    // A soak run on a data folder of its own; the exit code. `name` keeps its output and trace apart.
    int soak(const std::string& name, const std::string& monkey) {
        fs::create_directories(dir_ / name);
        return runProgram(monkey + " --headless --assets " + assets() + " --data " + (dir_ / name).string() +
                              " --trace " + trace(name),
                          output(name));
    }
    std::string trace(const std::string& name) const { return (dir_ / (name + ".jsonl")).string(); }
    std::string output(const std::string& name) const { return (dir_ / (name + ".txt")).string(); }
};

TEST_F(MonkeySoakTest, ASeededRunLeavesTheFirstPagesAndItsReplayPlaysTheSameEvents) {
    ASSERT_EQ(soak("run", "--monkey 40 --seed 5"), 0) << readFile(output("run"));
    const std::string report = readFile(output("run"));
    EXPECT_NE(report.find("monkey: no finding"), std::string::npos) << report;
    EXPECT_TRUE(std::regex_search(
        report,
        std::regex(
            R"(monkey: seed 5, 40 events: resident memory [0-9.]+ MB at the start, [0-9.]+ MB after 20 events, [0-9.]+ MB at the end \([-+][0-9.]+ % since event 20\))")))
        << report;

    const std::vector<json> played = eventsOf(readTrace(trace("run")), "monkey");
    ASSERT_EQ(played.size(), 40u);
    std::set<std::string> scenes;
    for (const json& scene : eventsOf(readTrace(trace("run")), "scene")) scenes.insert(scene["content"][0]);
    const size_t overlays = eventsOf(readTrace(trace("run")), "overlay").size();
    EXPECT_TRUE(scenes.size() > 2 || overlays > 0) << "the monkey gets past the first page: another page or a panel";

    ASSERT_EQ(soak("replay", "--monkey-replay 9 --seed 5"), 0) << readFile(output("replay"));
    const std::vector<json> replayed = eventsOf(readTrace(trace("replay")), "monkey");
    ASSERT_EQ(replayed.size(), 10u);
    const std::string listing = readFile(output("replay"));
    for (size_t i = 0; i < replayed.size(); ++i) {
        EXPECT_EQ(replayed[i]["script"], played[i]["script"]) << "event " << i;
        EXPECT_NE(listing.find("# monkey event " + std::to_string(i) + "\n" + played[i]["script"].get<std::string>()),
                  std::string::npos)
            << "event " << i << " is listed as script lines\n"
            << listing;
    }
}

TEST_F(MonkeySoakTest, YesToTheExitQuestionLaunchesTheGameAgainAndTheEventsCountOn) {
    // Seed 1 says yes to the home page's exit question at event 51: the run used to end there.
    ASSERT_EQ(soak("exit", "--monkey 70 --seed 1"), 0) << readFile(output("exit"));
    const std::string report = readFile(output("exit"));
    EXPECT_NE(report.find("monkey: seed 1, 70 events:"), std::string::npos) << report;
    EXPECT_NE(report.find("monkey: the game ended itself and was launched again"), std::string::npos) << report;
    EXPECT_NE(report.find("monkey: no finding"), std::string::npos) << report;

    const std::vector<json> events = readTrace(trace("exit"));
    ASSERT_EQ(eventsOf(events, "monkey").size(), 70u);
    double time = 0.0;
    bool relaunched = false, splashAfter = false;
    for (const json& event : events) {
        EXPECT_GE(event["t"].get<double>(), time) << "the trace's time carries on over a launch: " << event.dump();
        time = event["t"];
        if (event["event"] == "relaunch") relaunched = true;
        if (relaunched && event["event"] == "scene" && event["content"][0] == "KORVO_Splash") splashAfter = true;
    }
    EXPECT_TRUE(relaunched);
    EXPECT_TRUE(splashAfter) << "the new launch starts from the first scene";
}

TEST_F(MonkeySoakTest, MemoryStaysPutOnceTheScenesAreLoaded) {
    // The showcase loads everything at its start, so what grows after that is a leak: every
    // frame used to stay queued in the software driver, +67 % over these 35 events.
    // Under AddressSanitizer freed blocks wait in a quarantine, which would count as growth.
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::optional<std::string> asan = given ? std::optional<std::string>(given) : std::nullopt;
    ::setenv("ASAN_OPTIONS", (asan.value_or("") + ":quarantine_size_mb=0").c_str(), 1);
    const int code = soak("showcase", "--showcase --monkey 60 --seed 5");
    if (asan) {
        ::setenv("ASAN_OPTIONS", asan->c_str(), 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }
    ASSERT_EQ(code, 0) << readFile(output("showcase"));
    const std::string report = readFile(output("showcase"));
    std::smatch growth;
    ASSERT_TRUE(std::regex_search(report, growth, std::regex(R"(\(([-+][0-9.]+) % since event 25\))"))) << report;
    EXPECT_LT(std::stod(growth[1]), 5.0) << report;
}

}  // namespace
