// An animated character being assembled for the skeleton runtime: bones placed in world
// coordinates (skeleton units, y up, no setup rotation), slots in draw order, picture
// attachments given as canvases centred on a world point, and the animations as JSON.
// build() packs the pictures into one atlas page and writes the skeleton JSON, the text
// atlas and the page picture through the sink; it then loads both files back with our
// runtime, so a character the game cannot read is an error here rather than on screen.
// Errors: false plus one line in `error` naming the character and the fault.
#pragma once

#include "tools/assetgen/art/Canvas.h"
#include "tools/assetgen/art/PictureSink.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

class SkeletonRig {
public:
    explicit SkeletonRig(std::string name) : name_(std::move(name)) {}

    void addBone(const std::string& name, const std::string& parent, double worldX, double worldY);
    // Slots are drawn in the order they are added; `setupAttachment` may be empty (nothing shown).
    void addSlot(const std::string& name, const std::string& bone, const std::string& setupAttachment);
    void addRegion(const std::string& slot, const std::string& attachment, Canvas picture, double worldCx,
                   double worldCy);
    void addEvent(const std::string& name) { events_.push_back(name); }
    nlohmann::json& animations() { return animations_; }
    bool hasBone(const std::string& name) const;
    // World position of a bone added earlier.
    void boneWorld(const std::string& name, double& x, double& y) const;

    // Writes <base>.json (or <base>.skel when `binary`), <base>.atlas and <base>.png.
    bool build(const std::string& base, bool binary, PictureSink& sink, std::string& error) const;
    // The skeleton JSON alone (for tests and the binary form).
    nlohmann::json skeletonJson() const;

private:
    struct BoneRec {
        std::string name, parent;
        double x, y;
    };
    struct SlotRec {
        std::string name, bone, setup;
    };
    struct RegionRec {
        std::string slot, attachment;
        Canvas picture;
        double cx, cy;
    };
    std::string name_;
    std::vector<BoneRec> bones_;
    std::vector<SlotRec> slots_;
    std::vector<RegionRec> regions_;
    std::vector<std::string> events_;
    nlohmann::json animations_ = nlohmann::json::object();
};

}  // namespace assetgen
