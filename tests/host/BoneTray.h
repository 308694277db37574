#pragma once
// The bones page's tray as a script sees it in a scene dump: where each bone's thumbnail is, where
// the dragged bone snaps in (from the asset pack's bone table and the body picture's box on
// screen), and how far the tray scrolls.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/DumpTree.h"
#include "support/PngHeader.h"

namespace e2e {

struct Bone {
    std::string file;
    Point thumbnail;
    Point place;
};

// The tray's bones of dinosaur `key` on the dumped `page`, in the table's order; a bone whose
// thumbnail is not in the dump is left out with a failure.
inline std::vector<Bone> bonesOf(const nlohmann::json& page, const std::filesystem::path& pack, int key) {
    pugi::xml_document table;
    EXPECT_TRUE(table.load_file((pack / "imageData.xml").c_str()));
    const std::string character = "configuration[@id='1']/pack[@id='10']/character[@id='" + std::to_string(key) + "']";
    const pugi::xml_node body = table.select_node((character + "/category[@type='body']/object").c_str()).node();
    const nlohmann::json* bodyNode = withTexture(page, body.attribute("file1").value());
    EXPECT_NE(bodyNode, nullptr) << "no body picture of dinosaur " << key;
    if (!bodyNode) return {};
    const nlohmann::json& box = (*bodyNode)["box"];
    const double s = box[2].get<double>() / pngSize(pack / body.attribute("file1").value()).first;
    const double left = box[0].get<double>(), top = box[1].get<double>() + box[3].get<double>();
    const double ox = body.attribute("offsetx").as_double(), oy = body.attribute("offsety").as_double();
    std::vector<Bone> bones;
    for (const pugi::xpath_node& object : table.select_nodes((character + "/category[@id='1']/object").c_str())) {
        Bone bone;
        bone.file = object.node().attribute("file1").value();
        const nlohmann::json* thumbnail = withTexture(page, bone.file);
        EXPECT_NE(thumbnail, nullptr) << bone.file;
        if (!thumbnail) continue;
        bone.thumbnail = centreOf(*thumbnail);
        const auto [w, h] = pngSize(pack / bone.file);
        // The dragged bone hangs from the finger by (0.9, 0.1) of its picture.
        const double x = left + (object.node().attribute("offsetx").as_double() - ox) * s;
        const double y = top - (object.node().attribute("offsety").as_double() - oy) * s;
        bone.place = {x + 0.9 * w * s, y - 0.9 * h * s};
        bones.push_back(bone);
    }
    return bones;
}

// How far the tray's content reaches below its view on the dumped page: how far it can scroll.
inline double scrollRange(const nlohmann::json& page) {
    const nlohmann::json* view = named(page, "boneTray");
    if (!view || childrenOf(*view).empty()) return 0;
    return std::max(0.0, (*view)["box"][1].get<double>() - childrenOf(*view)[0]["box"][1].get<double>());
}

// Down on `from`, two sideways steps that take the bone out of the tray, then on to `to`; the
// finger stays down.
inline std::string dragFromTray(Point from, Point to, int finger = 0) {
    return touch("down", from, finger) + touch("move", {from.x - 8, from.y}, finger) +
           touch("move", {from.x - 16, from.y}, finger) +
           touch("move", {(from.x + to.x) / 2, (from.y + to.y) / 2}, finger) + touch("move", to, finger);
}
// A bone taken from its thumbnail (raised by `scrolled`, how far the tray has scrolled up) and let
// go at its place.
inline std::string placeBone(const Bone& bone, double scrolled = 0) {
    return dragFromTray({bone.thumbnail.x, bone.thumbnail.y + scrolled}, bone.place) + touch("up", bone.place) +
           wait(0.3);
}
// The tray scrolled up by `by` with a finger at `at`; the finger rests before it lifts, so the
// content does not glide on.
inline std::string scrollTrayUp(Point at, double by) {
    std::string script = touch("down", at);
    for (int i = 1, steps = std::max(1, static_cast<int>(by / 8)); i <= steps; ++i)
        script += touch("move", {at.x, at.y + by * i / steps});
    return script + wait(0.3) + touch("up", {at.x, at.y + by}) + wait(0.5);
}

// Every bone of dinosaur `key`'s dumped page taken from the tray to its place, in a window `height`
// points high: those in the tray's view, then, with the tray scrolled up, those below it.
inline std::string assembly(const nlohmann::json& page, const std::filesystem::path& pack, int key, double height) {
    std::vector<Bone> shown, below;
    for (const Bone& bone : bonesOf(page, pack, key))
        (bone.thumbnail.y > 10 && bone.thumbnail.y < height - 10 ? shown : below).push_back(bone);
    EXPECT_FALSE(shown.empty()) << "no bone in the tray's view for dinosaur " << key;
    std::string script;
    for (const Bone& bone : shown) script += placeBone(bone);
    if (below.empty() || shown.empty()) return script;
    const double range = scrollRange(page);
    EXPECT_GT(range, 1) << "bones below a tray that does not scroll";
    const double by = std::floor(range) - 1;
    script += scrollTrayUp({shown[0].thumbnail.x, height / 2}, by);
    for (const Bone& bone : below) script += placeBone(bone, by);
    return script;
}

}  // namespace e2e
