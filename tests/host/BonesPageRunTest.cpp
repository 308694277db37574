// End-to-end runs of the bones page through the headless program, for a new find and for a
// dinosaur found before: bones taken out of the tray and snapped in, a miss, a grey thumbnail, a
// second finger, a scroll of the tray, the win and its files, the notebook closed, reopened and
// closed by the back key, and the pause panel's way back to the map. A first run of the same road
// reads where the thumbnails and the skeleton are; the bones' places come from the asset pack.
// Shots in the four aspect classes stay under the test's folder (OSSAVALE_KEEP_SHOTS=DIR copies
// them there to look at).
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string line(const json& command) {
    return command.dump() + "\n";
}
std::string wait(double seconds) {
    return line({{"wait", seconds}});
}
std::string tapNode(const std::string& name) {
    return line({{"tap", {{"node", name}}}});
}
struct Point {
    double x = 0, y = 0;
};
std::string touch(const char* phase, int id, Point at) {
    return line({{"touch", phase}, {"id", id}, {"at", {at.x, at.y}}});
}

// Home, the map, the dig of the first dinosaur (the pawn's site, or its marker once it is found)
// with every one of its six bones dug up, and on to the bones page.
std::string toTheBonesPage(bool foundBefore = false) {
    std::string script = wait(10) + tapNode("main_btn_ossa.png") + wait(6.5) +
                         tapNode(foundBefore ? "marker1" : "pedina.png") + wait(2.5);
    for (int n = 1; n <= 6; ++n)
        for (int tap = 0; tap < 11; ++tap) script += tapNode("bone1_" + std::to_string(n) + ".png") + wait(0.35);
    return script + wait(9) + tapNode("btn_orange_big.png") + wait(4);
}

const json& childrenOf(const json& node) {
    static const json none = json::array();
    return node.contains("children") ? node["children"] : none;
}
void collect(const json& node, const std::string& texture, std::vector<const json*>& out) {
    if (node.value("texture", "") == texture) out.push_back(&node);
    for (const json& child : childrenOf(node)) collect(child, texture, out);
}
const json* firstWith(const json& node, const std::string& texture) {
    std::vector<const json*> found;
    collect(node, texture, found);
    return found.empty() ? nullptr : found.front();
}
bool hasNamed(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return true;
    for (const json& child : childrenOf(node))
        if (hasNamed(child, name)) return true;
    return false;
}


// One bone of the tray: where its thumbnail is and where the dragged bone must go.
struct Bone {
    std::string file;
    Point thumbnail;
    Point place;
};

class BonesPageRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        pack_ = std::string(OSSAVALE_BINARY_DIR) + "/assets";
        if (!fs::exists(pack_ / "imageData.xml")) GTEST_SKIP() << "no generated pack";
        std::string pattern = (fs::temp_directory_path() / "ossavale-bones-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (dir_.empty()) return;
        if (const char* keep = std::getenv("OSSAVALE_KEEP_SHOTS")) {
            std::error_code ignored;
            fs::copy(dir_ / "shots", keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
            for (const char* file : {"script.jsonl", "trace.jsonl"})
                fs::copy(dir_ / file, fs::path(keep) / file, fs::copy_options::overwrite_existing, ignored);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // A headless run on a data folder holding the progress file `found` says (1: found before).
    int play(const std::string& script, const std::string& size, int found) {
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "found_dinosauro.xml")
            << "<?xml version=\"1.0\"?>\n<dinosauri>\n\t<dinosauro id=\"1\" found=\"" << found
            << "\" />\n\t<dinosauro id=\"2\" found=\"0\" />\n</dinosauri>\n";
        std::ofstream(dir_ / "script.jsonl") << script;
        const int code =
            runProgram("--headless --size " + size + " --assets " + pack_.string() + " --data " +
                           (dir_ / "data").string() + " --script " + (dir_ / "script.jsonl").string() + " --shots " +
                           (dir_ / "shots").string() + " --trace " + (dir_ / "trace.jsonl").string() + " --seed 5",
                       (dir_ / "out.txt").string());
        trace_ = readTrace((dir_ / "trace.jsonl").string());
        return code;
    }
    std::string output() const { return readFile((dir_ / "out.txt").string()); }
    json dump(const std::string& name) const { return json::parse(readFile((dir_ / "shots" / name).string())); }
    size_t sounds(const std::string& file, double from = 0, double to = 1e9) const {
        size_t n = 0;
        for (const json& s : eventsOf(trace_, "sound"))
            n += s["action"] == "play" && s["file"] == file && s["t"] >= from && s["t"] < to;
        return n;
    }
    size_t bridgeCalls(const std::string& op, double from = 0) const {
        size_t n = 0;
        for (const json& call : eventsOf(trace_, "bridge")) n += call["op"] == op && call["t"] >= from;
        return n;
    }
    // When the bones page came on screen (the dig before it has sounds and buzzes of its own).
    double bonesShownAt() const {
        for (const json& scene : eventsOf(trace_, "scene"))
            if (scene["type"] == "Scene" && scene["content"].at(0) == "BonesPageLayer") return scene["t"];
        return 1e9;
    }
    double timeOfShot(const std::string& file) const {
        for (const json& shot : eventsOf(trace_, "shot"))
            if (shot.value("file", "") == file) return shot["t"];
        return -1;
    }

    // The tray's bones of dinosaur 1 on the page dumped as `page`: thumbnails from the dump, places
    // from the bone table and the body picture's box on screen.
    std::vector<Bone> bonesOf(const json& page) const {
        pugi::xml_document table;
        EXPECT_TRUE(table.load_file((pack_ / "imageData.xml").c_str()));
        const std::string character = "configuration[@id='1']/pack[@id='10']/character[@id='1']";
        const pugi::xml_node body = table.select_node((character + "/category[@type='body']/object").c_str()).node();
        const json* bodyNode = firstWith(page, body.attribute("file1").value());
        EXPECT_NE(bodyNode, nullptr);
        if (!bodyNode) return {};
        const json& box = (*bodyNode)["box"];
        const double s = box[2].get<double>() / pngSize(pack_ / body.attribute("file1").value()).first;
        const double left = box[0].get<double>(), top = box[1].get<double>() + box[3].get<double>();
        const double ox = body.attribute("offsetx").as_double(), oy = body.attribute("offsety").as_double();
        std::vector<Bone> bones;
        for (const pugi::xpath_node& object : table.select_nodes((character + "/category[@id='1']/object").c_str())) {
            Bone bone;
            bone.file = object.node().attribute("file1").value();
            const json* thumbnail = firstWith(page, bone.file);
            EXPECT_NE(thumbnail, nullptr) << bone.file;
            if (!thumbnail) continue;
            const json& t = (*thumbnail)["box"];
            bone.thumbnail = {t[0].get<double>() + t[2].get<double>() / 2, t[1].get<double>() + t[3].get<double>() / 2};
            const auto [w, h] = pngSize(pack_ / bone.file);
            // The dragged bone hangs from the finger by (0.9, 0.1) of its picture.
            const double x = left + (object.node().attribute("offsetx").as_double() - ox) * s;
            const double y = top - (object.node().attribute("offsety").as_double() - oy) * s;
            bone.place = {x + 0.9 * w * s, y - 0.9 * h * s};
            bones.push_back(bone);
        }
        return bones;
    }

    fs::path pack_;
    fs::path dir_;
    std::vector<json> trace_;
};

// Down on the thumbnail, two sideways steps to take the bone out, then to `to`.
std::string drag(const Bone& bone, Point to, int id = 0) {
    const Point at = bone.thumbnail;
    return touch("down", id, at) + touch("move", id, {at.x - 8, at.y}) + touch("move", id, {at.x - 16, at.y}) +
           touch("move", id, {(at.x + to.x) / 2, (at.y + to.y) / 2}) + touch("move", id, to);
}
std::string place(const Bone& bone) {
    return drag(bone, bone.place) + touch("up", 0, bone.place) + wait(0.3);
}

// How the tray can scroll on the dumped page: how far its content reaches below the view.
double scrollRange(const json& page) {
    std::function<const json*(const json&)> tray = [&](const json& node) -> const json* {
        if (node.value("name", "") == "boneTray") return &node;
        for (const json& child : childrenOf(node))
            if (const json* found = tray(child)) return found;
        return nullptr;
    };
    const json* view = tray(page);
    if (!view || childrenOf(*view).empty()) return 0;
    const json& container = childrenOf(*view)[0]["box"];
    return std::max(0.0, view->at("box")[1].get<double>() - container[1].get<double>());
}

// Scrolls the tray up by `range` and back, again and again until more than `distance` has gone
// by, ending up by `range`; the finger rests before it lifts, so the content does not glide.
std::string scrollBackAndForth(Point at, double range, double distance) {
    std::string script = touch("down", 0, at);
    double travelled = 0;
    int leg = 0;
    auto to = [&](double from, double target) {
        const int steps = std::max(1, static_cast<int>(std::abs(target - from) / 8));
        for (int i = 1; i <= steps; ++i) script += touch("move", 0, {at.x, at.y + from + (target - from) * i / steps});
        travelled += std::abs(target - from);
    };
    while (travelled <= distance || leg % 2 == 0) {
        if (leg % 2 == 0)
            to(0, range);
        else
            to(range, 0);
        ++leg;
    }
    return script + wait(0.3) + touch("up", 0, {at.x, at.y + range}) + wait(0.5);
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
    const double range = scrollRange(first);

    std::string script = toTheBonesPage() + line({{"shot", "bones_" + size + ".png"}});
    // The first bone clicks in; the second is let go far from its place; the first's grey
    // thumbnail gives nothing.
    script += place(shown[0]);
    script +=
        drag(shown[1], {60, 60}) + line({{"shot", "dragging_" + size + ".png"}}) + touch("up", 0, {60, 60}) + wait(0.3);
    script += drag(shown[0], {300, 300}) + touch("up", 0, {300, 300}) + wait(0.3);
    // A second finger while a bone is out changes nothing; the first finger places it.
    script += drag(shown[1], {300, 200}) + touch("down", 1, {200, 500}) + touch("move", 1, {220, 520}) +
              touch("up", 1, {220, 520}) + touch("move", 0, shown[1].place) + touch("up", 0, shown[1].place) +
              wait(0.3);
    for (size_t n = 2; n < shown.size(); ++n) script += place(shown[n]);
    // The tray scrolls back and forth, and the bones below its view come up.
    if (range > 1) {
        const double by = std::floor(range) - 1;
        script += scrollBackAndForth({shown[0].thumbnail.x, height / 2}, by, height / 3.8 * 1.2);
        for (Bone bone : below) {
            bone.thumbnail.y += by;
            script += place(bone);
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
    EXPECT_NE(readFile((dir_ / "data" / "found_dinosauro.xml").string()).find("id=\"1\" found=\"1\""),
              std::string::npos);
    EXPECT_NE(readFile((dir_ / "data" / "settings.xml").string()).find("<int key=\"POS_PEDINA\">1</int>"),
              std::string::npos)
        << "the pawn goes on to the second site";
    bool progressWritten = false, ended = false, screen = false;
    for (const json& event : eventsOf(trace_, "file written"))
        progressWritten |= event["path"] == "found_dinosauro.xml" && event["t"] >= onPage;
    for (const json& event : eventsOf(trace_, "analytics")) {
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
    for (const json& run : eventsOf(trace_, "runScene")) switches.push_back(run["to"]);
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
    const double range = std::floor(scrollRange(first)) - 1;
    std::string script = toTheBonesPage(true);
    std::vector<Bone> below;
    for (const Bone& bone : bones) {
        if (bone.thumbnail.y > 10)
            script += place(bone);
        else
            below.push_back(bone);
    }
    if (!below.empty()) script += scrollBackAndForth({bones[0].thumbnail.x, 384}, range, 0);
    for (Bone bone : below) {
        bone.thumbnail.y += range;
        script += place(bone);
    }
    script += wait(6) + line({{"quit", true}});
    ASSERT_EQ(play(script, "1024x768", 1), 0) << output();
    EXPECT_EQ(sounds("wow.mp3"), 1u);
    const double shown = bonesShownAt();
    ASSERT_LT(shown, 1e9);
    for (const json& event : eventsOf(trace_, "file written"))
        if (event["t"] >= shown) {
            EXPECT_NE(event["path"], "found_dinosauro.xml");
        }
    for (const json& event : eventsOf(trace_, "settings written"))
        if (event["t"] >= shown) {
            EXPECT_EQ(event.dump().find("POS_PEDINA"), std::string::npos) << event.dump();
        }
}

}  // namespace
