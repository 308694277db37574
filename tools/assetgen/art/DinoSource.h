// One dinosaur's hand-written drawing (tools/assetgen/svg/dino/<key>.svg) and the SVG
// documents derived from it for each look. The drawing's top-level groups are its body
// parts in drawing order; a part with a `data-bone` attribute (skull, ribs, spine, limb,
// solid) shows in the skeleton, where `data-fixed="1"` puts it in the fixed frame and
// every other such part becomes one loose bone, numbered from 1 in document order, except:
// `data-default="1"` makes the part a fixed piece of its own, placed from the start;
// `data-back-of="ID"` makes it the far (back) part of loose bone ID, a two-part bone; and a
// bone with `data-owner="ID"` hangs on fixed piece ID (the bones page only offers it while
// that piece is on the skeleton). `data-angle` turns the rib or vertebra stripes (degrees).
//
// DinoSource owns its parsed document. load() returns false with one line in `error`
// for a missing, empty or malformed file or one with no skeleton parts.
#pragma once

#include "tools/assetgen/art/DinoStyle.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class DinoSource {
public:
    bool load(const std::filesystem::path& file, std::string& error);
    bool loadText(const std::string& svg, const std::string& name, std::string& error);

    const std::string& name() const { return name_; }
    std::string colourSvg(const DinoPalette& palette) const;
    std::string lineSvg() const;
    // The fixed frame of the skeleton.
    std::string skeletonFrameSvg() const;
    // Loose bone n, 1 <= n <= boneCount().
    std::string boneSvg(int n) const;
    int boneCount() const { return static_cast<int>(bones_.size()); }
    // Every top-level part in drawing order, with the first of its joints when it has any
    // (where it hangs on the body: hip, shoulder, tail root).
    struct Part {
        std::string id;
        bool hasJoint = false;
        double jointX = 0, jointY = 0;
    };
    std::vector<Part> parts() const;
    // The colour look of one part alone; `css` is added to the sheet (for example to hide the pupils).
    std::string partSvg(const DinoPalette& palette, const std::string& id, const std::string& css) const;
    // The eye (first "eyewhite" circle) and its pupil centre; false when the drawing has none.
    bool eye(double& cx, double& cy, double& r, double& pupilX, double& pupilY) const;
    // Ids of the loose bones' parts, in bone order.
    const std::vector<std::string>& boneParts() const { return bones_; }
    // The far part of loose bone n, or empty for a one-part bone.
    std::string boneBackSvg(int n) const;
    bool boneHasBack(int n) const { return !backOf(n).empty(); }
    // The fixed piece (1 <= m <= fixedPieceCount()) loose bone n hangs on; 0 for none.
    int boneOwner(int n) const;
    // The parts placed from the start, each a piece of its own.
    std::string fixedPieceSvg(int m) const;
    int fixedPieceCount() const { return static_cast<int>(defaults_.size()); }

private:
    std::string withStyle(pugi::xml_document& doc, const std::string& css) const;
    std::string skeletonSvg(const std::vector<std::string>& shownParts) const;

    pugi::xml_document doc_;
    std::string name_;
    std::string backOf(int n) const;

    std::vector<std::string> fixed_;
    std::vector<std::string> bones_;
    std::vector<std::string> defaults_;
    std::vector<std::pair<std::string, std::string>> backs_;   // (bone part, its far part)
    std::vector<std::pair<std::string, std::string>> owners_;  // (bone part, fixed piece part)
};

}  // namespace assetgen
