// End-to-end runs of the program `ossavale --headless`, as tools/play.sh and later scripted tests use it.
// They run the engine showcase (--showcase), whose scene they know, whatever state the game is in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class HeadlessRunTest : public GameRunFixture {
protected:
    // The base goes first, because dir is a copy of dir_ as the base's SetUp leaves it.
    void SetUp() override {
        GameRunFixture::SetUp();
        dir = dir_.string();
    }

    // The stream is a temporary that dies at the end of its statement, so the text is flushed and
    // closed before the path is handed to a program run.
    std::string writeScript(const std::string& name, const std::string& text) const {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs the program with `arguments`; returns its exit code, keeps its output.
    int run(const std::string& arguments) {
        const int code = runProgram(arguments, dir + "/output.txt");
        // Replaced by each run, so a test must check a message before it starts the next one.
        stderrText = readFile(dir + "/output.txt");
        return code;
    }

    // A headless run of `script` with its own data, shots and trace under `tag`.
    int runScript(const std::string& script, const std::string& tag, const std::string& extra = "--seed 42") {
        // The tag keeps two runs of one script apart, so their files can be compared afterwards. A
        // caller's extra replaces the default rather than adding to it: passing "--frames 30"
        // drops the seed, so a test that needs both must name both.
        return run("--headless --showcase --script " + script + " --data " + dir + "/" + tag + "-data --shots " + dir + "/" + tag +
                   "-shots --trace " + dir + "/" + tag + ".jsonl " + extra);
    }

    std::string dir;  // the test's folder
    std::string stderrText;
};

// One JSON object a line, after a comment line. The test below depends on the order and number of
// these steps: it finds input events by index, counts the files written and expects the background
// notification before the foreground one. A step added or moved here changes those numbers.
const char* kTour =
    "# a short tour of the showcase\n"
    "{\"wait\": 0.5}\n"
    "{\"tap\": [512, 384]}\n"
    "{\"drag\": [[100, 100], [400, 300]], \"seconds\": 0.25}\n"
    "{\"pinch\": {\"at\": [512, 384], \"scale\": 1.5, \"seconds\": 0.2}}\n"
    "{\"tap\": {\"node\": \"tile9\"}}\n"
    "{\"key\": \"back\"}\n"
    "{\"tilt\": [0.5, 0, -0.8]}\n"
    "{\"wait\": 0.1}\n"
    "{\"shot\": \"tour.png\"}\n"
    "{\"dump\": \"tour.json\"}\n"
    "{\"background\": true}\n"
    "{\"wait\": 0.1}\n"
    "{\"foreground\": true}\n"
    "{\"answer\": {\"photos\": \"denied\"}}\n"
    "{\"answer\": {\"request\": 6, \"result\": 601}}\n"
    "{\"wait\": 0.05}\n"
    "{\"quit\": true}\n";

