// End-to-end runs of the bones page through the headless program, for a new find and for a
// dinosaur found before: bones taken out of the tray and snapped in, a miss, a grey thumbnail, a
// second finger, a scroll of the tray, the win and its files, the notebook closed, reopened and
// closed by the back key, and the pause panel's way back to the map. A first run of the same road
// reads where the thumbnails and the skeleton are; the bones' places come from the asset pack.
// Shots in the four aspect classes stay under the test's folder (OSSAVALE_KEEP_SHOTS=DIR copies
// them there to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/BoneTray.h"
#include "host/ExpeditionScript.h"
#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bone;
using e2e::dragFromTray;
using e2e::line;
using e2e::placeBone;
using e2e::Point;
using e2e::tapNode;
using e2e::touch;
using e2e::wait;
using nlohmann::json;

// Home, the map, the dig of the first dinosaur (the pawn's site, or its marker once it is found)
// with every one of its six bones dug up, and on to the bones page.
std::string toTheBonesPage(bool foundBefore = false) {
    return e2e::toTheMap() + tapNode(foundBefore ? "marker1" : "pedina.png") + wait(2.5) +
           e2e::digUp(e2e::firstDinosaursBones()) + e2e::onToTheBonesPage();
}

bool hasNamed(const json& node, const std::string& name) {
    return e2e::named(node, name) != nullptr;
}

class BonesPageRunTest : public GameRunFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(assets()) / "imageData.xml")) GTEST_SKIP() << "no generated pack";
        GameRunFixture::SetUp();
    }
    // A headless run on a data folder holding the progress file `found` says (1: found before).
    int play(const std::string& script, const std::string& size, int found) {
        freshData();
        std::ofstream(dir_ / "data" / "found_dinosauro.xml")
            << "<?xml version=\"1.0\"?>\n<dinosauri>\n\t<dinosauro id=\"1\" found=\"" << found
            << "\" />\n\t<dinosauro id=\"2\" found=\"0\" />\n</dinosauri>\n";
        return GameRunFixture::play(script, "--size " + size);
    }
    size_t sounds(const std::string& file, double from = 0, double to = 1e9) const {
        size_t n = 0;
        for (const json& s : events("sound"))
            n += s["action"] == "play" && s["file"] == file && s["t"] >= from && s["t"] < to;
        return n;
    }
    size_t bridgeCalls(const std::string& op, double from = 0) const {
        size_t n = 0;
        for (const json& call : events("bridge")) n += call["op"] == op && call["t"] >= from;
        return n;
    }
    // When the bones page came on screen (the dig before it has sounds and buzzes of its own).
    double bonesShownAt() const {
        for (const json& scene : events("scene"))
            if (scene["type"] == "Scene" && scene["content"].at(0) == "BonesPageLayer") return scene["t"];
        return 1e9;
    }
    double timeOfShot(const std::string& file) const {
        for (const json& shot : events("shot"))
            if (shot.value("file", "") == file) return shot["t"];
        return -1;
    }
    // The tray's bones of dinosaur 1 on the dumped page.
    std::vector<Bone> bonesOf(const json& page) const { return e2e::bonesOf(page, assets(), 1); }
};

// Scrolls the tray up by `range` and back, again and again until more than `distance` has gone
// by, ending up by `range`; the finger rests before it lifts, so the content does not glide.
std::string scrollBackAndForth(Point at, double range, double distance) {
    std::string script = touch("down", at);
    double travelled = 0;
    int leg = 0;
    auto to = [&](double from, double target) {
        const int steps = std::max(1, static_cast<int>(std::abs(target - from) / 8));
        for (int i = 1; i <= steps; ++i) script += touch("move", {at.x, at.y + from + (target - from) * i / steps});
        travelled += std::abs(target - from);
    };
    while (travelled <= distance || leg % 2 == 0) {
        if (leg % 2 == 0)
            to(0, range);
        else
            to(range, 0);
        ++leg;
    }
    return script + wait(0.3) + touch("up", {at.x, at.y + range}) + wait(0.5);
}

