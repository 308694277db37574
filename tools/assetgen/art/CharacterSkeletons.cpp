/*
 * Builds two cut-out characters: each part is rendered alone at the full drawing size, cropped to
 * its ink and attached to a bone by the centre of that crop. Because the parts share one drawing's
 * coordinates, they fit together again in the rest pose. Keyframes are then added to the rig's
 * JSON tree, and the finished rig is built into the sink. Bones are added parent first, and the
 * slots, regions and animation keys refer to one another by name.
 */
#include "tools/assetgen/art/CharacterSkeletons.h"

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/SkeletonRig.h"
#include "tools/assetgen/art/SvgKit.h"
#include "tools/assetgen/art/SvgRenderer.h"

#include <fstream>
#include <iterator>

namespace assetgen {

namespace {

using nlohmann::json;
using K = SvgKit;

// One key for a single value. The curve's control points (0.25, 0) and (0.75, 1) make the change
// start and end slowly.
json ease(double t, double v) {
    return {{"time", t}, {"value", v}, {"curve", {0.25, 0, 0.75, 1}}};
}
json ease2(double t, double x, double y) {
    return {{"time", t}, {"x", x}, {"y", y}, {"curve", {0.25, 0, 0.75, 1}}};
}

// Renders the groups of `svg` not hidden by `hiddenCss`, cropped; centre in drawing pixels.
bool partPicture(const std::string& svg, const std::string& hiddenCss, int w, int h, const std::string& name,
                 Canvas& out, double& cx, double& cy, std::string& error) {
    // Rendering at full size keeps the crop box in the coordinates shared by the parts. A
    // `hiddenCss` of "#head,#eyes" becomes the rule "#head,#eyes{display:none}".
    const Canvas full = SvgRenderer::render(K::withStyle(svg, hiddenCss + "{display:none}"), w, h, name, error);
    if (!full.valid()) return false;
    int x, y, cw, ch;
    // Alpha of 4 or less counts as empty, so a nearly invisible fringe does not enlarge the box.
    if (!full.contentBox(x, y, cw, ch, 4)) {
        error = name + ": a character part draws nothing (" + hiddenCss + ")";
        return false;
    }
    out = full.crop(x, y, cw, ch);
    // The half pixel is kept: a box starting at 100 and 51 wide has its centre at 125.5.
    cx = x + cw / 2.0;
    cy = y + ch / 2.0;
    return true;
}

bool professor(PictureSink& sink, std::string& error) {
    const auto file = artSourceDir() / "svg" / "scene" / "professor.svg";
    std::ifstream in(file, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as an empty string, so one test covers both cases.
    if (svg.empty()) {
        error = file.string() + ": missing or empty";
        return false;
    }
    // A group whose id is not listed here would show in every part's picture. "bone" is listed but
    // not made into a part, so it is hidden throughout.
    const std::string all[] = {"torso", "head", "eyes", "lids", "magnifier", "thumb", "bone"};
    auto allBut = [&](const std::string& shown) {
        std::string css;
        for (const std::string& g : all)
            if (g != shown) css += (css.empty() ? "#" : ",#") + g;
        return css;
    };
    // Skeleton units are the drawing's pixels; the origin is between his feet.
    auto X = [](double x) { return x - 200; };
    // The drawing's y grows downwards and the skeleton's upwards, hence the flip: drawing point
    // (200, 590) becomes (0, 0), and y = 460 becomes 130.
    auto Y = [](double y) { return 590 - y; };
    SkeletonRig rig("main_prof_anim");
    // Bones are given in the same coordinates as the region centres, whatever their parent; the
    // head is at 590 - 226 = 364, not at its distance from the body.
    rig.addBone("root", "", 0, 0);
    rig.addBone("body", "root", 0, Y(460));
    rig.addBone("head", "body", 0, Y(226));
    rig.addBone("eyes", "head", X(203), Y(142));
    rig.addBone("arm", "body", X(300), Y(300));
    for (const char* partName : {"torso", "magnifier", "head", "eyes", "lids", "thumb"}) {
        const std::string part = partName;
        Canvas pic;
        double cx = 0, cy = 0;
        if (!partPicture(svg, allBut(part), 400, 600, file.string(), pic, cx, cy, error)) return false;
        const std::string bone = part == "torso" || part == "magnifier" ? "body"
                                 : part == "thumb"                      ? "arm"
                                 : part == "head"                       ? "head"
                                                                        : "eyes";
        // Lids and thumb start with an empty attachment, so they stay hidden until an animation
        // key names them; their regions are registered all the same.
        const bool shown = part != "lids" && part != "thumb";
        rig.addSlot(part, bone, shown ? part : "");
        rig.addRegion(part, part, std::move(pic), X(cx), Y(cy));
    }
    json& a = rig.animations();
    // The first and last keys of the breathing and head tracks are equal, so "idle" can repeat
    // without a jump.
    a["idle"]["bones"]["body"]["scale"] = json::array({ease2(0, 1, 1), ease2(1.2, 1.01, 1.03), ease2(2.4, 1, 1)});
    a["idle"]["bones"]["head"]["rotate"] = json::array({ease(0, 0), ease(1.2, 2), ease(2.4, 0)});
    // The blink lasts 0.15: the lids appear at 1.9, and the null name takes them off again at
    // 2.05.
    a["idle"]["slots"]["lids"]["attachment"] =
        json::array({{{"time", 1.9}, {"name", "lids"}}, {{"time", 2.05}, {"name", nullptr}}});
    json& thumb = a["anim_pollice"];
    thumb["slots"]["thumb"]["attachment"] =
        json::array({{{"time", 0}, {"name", "thumb"}}, {{"time", 1.6}, {"name", nullptr}}});
    // The thumb pops from 0.2 to 1.2, settles at 1 and holds until 1.3. It has shrunk to 0.3 at
    // 1.6, the moment its attachment is removed.
    thumb["bones"]["arm"]["scale"] = json::array(
        {ease2(0, 0.2, 0.2), ease2(0.25, 1.2, 1.2), ease2(0.4, 1, 1), ease2(1.3, 1, 1), ease2(1.6, 0.3, 0.3)});
    // The wobble runs from 0.4 to 1.0, inside the stretch where the scale stays at 1.
    thumb["bones"]["arm"]["rotate"] = json::array({ease(0.4, 0), ease(0.6, -8), ease(0.8, 6), ease(1.0, 0)});
    thumb["bones"]["head"]["rotate"] = json::array({ease(0, 0), ease(0.3, -6), ease(1.3, -6), ease(1.6, 0)});
    thumb["slots"]["lids"]["attachment"] =
        json::array({{{"time", 0.3}, {"name", "lids"}}, {{"time", 0.7}, {"name", nullptr}}});
    return rig.build("main_prof_anim", true, sink, error);
}

bool logo(PictureSink& sink, std::string& error) {
    // 600 x 532 drawing: the egg in the middle, the name across the bottom.
    const std::string egg =
        "<path d='M300 90 C236 90 196 190 196 262 C196 330 242 372 300 372 C358 372 404 330 404 262 C404 190 364 90 "
        "300 90 Z' "
        "fill='#f7efd8' stroke='#3b2a20' stroke-width='8'/><circle cx='262' cy='200' r='16' fill='#a8d070'/>"
        "<circle cx='336' cy='270' r='22' fill='#a8d070'/><circle cx='280' cy='320' r='12' fill='#a8d070'/>";
    const std::string shell =
        "<path d='M214 190 C236 120 266 90 300 90 C334 90 364 120 386 190 L356 170 L330 196 L300 170 L270 196 L244 170 "
        "Z' "
        "fill='#f7efd8' stroke='#3b2a20' stroke-width='8' stroke-linejoin='round'/>";
    const std::string baby =
        "<path d='M232 196 C232 130 280 108 320 116 C364 124 392 160 390 196 Z' fill='#8ad06a' stroke='#3b2a20' "
        "stroke-width='8'/>"
        "<circle cx='286' cy='160' r='18' fill='#ffffff' stroke='#3b2a20' stroke-width='5'/><circle cx='290' cy='162' "
        "r='9' fill='#2a1c14'/>"
        "<circle cx='338' cy='160' r='18' fill='#ffffff' stroke='#3b2a20' stroke-width='5'/><circle cx='342' cy='162' "
        "r='9' fill='#2a1c14'/>"
        "<path d='M300 184 Q316 194 332 184' fill='none' stroke='#3b2a20' stroke-width='5' stroke-linecap='round'/>";
    const std::string title = K::text(300, 480, 110, "Ossavale", "#ffcf3f", "#3b2a20", 16);
    // The origin is the middle of the 600 x 532 drawing, so (300, 266) becomes (0, 0).
    auto X = [](double x) { return x - 300; };
    auto Y = [](double y) { return 266 - y; };
    SkeletonRig rig("LogoSkeleton");
    rig.addBone("root", "", 0, 0);
    // The pivot is the bottom of the egg, y = 372, so rotation rocks it on its base. Baby and
    // shell are its children and rock with it.
    rig.addBone("egg", "root", 0, Y(372));
    rig.addBone("baby", "egg", 0, Y(196));
    // The shell turns about the right end of its cracked edge, at (386, 190).
    rig.addBone("shell", "egg", X(386), Y(190));
    rig.addBone("title", "root", 0, Y(440));
    const std::pair<const char*, std::string> parts[] = {
        {"baby", baby}, {"egg", egg}, {"shell", shell}, {"title", title}};
    for (const auto& [name, body] : parts) {
        Canvas pic;
        double cx = 0, cy = 0;
        // "#none" matches no id in these drawings, so nothing is hidden; each document already
        // holds just one part.
        if (!partPicture(K::doc(600, 532, body), "#none", 600, 532, std::string("logo ") + name, pic, cx, cy, error))
            return false;
        rig.addSlot(name, name, name);
        rig.addRegion(name, name, std::move(pic), X(cx), Y(cy));
    }
    json& a = rig.animations()["animation"];
    // The rocking returns to 0 at 1.0, the time at which the shell and baby tracks begin.
    a["bones"]["egg"]["rotate"] =
        json::array({ease(0, 0), ease(0.2, 8), ease(0.4, -8), ease(0.6, 8), ease(0.8, -8), ease(1.0, 0)});
    a["bones"]["shell"]["translate"] = json::array({ease2(1.0, 0, 0), ease2(1.3, 40, 90), ease2(2.4, 40, 90)});
    a["bones"]["shell"]["rotate"] = json::array({ease(1.0, 0), ease(1.3, -30), ease(2.4, -30)});
    // The baby rises from 90 below its place, goes 10 past it and settles.
    a["bones"]["baby"]["translate"] = json::array({ease2(1.0, 0, -90), ease2(1.4, 0, 10), ease2(1.6, 0, 0)});
    // The title stays at size 0 until 1.5, grows to 1.15 at 1.9 and settles at 1.
    a["bones"]["title"]["scale"] =
        json::array({ease2(0, 0, 0), ease2(1.5, 0, 0), ease2(1.9, 1.15, 1.15), ease2(2.1, 1, 1)});
    a["duration"] = 2.4;
    return rig.build("LogoSkeleton", false, sink, error);
}

}  // namespace

// The logo is built only when the professor succeeded, so `error` describes the first fault.
bool CharacterSkeletons::write(PictureSink& sink, std::string& error) {
    return professor(sink, error) && logo(sink, error);
}

}  // namespace assetgen