TEST_F(HeadlessRunTest, SameScriptAndSeedGiveTheSameTraceAndShots) {
    const std::string script = writeScript("tour.jsonl", kTour);
    // The clock value appears in the first trace event, so both runs get the same one and the
    // traces can be compared byte for byte.
    ASSERT_EQ(runScript(script, "first", "--seed 42 --clock 1700000000"), 0) << stderrText;
    ASSERT_EQ(runScript(script, "second", "--seed 42 --clock 1700000000"), 0) << stderrText;

    const std::string first = readFile(dir + "/first.jsonl");
    EXPECT_EQ(first, readFile(dir + "/second.jsonl")) << "different data and shot folders must not show in the trace";
    EXPECT_EQ(readFile(dir + "/first-shots/tour.png"), readFile(dir + "/second-shots/tour.png"));
    EXPECT_EQ(readFile(dir + "/first-shots/tour.json"), readFile(dir + "/second-shots/tour.json"));

    // The trace says what happened, when, in order.
    const std::vector<json> trace = readTrace(dir + "/first.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["event"], "host");
    EXPECT_EQ(trace.front()["seed"], 42);
    EXPECT_EQ(trace.front()["clock"], 1700000000.0);
    EXPECT_EQ(trace.back()["event"], "end");
    // Times may repeat, since several events can fall in one frame; what fails is a time that goes
    // back.
    double last = 0.0;
    for (const json& line : trace) {
        EXPECT_GE(line["t"].get<double>(), last) << line.dump();
        last = line["t"].get<double>();
    }
    const auto scenes = eventsOf(trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["type"], "ShowcaseScene");
    const auto input = eventsOf(trace, "input");
    // Tap, drag, pinch, tap on a node, key and tilt make six; waits, shots, dumps and answers are
    // not counted as input.
    ASSERT_EQ(input.size(), 6u);
    EXPECT_EQ(input[0]["kind"], "tap");
    EXPECT_EQ(input[0]["t"], 0.5) << "the tap comes after exactly 30 frames";
    EXPECT_EQ(input[1]["kind"], "drag");
    EXPECT_EQ(input[2]["kind"], "pinch");
    // tile9: second row, second column of 128-point cells, 1 point in from each edge.
    EXPECT_EQ(input[3]["node"], "tile9");
    // With 1024 / 128 = 8 tiles to a row, index 9 is row 1, column 1 counting from 0. Its box runs
    // from 129 to 255 on both axes, and a tap on a node lands in the middle: 192.
    EXPECT_EQ(input[3]["at"], json::parse("[192.0, 192.0]"));
    EXPECT_EQ(eventsOf(trace, "shot").at(0)["size"], json::parse("[1024, 768]"));
    // One for the shot and one for the dump.
    EXPECT_EQ(eventsOf(trace, "file written").size(), 2u);
    EXPECT_EQ(eventsOf(trace, "background").size(), 1u);
    EXPECT_EQ(eventsOf(trace, "answer").at(0)["answer"]["photos"], "denied");
    const auto notifications = eventsOf(trace, "notification");
    // Further notifications are allowed, but the first two must be these, in this order.
    ASSERT_GE(notifications.size(), 2u);
    EXPECT_EQ(notifications[0]["name"], "NOTIFY_EnterBackground");
    EXPECT_EQ(notifications[1]["name"], "NOTIFY_EnterForeground");
    EXPECT_EQ(eventsOf(trace, "quit").size(), 1u);
}

TEST_F(HeadlessRunTest, TheProgramsOwnApplicationRepeatsToo) {
    // Whatever the program runs by default (the game once it is built in), a run repeats exactly.
    const std::string script =
        writeScript("default.jsonl", "{\"wait\": 2}\n{\"tap\": [512, 384]}\n{\"key\": \"back\"}\n"
                                     "{\"background\": true}\n{\"foreground\": true}\n{\"wait\": 1}\n"
                                     "{\"shot\": \"default.png\"}\n");
    // Neither --showcase nor --clock is given, so the traces match only if the program's default
    // scene and default time repeat as well.
    const std::string common = " --headless --script " + script + " --seed 7";
    ASSERT_EQ(run(common + " --data " + dir + "/a-data --shots " + dir + "/a --trace " + dir + "/a.jsonl"), 0)
        << stderrText;
    ASSERT_EQ(run(common + " --data " + dir + "/b-data --shots " + dir + "/b --trace " + dir + "/b.jsonl"), 0)
        << stderrText;
    EXPECT_EQ(readFile(dir + "/a.jsonl"), readFile(dir + "/b.jsonl"));
    EXPECT_EQ(readFile(dir + "/a/default.png"), readFile(dir + "/b/default.png"));
    const std::vector<json> trace = readTrace(dir + "/a.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "end");
    double last = 0.0;
    for (const json& line : trace) {
        EXPECT_GE(line["t"].get<double>(), last) << line.dump();
        last = line["t"].get<double>();
    }
}

TEST_F(HeadlessRunTest, TheSeedReachesTheRandomSource) {
    // A spark's colour comes from the random source: another seed, another picture.
    const std::string script = writeScript("spark.jsonl", "{\"tap\": [300, 300]}\n{\"shot\": \"spark.png\"}\n");
    ASSERT_EQ(runScript(script, "one", "--seed 1"), 0) << stderrText;
    ASSERT_EQ(runScript(script, "again", "--seed 1"), 0) << stderrText;
    ASSERT_EQ(runScript(script, "two", "--seed 2"), 0) << stderrText;
    const std::string one = readFile(dir + "/one-shots/spark.png");
    // Two empty strings would compare equal, so the picture must have content before the
    // comparison means anything.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, readFile(dir + "/again-shots/spark.png"));
    EXPECT_NE(one, readFile(dir + "/two-shots/spark.png"));
}

TEST_F(HeadlessRunTest, DumpDescribesTheSceneTree) {
    const std::string script =
        writeScript("dump.jsonl", "{\"key\": \"back\"}\n{\"wait\": 1}\n{\"dump\": \"tree.json\"}\n");
    ASSERT_EQ(runScript(script, "dump"), 0) << stderrText;
    const json tree = json::parse(readFile(dir + "/dump-shots/tree.json"));
    EXPECT_EQ(tree["class"], "ShowcaseScene");
    EXPECT_EQ(tree["box"], json::parse("[0.0, 0.0, 1024.0, 768.0]"));

    // Unnamed nodes are left out, and of several nodes sharing a name the one visited last stays.
    std::map<std::string, json> byName;
    // A std::function, because the lambda has to call itself by name to go down through the
    // children.
    std::function<void(const json&)> walk = [&](const json& node) {
        if (!node["name"].get<std::string>().empty()) byName[node["name"]] = node;
        for (const json& child : node["children"]) walk(child);
    };
    walk(tree);
    ASSERT_TRUE(byName.count("tiles"));
    // Cells of 128 points fill 1024 x 768 as 8 columns by 6 rows, which gives 48.
    EXPECT_EQ(byName["tiles"]["children"].size(), 48u);
    // A cell of 128 points less 1 point on either side leaves 126.
    EXPECT_EQ(byName["tile0"]["box"], json::parse("[1.0, 1.0, 126.0, 126.0]"));
    ASSERT_TRUE(byName.count("title"));
    EXPECT_EQ(byName["title"]["class"], "Label");
    EXPECT_EQ(byName["title"]["text"], "Ossavale");
    EXPECT_EQ(byName["title"]["z"], 2);
    // The script presses the back key once, hence the singular.
    EXPECT_EQ(byName["subtitle"]["text"], "Back key pressed 1 time");
    EXPECT_EQ(byName["marker"]["visible"], false);
    EXPECT_EQ(byName["marker"]["opacity"], 170);
    // Looking up a missing name with [] above adds a null entry, which then fails here for lack of
    // its keys.
    for (const auto& [name, node] : byName) {
        for (const char* key : {"class", "name", "tag", "box", "z", "visible", "opacity", "children"}) {
            EXPECT_TRUE(node.contains(key)) << name << " has no " << key;
        }
    }
}

TEST_F(HeadlessRunTest, BadScriptLineStopsBeforeTheRunWithCodeTwo) {
    const std::string script = writeScript("bad.jsonl", "{\"wait\": 0.1}\n\n{\"tap\": [1]}\n{\"quit\": true}\n");
    EXPECT_EQ(runScript(script, "broken"), 2);
    EXPECT_NE(stderrText.find("bad.jsonl:3: 'tap' must be a point [x, y]"), std::string::npos) << stderrText;
    EXPECT_FALSE(fs::exists(dir + "/broken.jsonl")) << "no trace is started for a script that cannot run";
}

// Exit code 2 means the command line or the script was refused before the run; 1 means the run
// started and then failed.
TEST_F(HeadlessRunTest, CommandLineAndRunTimeFailures) {
    EXPECT_EQ(run("--headless --size 10"), 2);
    EXPECT_NE(stderrText.find("--size wants WIDTHxHEIGHT"), std::string::npos) << stderrText;
    EXPECT_EQ(run("--headless --script " + dir + "/missing.jsonl"), 2);
    EXPECT_NE(stderrText.find("missing.jsonl: no such file"), std::string::npos) << stderrText;
    EXPECT_EQ(run("--help"), 0);

    // The line is well formed, and whether such a node exists is known only once the scene is
    // there, so this ends with 1 and not 2.
    const std::string missing = writeScript("missing-node.jsonl", "{\"wait\": 0.1}\n{\"tap\": {\"node\": \"nowhere\"}}\n");
    EXPECT_EQ(runScript(missing, "missing-node"), 1);
    EXPECT_NE(stderrText.find("missing-node.jsonl:2: no visible node"), std::string::npos) << stderrText;

    // The form of an answer is likewise judged when its line is played, not when the script is
    // read.
    const std::string answer = writeScript("answer.jsonl", "{\"answer\": {\"granted\": true}}\n");
    EXPECT_EQ(runScript(answer, "answer"), 1);
    EXPECT_NE(stderrText.find("answer.jsonl:1: 'answer' is {\"request\""), std::string::npos) << stderrText;
}

TEST_F(HeadlessRunTest, FramesSetTheLengthOfARun) {
    ASSERT_EQ(run("--headless --showcase --frames 12 --trace " + dir + "/frames.jsonl"), 0) << stderrText;
    const std::vector<json> trace = readTrace(dir + "/frames.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "end");
    EXPECT_EQ(trace.back()["frames"], 12);
    // Twelve frames at 60 a second are 0.2 s; the tolerance allows for rounding, as 0.2 has no
    // exact binary form.
    EXPECT_NEAR(trace.back()["t"].get<double>(), 0.2, 1e-6);

    // A script still running when the frames run out has not completed.
    const std::string slow = writeScript("slow.jsonl", "{\"wait\": 10}\n");
    EXPECT_EQ(runScript(slow, "slow", "--frames 30"), 1);
    EXPECT_NE(stderrText.find("still running after 30 frames"), std::string::npos) << stderrText;

    // A script that ends early runs on to the frame count.
    const std::string quick = writeScript("quick.jsonl", "{\"wait\": 0.1}\n");
    EXPECT_EQ(runScript(quick, "quick", "--frames 20"), 0) << stderrText;
    EXPECT_EQ(readTrace(dir + "/quick.jsonl").back()["frames"], 20);
}

}  // namespace