TEST_P(BonesPageRunTest, ANewFindFromTheFirstBoneToTheWayBack) {
    const std::string size = GetParam();
    // The sanitizer pass plays the first shape only: each run is a minute of game time.
    if (std::getenv("OSSAVALE_SKIP_SLOW") && size != "1024x768") GTEST_SKIP() << "OSSAVALE_SKIP_SLOW";
    ASSERT_EQ(play(toTheBonesPage() + line({{"dump", "bones.json"}}) + line({{"quit", true}}), size, 0), 0) << output();
    const json first = dump("bones.json");
    const std::vector<Bone> bones = bonesOf(first);
    const double height = std::stod(size.substr(size.find('x') + 1));
    std::vector<Bone> shown, below;
    for (const Bone& bone : bones)
        (bone.thumbnail.y > 10 && bone.thumbnail.y < height - 10 ? shown : below).push_back(bone);
    ASSERT_GE(shown.size(), 3u);
    const double range = e2e::scrollRange(first);

    std::string script = toTheBonesPage() + line({{"shot", "bones_" + size + ".png"}});
    // The first bone clicks in; the second is let go far from its place; the first's grey
    // thumbnail gives nothing.
    script += placeBone(shown[0]);
    script += dragFromTray(shown[1].thumbnail, {60, 60}) + line({{"shot", "dragging_" + size + ".png"}}) +
              touch("up", {60, 60}) + wait(0.3);
    script += dragFromTray(shown[0].thumbnail, {300, 300}) + touch("up", {300, 300}) + wait(0.3);
    // A second finger while a bone is out changes nothing; the first finger places it.
    script += dragFromTray(shown[1].thumbnail, {300, 200}) + touch("down", {200, 500}, 1) +
              touch("move", {220, 520}, 1) + touch("up", {220, 520}, 1) + touch("move", shown[1].place) +
              touch("up", shown[1].place) + wait(0.3);
    for (size_t n = 2; n < shown.size(); ++n) script += placeBone(shown[n]);
    // The tray scrolls back and forth, and the bones below its view come up.
    if (range > 1) {
        const double by = std::floor(range) - 1;
        script += scrollBackAndForth({shown[0].thumbnail.x, height / 2}, by, height / 3.8 * 1.2);
        for (Bone bone : below) {
            bone.thumbnail.y += by;
            script += placeBone(bone);
        }
    }
    ASSERT_TRUE(below.empty() || range > 1);
    // The win, the notebook closed, reopened and closed by the back key, then the pause panel.
    script += wait(1) + line({{"shot", "win_" + size + ".png"}}) + wait(5.5) +
              line({{"shot", "notebook_" + size + ".png"}}) + line({{"dump", "notebook.json"}}) +
              tapNode("closeButton") + wait(2.5) + line({{"shot", "closed_" + size + ".png"}}) +
              line({{"dump", "closed.json"}}) + tapNode("notebookButton") + wait(1.5) +
              line({{"dump", "reopened.json"}}) + line({{"key", "back"}}) + wait(2.5) + line({{"dump", "back.json"}}) +
              line({{"key", "back"}}) + wait(1.5) + line({{"shot", "pause_" + size + ".png"}}) +
              tapNode("pause_btnBack.png") + wait(3) + line({{"quit", true}});
    ASSERT_EQ(play(script, size, 0), 0) << output();

    const double onPage = bonesShownAt();
    EXPECT_EQ(sounds("detach.mp3", onPage), bones.size() + 1) << "every bone, and the one let go";
    EXPECT_EQ(sounds("attach.mp3", onPage), bones.size());
    EXPECT_EQ(bridgeCalls("impactFeedBack", onPage), bones.size());
    EXPECT_EQ(sounds("boing.mp3", onPage, timeOfShot("win_" + size + ".png")), 1u) << "the miss, and nothing for grey";
    EXPECT_EQ(sounds("pong.mp3", onPage) > 0, range > 1) << "a tray that scrolls sounds";
    EXPECT_EQ(sounds("wow.mp3", onPage), 1u);
    EXPECT_EQ(sounds("trombe.mp3", onPage), 1u);
    // The win is written: found, and the pawn moved on.
    EXPECT_NE(readData("found_dinosauro.xml").find("id=\"1\" found=\"1\""), std::string::npos);
    EXPECT_NE(readData("settings.xml").find("<int key=\"POS_PEDINA\">1</int>"), std::string::npos)
        << "the pawn goes on to the second site";
    bool progressWritten = false, ended = false, screen = false;
    for (const json& event : events("file written"))
        progressWritten |= event["path"] == "found_dinosauro.xml" && event["t"] >= onPage;
    for (const json& event : events("analytics")) {
        ended |= event.value("category", "") == "End" && event.value("action", "") == "Bones";
        screen |= event.value("screen", "") == "Bones Page";
    }
    EXPECT_TRUE(progressWritten);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(screen);
    // The notebook opened by itself, closed, came back with its button, and the back key closed it.
    EXPECT_TRUE(hasNamed(dump("notebook.json"), "infoPanel"));
    EXPECT_TRUE(hasNamed(dump("notebook.json"), "bookmark"));
    EXPECT_FALSE(hasNamed(dump("closed.json"), "infoPanel"));
    EXPECT_FALSE(hasNamed(dump("closed.json"), "bookmark"));
    EXPECT_TRUE(hasNamed(dump("reopened.json"), "infoPanel"));
    EXPECT_FALSE(hasNamed(dump("back.json"), "infoPanel"));
    // The pause panel's back button leads to the map.
    std::vector<int> switches;
    for (const json& run : events("runScene")) switches.push_back(run["to"]);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back(), 4);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BonesPageRunTest, ::testing::Values("1024x768", "1280x800", "1920x1080", "2160x1080"),
                         [](const auto& shape) { return "size" + std::string(shape.param); });

class BonesPageFoundBeforeTest : public BonesPageRunTest {};

TEST_F(BonesPageFoundBeforeTest, ADinosaurFoundBeforeCelebratesButWritesNothing) {
    ASSERT_EQ(play(toTheBonesPage(true) + line({{"dump", "bones.json"}}) + line({{"quit", true}}), "1024x768", 1), 0)
        << output();
    const json first = dump("bones.json");
    const std::vector<Bone> bones = bonesOf(first);
    ASSERT_FALSE(bones.empty());
    const double range = std::floor(e2e::scrollRange(first)) - 1;
    std::string script = toTheBonesPage(true);
    std::vector<Bone> below;
    for (const Bone& bone : bones) {
        if (bone.thumbnail.y > 10)
            script += placeBone(bone);
        else
            below.push_back(bone);
    }
    if (!below.empty()) script += scrollBackAndForth({bones[0].thumbnail.x, 384}, range, 0);
    for (Bone bone : below) {
        bone.thumbnail.y += range;
        script += placeBone(bone);
    }
    script += wait(6) + line({{"quit", true}});
    ASSERT_EQ(play(script, "1024x768", 1), 0) << output();
    EXPECT_EQ(sounds("wow.mp3"), 1u);
    const double shown = bonesShownAt();
    ASSERT_LT(shown, 1e9);
    for (const json& event : events("file written"))
        if (event["t"] >= shown) {
            EXPECT_NE(event["path"], "found_dinosauro.xml");
        }
    for (const json& event : events("settings written"))
        if (event["t"] >= shown) {
            EXPECT_EQ(event.dump().find("POS_PEDINA"), std::string::npos) << event.dump();
        }
}

}  // namespace
