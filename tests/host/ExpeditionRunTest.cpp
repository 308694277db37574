// End-to-end runs of an expedition through the headless program: the map with its pop-in, drag
// and pinch, a whole dig of the first dinosaur, the way back through the pause panel to the same
// map view, and the map's own way home. Shots in the four aspect classes are kept under the test's
// folder while it runs (OSSAVALE_KEEP_SHOTS=DIR copies them there to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/DumpTree.h"
#include "host/ExpeditionScript.h"
#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first dinosaur has six bone pictures (the asset pack's bone1_1 .. bone1_6).
constexpr int kFirstDinosaurBones = 6;

using e2e::childrenOf;
using e2e::line;
using e2e::tapNode;
using e2e::toTheMap;
using e2e::wait;

// Appends, in drawing order, the nodes whose texture begins with `textureStart`; rfind with
// position 0 tests the start of the string alone. The pointers lead into the dumped tree, so that
// tree has to outlive `out`.
void collect(const json& node, const std::string& textureStart, std::vector<const json*>& out) {
    if (node.value("texture", "").rfind(textureStart, 0) == 0) out.push_back(&node);
    for (const json& child : childrenOf(node)) collect(child, textureStart, out);
}

// Plays a script, then answers questions about the run from its trace: which sounds started, when
// an event first came, which pages were shown.
class ExpeditionRunTest : public GameRunFixture {
protected:
    // A headless run of `script` on a fresh data folder at `size`; returns the exit code.
    int play(const std::string& script, const std::string& size = "1024x768") {
        // Comes before each run, so that what one run saves cannot change the next, as when one
        // test plays four sizes in a row.
        freshData();
        // The qualified name is needed: this method hides the fixture's own play, and a plain call
        // would call itself without end.
        return GameRunFixture::play(script, "--size " + size);
    }
    // Sounds started, with the game time they started at.
    std::vector<std::pair<double, std::string>> sounds() const {
        std::vector<std::pair<double, std::string>> out;
        for (const json& sound : eventsOf(trace_, "sound"))
            if (sound["action"] == "play") out.emplace_back(sound["t"].get<double>(), sound["file"].get<std::string>());
        return out;
    }
    // Counts sounds whose file name begins with `start`, from the time `from` on, that moment
    // included.
    size_t soundsStartingWith(const std::string& start, double from = 0.0) const {
        size_t count = 0;
        for (const auto& [t, file] : sounds()) count += t >= from && file.rfind(start, 0) == 0;
        return count;
    }
    // The time of the first `event` whose text field `field` equals `value`, or -1 when there is
    // none. Callers check for a time above 0 before they build on it.
    double timeOf(const std::string& event, const std::string& field, const std::string& value) const {
        // An absent field reads as null here and is skipped. That test must come first, because
        // operator[] on a const object may not be used with a missing key.
        for (const json& line : eventsOf(trace_, event))
            if (line.value(field, json()).is_string() && line[field] == value) return line["t"];
        return -1.0;
    }
    // The first content of each plain "Scene", in order. Scene events of another type are passed
    // over, so a transition adds no entry of its own.
    std::vector<std::string> pagesShown() const {
        std::vector<std::string> shown;
        for (const json& scene : eventsOf(trace_, "scene"))
            if (scene["type"] == "Scene") shown.push_back(scene["content"].at(0));
        return shown;
    }
};

