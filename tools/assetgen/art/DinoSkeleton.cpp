/*
 * Builds the animated character by rendering each part of the drawing alone, cropping it and
 * hanging it on a bone of a SkeletonRig. write() has a strict order: the parts are rendered first
 * because the head's bounds place the mouth and size the movements, then bones are added parents
 * before children, then slots in drawing order, and last the animations, which refer to those
 * bones and slots by name. The pupil is separated from the head with style sheets so that it can
 * move alone, while eyelid and mouth are drawn here and appear only when an animation shows them.
 */
#include "tools/assetgen/art/DinoSkeleton.h"

#include "tools/assetgen/art/DinoPictures.h"
#include "tools/assetgen/art/SkeletonRig.h"
#include "tools/assetgen/art/SvgKit.h"
#include "tools/assetgen/art/SvgRenderer.h"

#include <set>

namespace assetgen {

namespace {

using nlohmann::json;

// These two sheets split the head into a picture without the pupil and one with nothing else. A
// class newly used on the head must be added to the second list, or its shapes turn up in the
// pupil picture as well.
constexpr const char* kNoPupil = ".pupil,.shine{display:none}";
constexpr const char* kOnlyPupil =
    ".body,.bodyfar,.belly,.accent,.accentfar,.claw,.eyewhite,.cheek,.mouth,.tongue,.tooth,.line,.deco{display:none}";

// Parts that ride on the head rather than the body.
bool onHead(const std::string& id) {
    // Other parts hang on the body, so a new part that should follow the head's turns needs its id
    // here.
    return id == "frill" || id == "crest" || id == "crests";
}

// The curve holds two control points, (0.25, 0) and (0.75, 1), which make each movement start and
// end gently.
json key(double t, double value) {
    return {{"time", t}, {"value", value}, {"curve", {0.25, 0, 0.75, 1}}};
}
json key2(double t, double x, double y) {
    return {{"time", t}, {"x", x}, {"y", y}, {"curve", {0.25, 0, 0.75, 1}}};
}

// A rotation wobble: `times` and `angles` alike in length.
json rotate(const std::vector<double>& times, const std::vector<double>& angles) {
    json keys = json::array();
    // The loop counts by times, so angles must not be the shorter list.
    for (size_t i = 0; i < times.size(); ++i) keys.push_back(key(times[i], angles[i]));
    return keys;
}

// A null name becomes a JSON null, which takes the picture off the slot from that time on. It
// needs its own branch because a null pointer cannot be turned into a JSON string.
json attachmentKeys(const std::vector<std::pair<double, const char*>>& keys) {
    json out = json::array();
    for (const auto& [t, name] : keys) {
        if (name)
            out.push_back({{"time", t}, {"name", name}});
        else
            out.push_back({{"time", t}, {"name", nullptr}});
    }
    return out;
}

// The centre is given in the coordinates of the uncropped canvas, so the part can be put back
// where it was drawn: x 100 and width 51 give 125.5. When nothing is drawn, cx and cy are left
// alone and the canvas returned is empty.
Canvas cropped(const Canvas& c, double& cx, double& cy, bool& empty) {
    int x, y, w, h;
    empty = !c.contentBox(x, y, w, h, 4);
    if (empty) return {};
    cx = x + w / 2.0;
    cy = y + h / 2.0;
    return c.crop(x, y, w, h);
}

std::string mouthPicture(int w, int h) {
    // The inset of 4 leaves room for the outer half of the 4 wide stroke, which would otherwise be
    // cut at the picture's edge.
    const double rx = w / 2.0 - 4, ry = h / 2.0 - 4;
    return SvgKit::doc(w, h,
                       "<ellipse cx='" + SvgKit::num(w / 2.0) + "' cy='" + SvgKit::num(h / 2.0) + "' rx='" +
                           SvgKit::num(rx) + "' ry='" + SvgKit::num(ry) +
                           "' fill='#8a2f35' stroke='#3b2a20' stroke-width='4'/>" + "<ellipse cx='" +
                           SvgKit::num(w / 2.0) + "' cy='" + SvgKit::num(h / 2.0 + ry * 0.45) + "' rx='" +
                           SvgKit::num(rx * 0.6) + "' ry='" + SvgKit::num(ry * 0.4) + "' fill='#e86a6a'/>");
}

std::string lidPicture(int size, const std::string& colour) {
    // A disc in the body colour with a downward arc for the closed eye. For size 48 the radius is
    // 21 and the stroke reaches 23.5, just inside the edge at 24.
    const double c = size / 2.0;
    return SvgKit::doc(size, size,
                       "<circle cx='" + SvgKit::num(c) + "' cy='" + SvgKit::num(c) + "' r='" + SvgKit::num(c - 3) +
                           "' fill='" + colour + "' stroke='#3b2a20' stroke-width='5'/><path d='M" +
                           SvgKit::num(c * 0.45) + " " + SvgKit::num(c * 1.1) + " Q" + SvgKit::num(c) + " " +
                           SvgKit::num(c * 1.5) + " " + SvgKit::num(c * 1.55) + " " + SvgKit::num(c * 1.1) +
                           "' fill='none' stroke='#3b2a20' stroke-width='5' stroke-linecap='round'/>");
}

// Shifts are fractions of headSize, so small and large animals move alike; a head of 250 gives a
// lift of 30. The bone set decides whether neck and tail get keys, since not every drawing has
// them.
json animations(const std::set<std::string>& bones, double headSize) {
    json a = json::object();
    const bool hasTail = bones.count("tail") > 0, hasNeck = bones.count("neck") > 0;
    const double lift = headSize * 0.12;
    auto withTail = [&](json& anim, const std::vector<double>& t, const std::vector<double>& v) {
        if (hasTail) anim["bones"]["tail"]["rotate"] = rotate(t, v);
    };
    // The lid shows at the given time and is gone 0.14 seconds later.
    auto blink = [](json& anim, double at) {
        anim["slots"]["eyelid"]["attachment"] = attachmentKeys({{at, "eyelid"}, {at + 0.14, nullptr}});
    };

    // The first and last keys hold the same pose, so the breath can repeat without a jump.
    json breath1;
    breath1["bones"]["body"]["scale"] = json::array({key2(0, 1, 1), key2(1, 1.02, 1.04), key2(2, 1, 1)});
    breath1["bones"]["head"]["rotate"] = rotate({0, 1, 2}, {0, 2.5, 0});
    if (hasNeck) breath1["bones"]["neck"]["rotate"] = rotate({0, 1, 2}, {0, 1.5, 0});
    withTail(breath1, {0, 1, 2}, {0, 3, 0});
    blink(breath1, 1.6);
    a["breath1"] = breath1;

    json sniff;  // breath2: quick sniffs with the head low
    sniff["bones"]["head"]["rotate"] = rotate({0, 0.2, 0.35, 0.5, 0.65, 0.8, 1.2}, {0, -6, -3, -6, -3, -6, 0});
    sniff["bones"]["head"]["translate"] =
        json::array({key2(0, 0, 0), key2(0.3, lift * 0.3, -lift), key2(1.0, lift * 0.3, -lift), key2(1.2, 0, 0)});
    withTail(sniff, {0, 0.6, 1.2}, {0, 6, 0});
    a["breath2"] = sniff;

    json look;  // breath3: looks left and right
    look["bones"]["pupil"]["translate"] =
        json::array({key2(0, 0, 0), key2(0.3, -headSize * 0.03, 0), key2(0.8, -headSize * 0.03, 0),
                     key2(1.1, headSize * 0.03, 0), key2(1.5, headSize * 0.03, 0), key2(1.8, 0, 0)});
    look["bones"]["head"]["rotate"] = rotate({0, 0.4, 1.2, 1.8}, {0, 4, -3, 0});
    // Timed for the moment the pupil crosses from one side to the other, between 0.8 and 1.1.
    blink(look, 0.95);
    a["breath3"] = look;

    // The eating animations hand over by pose. Opening ends with the head at 8 degrees and the
    // mouth at full size, and the open breath, the closing and the chewing start from exactly
    // that. Change these values together or the character jumps between them.
    const json mouthOpen = attachmentKeys({{0, "mouth"}});
    json open;
    open["slots"]["mouth"]["attachment"] = mouthOpen;
    open["bones"]["mouth"]["scale"] = json::array({key2(0, 0.2, 0.2), key2(0.4, 1, 1)});
    open["bones"]["head"]["rotate"] = rotate({0, 0.4}, {0, 8});
    a["eat_apertura"] = open;

    json openBreath;
    openBreath["slots"]["mouth"]["attachment"] = mouthOpen;
    openBreath["bones"]["mouth"]["scale"] = json::array({key2(0, 1, 1), key2(0.6, 1.1, 1.15), key2(1.2, 1, 1)});
    openBreath["bones"]["head"]["rotate"] = rotate({0, 0.6, 1.2}, {8, 10, 8});
    withTail(openBreath, {0, 0.6, 1.2}, {0, 3, 0});
    a["eat_apertura_breath"] = openBreath;

    json close;
    // The mouth is taken away at the moment it has shrunk to 0.2, so it does not vanish at full
    // size.
    close["slots"]["mouth"]["attachment"] = attachmentKeys({{0, "mouth"}, {0.3, nullptr}});
    close["bones"]["mouth"]["scale"] = json::array({key2(0, 1, 1), key2(0.3, 0.2, 0.2)});
    close["bones"]["head"]["rotate"] = rotate({0, 0.3}, {8, 0});
    a["eat_chiusura"] = close;

    json chew;  // closes on the food at once (the crumbs fly), then chews
    chew["slots"]["mouth"]["attachment"] = attachmentKeys(
        {{0, "mouth"}, {0.15, nullptr}, {0.45, "mouth"}, {0.6, nullptr}, {0.9, "mouth"}, {1.05, nullptr}});
    chew["bones"]["mouth"]["scale"] = json::array({key2(0, 1, 1), key2(0.15, 0.3, 0.3), key2(0.45, 0.7, 0.6),
                                                   key2(0.6, 0.3, 0.3), key2(0.9, 0.7, 0.6), key2(1.05, 0.3, 0.3)});
    chew["bones"]["head"]["rotate"] = rotate({0, 0.15, 0.45, 0.6, 0.9, 1.05, 1.3}, {8, -2, 3, -2, 3, -2, 0});
    // Fired at 0.15, when the mouth picture is first removed and the head has snapped down; these
    // three times belong together.
    chew["events"] = json::array({{{"time", 0.15}, {"name", "closing_mouth"}}});
    a["eat_masticazione"] = chew;

    json good1;  // a happy hop
    good1["bones"]["root"]["translate"] = json::array({key2(0, 0, 0), key2(0.25, 0, headSize * 0.35), key2(0.5, 0, 0),
                                                       key2(0.75, 0, headSize * 0.2), key2(1.0, 0, 0)});
    good1["bones"]["head"]["rotate"] = rotate({0, 0.25, 0.5, 0.75, 1.0}, {0, 10, 0, 8, 0});
    withTail(good1, {0, 0.25, 0.5, 0.75, 1.0}, {0, 10, -6, 8, 0});
    blink(good1, 0.4);
    a["eat_good1"] = good1;

    json good2;  // a proud stretch with a wag
    good2["bones"]["body"]["scale"] =
        json::array({key2(0, 1, 1), key2(0.3, 0.96, 1.08), key2(0.9, 0.96, 1.08), key2(1.2, 1, 1)});
    good2["bones"]["head"]["rotate"] = rotate({0, 0.3, 0.6, 0.9, 1.2}, {0, 12, 6, 12, 0});
    withTail(good2, {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2}, {0, 12, -12, 12, -12, 8, 0});
    a["eat_good2"] = good2;

    json bad1;  // shakes its head: yuck
    bad1["bones"]["head"]["rotate"] = rotate({0, 0.15, 0.3, 0.45, 0.6, 0.75, 1.0}, {0, -10, 10, -10, 10, -6, 0});
    // The tint applies to the head slot alone, so pupil, eyelid and mouth keep their colours.
    // White at both ends means no tint.
    bad1["slots"]["head"]["color"] = json::array({{{"time", 0}, {"color", "FFFFFFFF"}},
                                                  {{"time", 0.3}, {"color", "D8F0C0FF"}},
                                                  {{"time", 1.0}, {"color", "FFFFFFFF"}}});
    a["eat_bad1"] = bad1;

    json bad2;  // steps back and droops
    // Moving to negative x is a step back because the head faces right, as the placing of the
    // mouth also assumes.
    bad2["bones"]["root"]["translate"] =
        json::array({key2(0, 0, 0), key2(0.3, -headSize * 0.15, 0), key2(1.0, -headSize * 0.15, 0), key2(1.3, 0, 0)});
    bad2["bones"]["head"]["rotate"] = rotate({0, 0.3, 1.0, 1.3}, {0, -12, -12, 0});
    withTail(bad2, {0, 0.3, 1.0, 1.3}, {0, -8, -8, 0});
    a["eat_bad2"] = bad2;

    json up;
    up["bones"]["body"]["scale"] = json::array({key2(0, 1, 1), key2(0.4, 0.97, 1.1), key2(0.8, 1, 1)});
    up["bones"]["head"]["rotate"] = rotate({0, 0.4, 0.8}, {0, 10, 0});
    up["bones"]["root"]["translate"] = json::array({key2(0, 0, 0), key2(0.4, 0, lift), key2(0.8, 0, 0)});
    a["up"] = up;

    json down;
    down["bones"]["body"]["scale"] = json::array({key2(0, 1, 1), key2(0.4, 1.05, 0.92), key2(0.8, 1, 1)});
    down["bones"]["head"]["rotate"] = rotate({0, 0.4, 0.8}, {0, -8, 0});
    down["bones"]["root"]["translate"] = json::array({key2(0, 0, 0), key2(0.4, 0, -lift * 0.5), key2(0.8, 0, 0)});
    a["down"] = down;
    return a;
}

}  // namespace

// These names must match the keys set in animations(); adding or renaming one means changing both
// places.
const std::vector<std::string>& DinoSkeleton::animationNames() {
    static const std::vector<std::string> names = {"breath1",
                                                   "breath2",
                                                   "breath3",
                                                   "eat_apertura",
                                                   "eat_apertura_breath",
                                                   "eat_chiusura",
                                                   "eat_masticazione",
                                                   "eat_good1",
                                                   "eat_good2",
                                                   "eat_bad1",
                                                   "eat_bad2",
                                                   "up",
                                                   "down"};
    return names;
}

bool DinoSkeleton::write(const DinoEntry& entry, const DinoSource& source, int px, int py, int pw, int ph,
                         PictureSink& sink, std::string& error) {
    const std::string key = std::to_string(entry.key);
    // Drawing space (y down) to skeleton space (y up, origin at the picture's centre).
    const double ox = px + pw / 2.0, oy = py + ph / 2.0;
    auto X = [&](double x) { return x - ox; };
    auto Y = [&](double y) { return oy - y; };

    double eyeX, eyeY, eyeR, pupilX, pupilY;
    if (!source.eye(eyeX, eyeY, eyeR, pupilX, pupilY)) {
        error = source.name() + ": no eye (an \"eyewhite\" and a \"pupil\" circle) for the animated character";
        return false;
    }
    SkeletonRig rig(key + "_skeleton");
    rig.addBone("root", "", 0, 0);
    rig.addBone("body", "root", 0, Y(py + ph));  // at the feet, so stretches grow upwards

    struct Drawn {
        std::string id;
        Canvas picture;
        double cx, cy;
    };
    std::vector<Drawn> drawn;
    // Records the bones made so far. Starting with "body" means that the drawing's body part uses
    // the bone above instead of getting a second one.
    std::set<std::string> bones = {"root", "body"};
    double headMinX = 0, headMaxX = 0, headMinY = 0, headMaxY = 0;
    bool haveHead = false;
    // partById() returns pointers into this vector, so it must stay unchanged until the bones are
    // placed.
    const auto parts = source.parts();
    // Neck first: the head hangs on it when there is one.
    auto partById = [&](const std::string& id) -> const DinoSource::Part* {
        for (const auto& p : parts)
            if (p.id == id) return &p;
        return nullptr;
    };
    for (const auto& part : parts) {
        // Each part is rendered in the full drawing space with the others hidden, which keeps its
        // position. The head leaves out its pupil, which gets a picture of its own below.
        const Canvas full =
            SvgRenderer::render(source.partSvg(entry.palette, part.id, part.id == "head" ? kNoPupil : ""),
                                DinoPictures::kWidth, DinoPictures::kHeight, source.name(), error);
        if (!full.valid()) return false;
        double cx = 0, cy = 0;
        bool empty = false;
        Canvas picture = cropped(full, cx, cy, empty);
        // A part that draws nothing is left out and gets no slot.
        if (empty) continue;
        if (part.id == "head") {
            haveHead = true;
            // Recovers the edges of the head's crop from its centre, still in drawing coordinates
            // with y down.
            headMinX = cx - picture.width() / 2.0;
            headMaxX = cx + picture.width() / 2.0;
            headMinY = cy - picture.height() / 2.0;
            headMaxY = cy + picture.height() / 2.0;
        }
        drawn.push_back({part.id, std::move(picture), cx, cy});
    }
    if (!haveHead) {
        error = source.name() + ": no \"head\" part for the animated character";
        return false;
    }
    const double headW = headMaxX - headMinX, headH = headMaxY - headMinY;
    // Bones: neck and head first so the parts riding on them find their parent.
    const DinoSource::Part* neck = partById("neck");
    if (neck) {
        // Without a joint in the drawing, the neck turns about the eye's position.
        const double nx = neck->hasJoint ? neck->jointX : eyeX, ny = neck->hasJoint ? neck->jointY : eyeY;
        rig.addBone("neck", "body", X(nx), Y(ny));
        bones.insert("neck");
    }
    // The head turns about the back of its lower half, roughly where it meets the neck.
    rig.addBone("head", neck ? "neck" : "body", X(headMinX + headW * 0.25), Y(headMinY + headH * 0.65));
    bones.insert("head");
    // addBone() is given positions in skeleton space for child bones too, not offsets from the
    // parent. The pupil hangs on the eye and the eye on the head, so both follow the head's turns.
    rig.addBone("eye", "head", X(eyeX), Y(eyeY));
    rig.addBone("pupil", "eye", X(pupilX), Y(pupilY));
    // Takes the right side of the head as the front. A head from x 600 to 800 and y 100 to 250
    // gets its mouth at (768, 208).
    const double mouthX = headMaxX - headW * 0.16, mouthY = headMinY + headH * 0.72;
    rig.addBone("mouth", "head", X(mouthX), Y(mouthY));
    for (const Drawn& d : drawn) {
        // Passes over body, neck and head, whose bones exist already.
        if (bones.count(d.id)) continue;
        const DinoSource::Part* p = partById(d.id);
        // The first joint is the pivot; a part without joints turns about the centre of its
        // picture.
        const double bx = p && p->hasJoint ? p->jointX : d.cx, by = p && p->hasJoint ? p->jointY : d.cy;
        rig.addBone(d.id, onHead(d.id) ? "head" : "body", X(bx), Y(by));
        bones.insert(d.id);
    }
    // Slots in drawing order; the pupil, lid and mouth go just above the head.
    for (Drawn& d : drawn) {
        // Slot, bone and picture share the part's id, which is what lets the animations address
        // them by name.
        rig.addSlot(d.id, d.id, d.id);
        const double cx = X(d.cx), cy = Y(d.cy);
        // The picture is moved out here, so nothing after this loop may read the drawn canvases;
        // the head's size was worked out beforehand.
        rig.addRegion(d.id, d.id, std::move(d.picture), cx, cy);
        if (d.id != "head") continue;
        const Canvas pupilFull = SvgRenderer::render(source.partSvg(entry.palette, "head", kOnlyPupil),
                                                     DinoPictures::kWidth, DinoPictures::kHeight, source.name(), error);
        if (!pupilFull.valid()) return false;
        double pcx = 0, pcy = 0;
        bool empty = false;
        Canvas pupil = cropped(pupilFull, pcx, pcy, empty);
        // An empty pupil is an error, unlike an empty part, because the look-around animation
        // moves it.
        if (empty) {
            error = source.name() + ": the pupil draws nothing";
            return false;
        }
        rig.addSlot("pupil", "pupil", "pupil");
        rig.addRegion("pupil", "pupil", std::move(pupil), X(pcx), Y(pcy));
        // Somewhat larger than the eye so that the lid covers it: a radius of 20 gives a picture
        // of 48.
        const int lid = static_cast<int>(eyeR * 2 + 8);
        Canvas lidPic = SvgRenderer::render(lidPicture(lid, entry.palette.body), lid, lid, "eyelid", error);
        if (!lidPic.valid()) return false;
        // The empty last argument leaves the slot without a picture until a blink sets one; the
        // mouth slot below works the same way.
        rig.addSlot("eyelid", "eye", "");
        rig.addRegion("eyelid", "eyelid", std::move(lidPic), X(eyeX), Y(eyeY));
        // The lower limits keep the radii in mouthPicture() positive: 24 by 16 still leaves 8 and
        // 4. A head of 200 by 150 gets a mouth of 64 by 39.
        const int mw = std::max(24, static_cast<int>(headW * 0.32)), mh = std::max(16, static_cast<int>(headH * 0.26));
        Canvas mouthPic = SvgRenderer::render(mouthPicture(mw, mh), mw, mh, "mouth", error);
        if (!mouthPic.valid()) return false;
        rig.addSlot("mouth", "mouth", "");
        rig.addRegion("mouth", "mouth", std::move(mouthPic), X(mouthX), Y(mouthY));
    }
    rig.addEvent("closing_mouth");
    // Has to follow the bone loop, as the finished set decides on the neck and tail movements.
    rig.animations() = animations(bones, std::max(headW, headH));
    return rig.build(key + "_skeleton", false, sink, error);
}

}  // namespace assetgen
