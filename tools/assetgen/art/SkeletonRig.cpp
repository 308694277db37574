/*
 * Collects bones, slots and pictures in world coordinates and turns them into an atlas page, its
 * text and a skeleton description. The add methods only record; names are resolved in
 * skeletonJson(), so a slot may be added after its region. build() packs the pictures, composes
 * both texts in memory and has the runtime parse them before the sink receives anything. The page
 * and the skeleton meet through the region path, name/slot/attachment, which must be spelled alike
 * in both.
 */
#include "tools/assetgen/art/SkeletonRig.h"

#include "engine/base/Log.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Clear pixels on every side of a picture, so neighbours lie at least 4 apart and linear filtering
// does not blend one into the next.
constexpr int kPad = 2;

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// region is an index into the caller's size list; x and y are the picture's own corner, inside the
// padding.
struct Placement {
    size_t region;
    int x, y;
};

// Shelf packing, tallest first; returns the page size.
std::vector<Placement> pack(const std::vector<std::pair<int, int>>& sizes, int& pageW, int& pageH) {
    // Indices are sorted instead of the sizes, so each placement can still name its picture.
    std::vector<size_t> order(sizes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int widest = 0;
    long area = 0;
    for (const auto& s : sizes) {
        widest = std::max(widest, s.first + 2 * kPad);
        area += static_cast<long>(s.first + 2 * kPad) * (s.second + 2 * kPad);
    }
    // Aims for a roughly square page with some spare width. The 4096 cap gives way to a wider
    // single picture, and the height has no cap. Two 96 x 96 pictures make 100 x 100 cells with
    // area 20000, so the width is 184; the second cell would end at 200 and opens a new shelf,
    // giving a page of 184 x 200.
    pageW = std::max(widest, std::min(4096, static_cast<int>(std::sqrt(static_cast<double>(area)) * 1.3) + 1));
    std::vector<Placement> out;
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int w = sizes[i].first + 2 * kPad, h = sizes[i].second + 2 * kPad;
        // The first cell of a shelf always fits, since pageW is at least the widest cell.
        if (x + w > pageW) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        out.push_back({i, x + kPad, y + kPad});
        x += w;
        shelf = std::max(shelf, h);
    }
    // With no pictures the page is still 1 x 1.
    pageH = std::max(1, y + shelf);
    return out;
}

// Runs `f` with the engine log captured, returning the lines it wrote.
template <typename F>
std::string capturingLog(F&& f) {
    std::string lines;
    const engine::Log::Sink previous = engine::Log::setSink([&](engine::LogLevel, std::string_view line) {
        if (!lines.empty()) lines += "; ";
        lines += line;
    });
    f();
    // The capturing sink refers to the local string, so it has to be taken out before this
    // function returns.
    engine::Log::setSink(previous);
    return lines;
}

}  // namespace

void SkeletonRig::addBone(const std::string& name, const std::string& parent, double worldX, double worldY) {
    bones_.push_back({name, parent, worldX, worldY});
}

void SkeletonRig::addSlot(const std::string& name, const std::string& bone, const std::string& setupAttachment) {
    slots_.push_back({name, bone, setupAttachment});
}

void SkeletonRig::addRegion(const std::string& slot, const std::string& attachment, Canvas picture, double worldCx,
                            double worldCy) {
    regions_.push_back({slot, attachment, std::move(picture), worldCx, worldCy});
}

bool SkeletonRig::hasBone(const std::string& name) const {
    return std::any_of(bones_.begin(), bones_.end(), [&](const BoneRec& b) { return b.name == name; });
}

// An unknown name gives 0, 0, and for a repeated name the last bone added wins. skeletonJson()
// relies on the zero for regions whose slot is not found.
void SkeletonRig::boneWorld(const std::string& name, double& x, double& y) const {
    x = y = 0;
    for (const BoneRec& b : bones_)
        if (b.name == name) {
            x = b.x;
            y = b.y;
        }
}