TEST_F(ExpeditionRunTest, AWholeDigFromTheMapToTheBonesPage) {
    // The two map dumps stand on either side of the drag and the pinch, so comparing them covers
    // both moves together. The waits give movements time to end before the next dump, shot or tap.
    const std::string script = toTheMap() + line({{"dump", "map.json"}}) + line({{"shot", "map.png"}}) +
                               line({{"drag", {{600, 420}, {480, 360}}}, {"seconds", 0.5}}) +
                               line({{"pinch", {{"at", {512, 384}}, {"scale", 1.3}, {"seconds", 0.5}}}}) + wait(1) +
                               line({{"dump", "map_moved.json"}}) + tapNode("pedina.png") + wait(2.5) +
                               line({{"shot", "dig.png"}}) + e2e::digUp(e2e::firstDinosaursBones()) + wait(9) +
                               line({{"shot", "dig_done.png"}}) + tapNode("btn_orange_big.png") + wait(3) +
                               line({{"dump", "bones.json"}}) + line({{"quit", true}});
    ASSERT_EQ(play(script), 0) << output();

    // The map: its picture, eighteen heaps with their markers, the pawn; a pop-in thud per marker.
    const json map = dump("map.json");
    const json* cartina = e2e::named(map, "cartina");
    ASSERT_NE(cartina, nullptr);
    EXPECT_EQ((*cartina)["texture"], "bg_main_arch.jpg");
    // The search starts at the map's node, so the same pictures elsewhere on the page would not be
    // counted.
    std::vector<const json*> heaps, questions, pawns;
    collect(*cartina, "mucchioterra.png", heaps);
    collect(*cartina, "map_puntointerrogativo.png", questions);
    collect(*cartina, "pedina.png", pawns);
    EXPECT_EQ(heaps.size(), 18u);
    EXPECT_EQ(questions.size(), 18u) << "nothing found yet";
    // Must stop the test on failure, since the first pawn is read right after.
    ASSERT_EQ(pawns.size(), 1u);
    const json& pawnBox = (*pawns[0])["box"];
    EXPECT_GT(pawnBox[0].get<double>() + pawnBox[2].get<double>() / 2, 0.0) << "the map glided to the pawn";
    EXPECT_EQ(soundsStartingWith("cunetta_up_"), 18u);
    const json moved = dump("map_moved.json");
    ASSERT_NE(e2e::named(moved, "cartina"), nullptr);
    // Compares the whole box, so a change of place or of size is enough.
    EXPECT_NE((*e2e::named(moved, "cartina"))["box"], (*cartina)["box"]) << "drag and pinch moved it";

    // The dig: every bone found, the bar full, applause, the orange button, then the bones page.
    const double yeah = timeOf("sound", "file", "yeah.mp3");
    const double applause = timeOf("sound", "file", "applausi.mp3");
    const double boing = timeOf("sound", "file", "boing.mp3");
    // A missing sound gives -1, and any applause would then pass as later than it; hence this
    // check first.
    ASSERT_GT(yeah, 0.0);
    EXPECT_GT(applause, yeah) << "the last bone lands after the bar is full";
    // timeOf takes the first boing.mp3 of the whole run, so an earlier one would break this. The
    // allowed gap is 1.95 to 2.05 seconds.
    EXPECT_NEAR(boing - applause, 2.0, 0.05);
    bool ended = false, started = false;
    for (const json& event : eventsOf(trace_, "analytics")) {
        started |= event.value("category", "") == "Start" && event.value("action", "") == "Dig";
        // The label is read once category and action have matched, so events without a label do no
        // harm.
        ended |= event.value("category", "") == "End" && event.value("action", "") == "Dig" && event["label"] == "1";
        EXPECT_NE(event.value("category", ""), "Error") << event.dump();
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(ended);
    size_t impacts = 0;
    // Counts over the whole run: 6 steps for each of 6 bones make 36, and a buzz from any other
    // page would make it fail.
    for (const json& call : eventsOf(trace_, "bridge")) impacts += call["op"] == "impactFeedBack";
    EXPECT_EQ(impacts, 6u * kFirstDinosaurBones) << "six steps a pit";
    // The exact list, so a page shown twice or an extra one in between fails too.
    EXPECT_EQ(pagesShown(), (std::vector<std::string>{"KORVO_Splash", "GameSelectorPageLayer", "ArchPageLayer",
                                                      "DigPageLayer", "BonesPageLayer"}));
}

TEST_F(ExpeditionRunTest, BackFromTheDigShowsTheSameMapViewAndTheBackButtonGoesHome) {
    // The map is dragged off its first view before the "before" dump; otherwise a return that
    // merely showed the starting view again could pass.
    const std::string script =
        toTheMap() + line({{"drag", {{600, 420}, {520, 380}}}, {"seconds", 0.5}}) + wait(2.5) +
        line({{"dump", "before.json"}}) + tapNode("pedina.png") + wait(2.5) + line({{"key", "back"}}) + wait(1) +
        line({{"shot", "pause.png"}}) + tapNode("pause_btnBack.png") + wait(6) + line({{"dump", "after.json"}}) +
        tapNode("btn_back.png") + wait(2.5) + line({{"dump", "home.json"}}) + line({{"quit", true}});
    ASSERT_EQ(play(script), 0) << output();

    // Both dumps are kept in variables because the pointers from named() lead into them.
    const json beforeDump = dump("before.json"), afterDump = dump("after.json");
    const json* before = e2e::named(beforeDump, "cartina");
    const json* after = e2e::named(afterDump, "cartina");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ((*after)["box"], (*before)["box"]) << "the stored view, no glide, no drift";
    // Splits the run at the moment the dig is left. The thuds of the first visit lie before it,
    // and with a missing event's -1 they would be counted as well, so the time is checked first.
    const double back = timeOf("runScene", "from", "DigPageLayer");
    ASSERT_GT(back, 0.0);
    EXPECT_EQ(soundsStartingWith("cunetta_up_", back), 0u) << "no pop-in on a return";

    std::vector<std::pair<int, int>> switches;  // (to, transition)
    for (const json& run : eventsOf(trace_, "runScene")) switches.emplace_back(run["to"], run["transition"]);
    // The four switches follow the script: to the map, into the dig, back to the map, home. The
    // map's number therefore stands there twice.
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{4, 8}, {3, 0}, {4, 0}, {6, 9}}))
        << "in by a slide from the bottom, out by a slide from the top";
    EXPECT_EQ(pagesShown().back(), "GameSelectorPageLayer");
    const auto overlays = eventsOf(trace_, "overlay");
    ASSERT_FALSE(overlays.empty());
    // Being the first overlay of the run, the pause box also shows that none came up before the
    // back key.
    EXPECT_EQ(overlays[0]["class"], "KORVO_PauseBox");
}