nlohmann::json SkeletonRig::skeletonJson() const {
    using nlohmann::json;
    json doc;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    // The bounds enclose all picture rectangles. The first picture sets all four sides, otherwise
    // the origin would be included: a lone 20 x 10 picture centred on 100, 50 must give x 90, y
    // 45, not 0, 0.
    for (const RegionRec& r : regions_) {
        const double hw = r.picture.width() / 2.0, hh = r.picture.height() / 2.0;
        if (first || r.cx - hw < minX) minX = r.cx - hw;
        if (first || r.cy - hh < minY) minY = r.cy - hh;
        if (first || r.cx + hw > maxX) maxX = r.cx + hw;
        if (first || r.cy + hh > maxY) maxY = r.cy + hh;
        first = false;
    }
    doc["skeleton"] = {{"format", "ossavale-skeleton"},
                       {"version", 1},
                       {"name", name_},
                       {"x", round2(minX)},
                       {"y", round2(minY)},
                       {"width", round2(maxX - minX)},
                       {"height", round2(maxY - minY)}};
    json bones = json::array();
    for (const BoneRec& b : bones_) {
        json j = {{"name", b.name}};
        double px = 0, py = 0;
        // The format wants offsets from the parent. A bone at 30, 50 under a parent at 10, 20 is
        // written as 20, 30; one without a parent keeps its world position. Plain subtraction is
        // enough because no bone has a setup rotation.
        if (!b.parent.empty()) {
            j["parent"] = b.parent;
            boneWorld(b.parent, px, py);
        }
        j["x"] = round2(b.x - px);
        j["y"] = round2(b.y - py);
        bones.push_back(j);
    }
    doc["bones"] = bones;
    json slots = json::array();
    for (const SlotRec& s : slots_) {
        json j = {{"name", s.name}, {"bone", s.bone}};
        if (!s.setup.empty()) j["attachment"] = s.setup;
        slots.push_back(j);
    }
    doc["slots"] = slots;
    json attachments = json::object();
    for (const RegionRec& r : regions_) {
        std::string bone;
        for (const SlotRec& s : slots_)
            if (s.name == r.slot) bone = s.bone;
        double bx = 0, by = 0;
        boneWorld(bone, bx, by);
        // The offset runs from the slot's bone to the picture's centre. A second region with the
        // same slot and attachment replaces the first here.
        attachments[r.slot][r.attachment] = {
            {"type", "region"},           {"path", name_ + "/" + r.slot + "/" + r.attachment},
            {"x", round2(r.cx - bx)},     {"y", round2(r.cy - by)},
            {"width", r.picture.width()}, {"height", r.picture.height()}};
    }
    doc["skins"] = json::array({{{"name", "default"}, {"attachments", attachments}}});
    if (!events_.empty()) {
        json events = json::object();
        for (const std::string& e : events_) events[e] = json::object();
        doc["events"] = events;
    }
    doc["animations"] = animations_;
    return doc;
}

bool SkeletonRig::build(const std::string& base, bool binary, PictureSink& sink, std::string& error) const {
    std::vector<std::pair<int, int>> sizes;
    for (const RegionRec& r : regions_) sizes.push_back({r.picture.width(), r.picture.height()});
    int pageW = 0, pageH = 0;
    const std::vector<Placement> placed = pack(sizes, pageW, pageH);
    Canvas page(pageW, pageH);
    std::string atlas = "page " + base + ".png\nsize " + std::to_string(pageW) + " " + std::to_string(pageH) +
                        "\nfilter linear linear\nformat rgba8888\n";
    // Placements arrive tallest first; storing each text at its region index lists the atlas in
    // the order the regions were added.
    std::vector<std::string> regionText(regions_.size());
    for (const Placement& p : placed) {
        const RegionRec& r = regions_[p.region];
        page.draw(r.picture, p.x, p.y);
        // The bounds leave the padding out, so the size equals the width and height in the
        // skeleton JSON.
        regionText[p.region] = "\nregion " + name_ + "/" + r.slot + "/" + r.attachment + "\nbounds " +
                               std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                               std::to_string(r.picture.width()) + " " + std::to_string(r.picture.height()) + "\n";
    }
    for (const std::string& t : regionText) atlas += t;

    const std::string jsonText = skeletonJson().dump(1);
    // Our runtime must read what we write.
    std::unique_ptr<skeleton::Atlas> loadedAtlas;
    std::unique_ptr<skeleton::SkeletonData> data;
    // The skeleton parser needs the loaded atlas, so a rejected atlas leaves data null too. The
    // captured log lines become the reason in the error.
    const std::string faults = capturingLog([&] {
        loadedAtlas = skeleton::Atlas::parse(atlas, base + ".atlas");
        if (loadedAtlas) data = skeleton::SkeletonJson::parse(jsonText, base + ".json", loadedAtlas.get());
    });
    if (!loadedAtlas || !data) {
        error = base + ": the runtime rejects the generated character: " + faults;
        return false;
    }
    std::vector<std::uint8_t> skeletonBytes;
    if (binary) {
        // The binary form is written from the parsed data, so it carries what the runtime
        // understood of the JSON text.
        skeletonBytes = skeleton::SkeletonBinary::write(*data);
    } else {
        skeletonBytes.assign(jsonText.begin(), jsonText.end());
        skeletonBytes.push_back('\n');
    }
    const std::string skeletonName = base + (binary ? ".skel" : ".json");
    std::vector<std::string> files;
    // The chain stops at the first refused file, and those put before it are not withdrawn.
    if (!sink.putBytes(skeletonName, skeletonBytes) ||
        !sink.putBytes(base + ".atlas", std::vector<std::uint8_t>(atlas.begin(), atlas.end())) ||
        !sink.put(base + ".png", page)) {
        error = sink.error();
        return false;
    }
    return true;
}

}  // namespace assetgen