TEST_F(ExpeditionRunTest, EveryAspectClassShowsTheMapAndTheDig) {
    // SCOPED_TRACE puts the size into each failure message. A failed ASSERT ends the whole test,
    // so the sizes after it are not played.
    for (const char* size : {"1024x768", "1280x800", "1920x1080", "2160x1080"}) {
        SCOPED_TRACE(size);
        // The size goes into the file names, so pictures and dumps of different shapes cannot be
        // mixed up.
        const std::string tag = size;
        const std::string script = toTheMap() + line({{"shot", "map_" + tag + ".png"}}) +
                                   line({{"dump", "map_" + tag + ".json"}}) + tapNode("pedina.png") + wait(2.5) +
                                   line({{"shot", "dig_" + tag + ".png"}}) + line({{"dump", "dig_" + tag + ".json"}}) +
                                   line({{"quit", true}});
        ASSERT_EQ(play(script, size), 0) << output();
        EXPECT_TRUE(fs::exists(dir_ / "shots" / ("map_" + tag + ".png")));
        // The pawn the map glided to stands clear of the professor and the iguanodon.
        const json map = dump("map_" + tag + ".json");
        const json* pawn = e2e::named(map, "pedina");
        ASSERT_NE(pawn, nullptr);
        for (const char* corner : {"professor", "iguanodon"}) {
            const json* figure = e2e::named(map, corner);
            ASSERT_NE(figure, nullptr) << corner;
            const json &a = (*pawn)["box"], &b = (*figure)["box"];
            // Two boxes (x, y, width, height) are apart when one ends before the other begins on
            // either axis. Touching edges count as apart: a pawn at x 100, 50 wide, clears a
            // figure that starts at 150.
            const bool apart = a[0].get<double>() + a[2].get<double>() <= b[0].get<double>() ||
                               b[0].get<double>() + b[2].get<double>() <= a[0].get<double>() ||
                               a[1].get<double>() + a[3].get<double>() <= b[1].get<double>() ||
                               b[1].get<double>() + b[3].get<double>() <= a[1].get<double>();
            EXPECT_TRUE(apart) << corner << " " << b.dump() << " covers the pawn " << a.dump();
        }
        // Twelve pits, each inside the screen.
        const json dig = dump("dig_" + tag + ".json");
        std::vector<const json*> pits;
        collect(dig, "bone", pits);
        size_t onScreen = 0;
        // "1280x800" is split at the x into 1280 and 800.
        const double width = std::stod(tag.substr(0, tag.find('x'))), height = std::stod(tag.substr(tag.find('x') + 1));
        for (const json* pit : pits) {
            const json& box = (*pit)["box"];
            // The centre decides, so a pit may reach over the edge: at 1024 wide, a box at x 1000
            // and 40 wide has its centre at 1020 and counts as on screen.
            const double x = box[0].get<double>() + box[2].get<double>() / 2,
                         y = box[1].get<double>() + box[3].get<double>() / 2;
            onScreen += x > 0 && x < width && y > 0 && y < height;
        }
        // Both counts are needed: the second alone would miss a thirteenth pit lying off the
        // screen.
        EXPECT_EQ(pits.size(), 12u);
        EXPECT_EQ(onScreen, 12u);
    }
}

}  // namespace
