/*
 * Turns one dinosaur drawing, an SVG parsed once into doc_, into the variants the picture makers
 * render. Loading sorts the top-level groups that carry data-bone into fixed parts, loose bones,
 * far parts, pieces placed from the start and owner links, and refuses a drawing whose links do
 * not resolve. The SVG builders then copy doc_, hide or redraw groups in the copy, put a style
 * sheet in front and return the text, so they can be called in any order after a successful load.
 * Part numbers taken by the accessors are 1-based positions in the order the groups have in the
 * drawing. Nothing moves a part, so the variants of one drawing share its coordinates and can be
 * laid over each other.
 */
#include "tools/assetgen/art/DinoSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace assetgen {

namespace {

constexpr const char* kBoneFill = "#f6e9cc";
constexpr const char* kBoneInk = "#7a5a3a";

// A nested <g> or a <line> does not count, so shapes inside a nested group are neither striped nor
// copied into a rib cage's clip.
bool isShape(const pugi::xml_node& n) {
    const std::string tag = n.name();
    return tag == "path" || tag == "circle" || tag == "ellipse" || tag == "rect" || tag == "polygon" ||
           tag == "polyline";
}

// Compares whole words of the class list, so "body" does not match "bodyfar", and callers test for
// both. A node without the attribute yields false.
bool hasClass(const pugi::xml_node& n, const char* cls) {
    std::istringstream words(n.attribute("class").as_string());
    std::string w;
    while (words >> w)
        if (w == cls) return true;
    return false;
}

// Rib and vertebra stripes: cream bars with a brown rim, `pitch` apart, turned by `angle`.
void addStripePattern(pugi::xml_node defs, const std::string& id, double pitch, double bar, double angle) {
    pugi::xml_node pat = defs.append_child("pattern");
    pat.append_attribute("id") = id.c_str();
    pat.append_attribute("patternUnits") = "userSpaceOnUse";
    pat.append_attribute("width") = pitch;
    pat.append_attribute("height") = 3000;
    pat.append_attribute("y") = -1500;
    pat.append_attribute("patternTransform") = ("rotate(" + std::to_string(angle) + ")").c_str();
    pugi::xml_node r = pat.append_child("rect");
    // Centres the bar in its tile: pitch 40 with bar 24 starts it at 8, leaving 16 units between
    // neighbouring bars, or 11 once the outer half of each 5-wide rim is counted.
    r.append_attribute("x") = (pitch - bar) / 2;
    r.append_attribute("y") = -20;
    r.append_attribute("width") = bar;
    r.append_attribute("height") = 3040;
    r.append_attribute("rx") = bar / 2;
    r.append_attribute("style") =
        (std::string("fill:") + kBoneFill + ";stroke:" + kBoneInk + ";stroke-width:5").c_str();
}

struct Point {
    double x = 0, y = 0;
};

// Accepts commas or blanks between numbers and reads them in pairs, stopping at the first thing
// that is not a number. A last x without its y is dropped: "10,20 30,40 50" gives two points, and
// empty text gives none.
std::vector<Point> parseJoints(const char* text) {
    std::vector<Point> points;
    std::string t(text);
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    Point p;
    while (in >> p.x >> p.y) points.push_back(p);
    return points;
}

void addCircle(pugi::xml_node g, Point c, double r, const char* style) {
    pugi::xml_node n = g.append_child("circle");
    n.append_attribute("cx") = c.x;
    n.append_attribute("cy") = c.y;
    n.append_attribute("r") = r;
    n.append_attribute("style") = style;
}

void addSegment(pugi::xml_node g, Point a, Point b, double width, const char* colour) {
    pugi::xml_node n = g.append_child("line");
    n.append_attribute("x1") = a.x;
    n.append_attribute("y1") = a.y;
    n.append_attribute("x2") = b.x;
    n.append_attribute("y2") = b.y;
    n.append_attribute("style") =
        (std::string("stroke-linecap:round;stroke:") + colour + ";stroke-width:" + std::to_string(width)).c_str();
}

// Long bones between the joints: a rounded shaft with a knob at each joint, rimmed in brown.
void addLimbBones(pugi::xml_node g, const std::vector<Point>& joints, double width) {
    const std::string rim = std::string("fill:") + kBoneInk + ";stroke:none";
    const std::string fill = std::string("fill:") + kBoneFill + ";stroke:none";
    // The first pass lays the whole limb down in ink, 10 wider, and the second covers it in the
    // fill colour. Doing it bone by bone would leave rims running across the joints. With width 28
    // the shaft is 28 wide under a 38 wide rim, and the knob has radius 20.16 over a disc of
    // 25.16, so 5 units of rim show on either.
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? 10 : 0;
        for (size_t i = 0; i + 1 < joints.size(); ++i)
            addSegment(g, joints[i], joints[i + 1], width + grow, pass == 0 ? kBoneInk : kBoneFill);
        for (const Point& j : joints) addCircle(g, j, width * 0.72 + grow / 2, (pass == 0 ? rim : fill).c_str());
    }
}

// Vertebrae strung along the joints, shrinking towards the last joint.
void addVertebrae(pugi::xml_node g, const std::vector<Point>& joints, double width) {
    double length = 0;
    for (size_t i = 0; i + 1 < joints.size(); ++i)
        length += std::hypot(joints[i + 1].x - joints[i].x, joints[i + 1].y - joints[i].y);
    // Covers an empty list, a single joint and joints that all coincide. Past this point length
    // can be divided by, and front() and back() exist.
    if (length <= 0) return;
    std::vector<std::pair<Point, double>> beads;
    double at = 0;
    size_t seg = 0;
    double segStart = 0;
    // Walks the joint line by distance: at is the distance from the first joint, and segStart is
    // where the current segment begins on that same scale. When at lies past the segment's end,
    // the loop only moves to the next segment and places nothing, so bead spacing carries on
    // across bends and short segments may get no bead.
    while (at <= length && seg + 1 < joints.size()) {
        const double segLen = std::hypot(joints[seg + 1].x - joints[seg].x, joints[seg + 1].y - joints[seg].y);
        if (at > segStart + segLen) {
            segStart += segLen;
            ++seg;
            continue;
        }
        const double t = segLen > 0 ? (at - segStart) / segLen : 0;
        const Point p{joints[seg].x + t * (joints[seg + 1].x - joints[seg].x),
                      joints[seg].y + t * (joints[seg + 1].y - joints[seg].y)};
        // The radius falls from half the width at the first joint to 45 percent of that at the
        // last. Stepping 1.9 radii keeps neighbours about touching: with width 28 and length 200
        // the first bead has radius 14, and the next sits at 26.6 with radius about 13.
        const double r = width / 2 * (1.0 - 0.55 * at / length);
        beads.push_back({p, r});
        at += r * 1.9;
    }
    const std::string rim = std::string("fill:") + kBoneInk + ";stroke:none";
    const std::string fill = std::string("fill:") + kBoneFill + ";stroke:none";
    // Order matters: ink rod and ink discs go first, fill rod and fill discs after them. That
    // leaves a rim 5 wide around the beads and 4 on each side of the rod, with no ink line where
    // the rod enters a bead.
    addSegment(g, joints.front(), joints.back(), width * 0.35 + 8, kBoneInk);
    for (const auto& [p, r] : beads) addCircle(g, p, r + 5, rim.c_str());
    addSegment(g, joints.front(), joints.back(), width * 0.35, kBoneFill);
    for (const auto& [p, r] : beads) addCircle(g, p, r, fill.c_str());
}

// Curved ribs hanging from the spine and sweeping back, cut to the body's outline, with the
// vertebrae on top. The part's own shapes become the clip.
void addRibCage(pugi::xml_node defs, pugi::xml_node g, const std::vector<Point>& spine, double width,
                const std::string& id) {
    pugi::xml_node clip = defs.append_child("clipPath");
    clip.append_attribute("id") = id.c_str();
    // The outline has to be copied before the group is emptied, because removing a child destroys
    // it; the next sibling is fetched first for the same reason. If no direct child is a body
    // shape, the clip stays empty and hides all the ribs, while the vertebrae still show.
    for (pugi::xml_node c = g.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (isShape(c) && (hasClass(c, "body") || hasClass(c, "bodyfar"))) clip.append_copy(c);
        g.remove_child(c);
        c = next;
    }
    pugi::xml_node cage = g.append_child("g");
    cage.append_attribute("clip-path") = ("url(#" + id + ")").c_str();
    std::vector<std::pair<Point, Point>> ribs;  // where each rib starts, and the spine's direction there
    for (size_t i = 0; i + 1 < spine.size(); ++i) {
        const double dx = spine[i + 1].x - spine[i].x, dy = spine[i + 1].y - spine[i].y;
        const double len = std::hypot(dx, dy);
        if (len <= 0) continue;
        // Spacing starts afresh in each segment: one of length 100 gets ribs at 20 and 64, and one
        // of 20 or less gets none.
        for (double at = 20; at < len; at += 44)
            ribs.push_back({{spine[i].x + dx * at / len, spine[i].y + dy * at / len}, {dx / len, dy / len}});
    }
    auto ribPath = [](const Point& p, const Point& d) {
        // Perpendicular to the spine, pointing to the belly (down in the drawing).
        Point n{-d.y, d.x};
        if (n.y < 0) n = {-n.x, -n.y};
        // The control point lies 170 down and 50 back towards the first joint, the end 420 down
        // and 10 back. For a spine running right through (500, 200), the rib bends by (450, 370)
        // and ends at (490, 620). The length is meant to overshoot the belly, where the clip cuts
        // it.
        const Point c{p.x + n.x * 170 - d.x * 50, p.y + n.y * 170 - d.y * 50};
        const Point e{p.x + n.x * 420 - d.x * 10, p.y + n.y * 420 - d.y * 10};
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "M" + std::string.
        std::string path;
        for (const auto& [separator, value] :
             {std::pair{"M", p.x}, {" ", p.y}, {" Q", c.x}, {" ", c.y}, {" ", e.x}, {" ", e.y}}) {
            path += separator;
            path += std::to_string(value);
        }
        return path;
    };
    // All ink strokes come before all fill strokes, so a rib's rim cannot cross its neighbour's
    // fill. Widths 30 and 19 leave 5.5 of rim on each side.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [p, d] : ribs) {
            pugi::xml_node r = cage.append_child("path");
            r.append_attribute("d") = ribPath(p, d).c_str();
            r.append_attribute("style") =
                (std::string("fill:none;stroke-linecap:round;stroke:") + (pass == 0 ? kBoneInk : kBoneFill) +
                 ";stroke-width:" + (pass == 0 ? "30" : "19"))
                    .c_str();
        }
    // Added to the group and not to the clipped cage, so the beads may stand out beyond the body's
    // outline. Coming last, they cover the upper ends of the ribs.
    addVertebrae(g, spine, width);
}

}  // namespace

bool DinoSource::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the drawing";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadText(text, file.string(), error);
}

// Clears the lists first, so one object can load several drawings in turn. After a false return
// the lists may be empty or half filled and unchecked, so the other methods need a load that
// succeeded.
bool DinoSource::loadText(const std::string& svg, const std::string& name, std::string& error) {
    name_ = name;
    fixed_.clear();
    bones_.clear();
    defaults_.clear();
    backs_.clear();
    owners_.clear();
    if (svg.empty()) {
        error = name + ": empty drawing";
        return false;
    }
    const pugi::xml_parse_result parsed = doc_.load_buffer(svg.data(), svg.size());
    if (!parsed) {
        error =
            name + ": drawing does not parse at offset " + std::to_string(parsed.offset) + ": " + parsed.description();
        return false;
    }
    pugi::xml_node root = doc_.child("svg");
    if (!root) {
        error = name + ": no <svg> root element";
        return false;
    }
    // Only direct children of the root are looked at. A group without data-bone enters no list, so
    // skeletonSvg hides it in every skeleton picture.
    for (pugi::xml_node g : root.children("g")) {
        if (!g.attribute("data-bone")) continue;
        const std::string id = g.attribute("id").as_string();
        if (id.empty()) {
            error = name + ": a skeleton part has no id";
            return false;
        }
        // Each group lands in exactly one list, and the order of the tests decides when it carries
        // several marks: fixed wins over default, default over back-of. What is left is a loose
        // bone.
        if (g.attribute("data-fixed").as_bool())
            fixed_.push_back(id);
        else if (g.attribute("data-default").as_bool())
            defaults_.push_back(id);
        else if (const char* front = g.attribute("data-back-of").as_string(); *front)
            backs_.emplace_back(front, id);
        else
            bones_.push_back(id);
        if (const char* owner = g.attribute("data-owner").as_string(); *owner) owners_.emplace_back(id, owner);
    }
    auto among = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Links are checked only after all groups are read, so a far part or a bone may stand before
    // or after the group it refers to.
    for (const auto& [front, back] : backs_) {
        if (!among(bones_, front)) {
            error = name + ": part '" + back + "' is the back of '" + front + "', which is no loose bone";
            return false;
        }
    }
    // boneOwner relies on this check: it looks the owner up in defaults_ without handling a miss.
    for (const auto& [bone, owner] : owners_) {
        if (!among(bones_, bone) || !among(defaults_, owner)) {
            error = name + ": bone '" + bone + "' hangs on '" + owner + "', which is no piece placed from the start";
            return false;
        }
    }
    if (fixed_.empty() || bones_.empty()) {
        error = name + ": the drawing needs a fixed skeleton part and at least one loose bone";
        return false;
    }
    if (bones_.size() > 12) {
        error = name + ": more than 12 loose bones (the dig page has 12 pits)";
        return false;
    }
    return true;
}

// Changes the document it is given, so callers pass a copy. An inline style attribute beats the
// sheet, which is why the redrawn bones and stripes carry their colours inline. As the first
// child, the sheet also gives way to equally specific rules later in the drawing.
std::string DinoSource::withStyle(pugi::xml_document& doc, const std::string& css) const {
    pugi::xml_node root = doc.child("svg");
    pugi::xml_node style = root.prepend_child("style");
    style.append_child(pugi::node_pcdata).set_value(css.c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::string DinoSource::colourSvg(const DinoPalette& palette) const {
    // doc_ must stay as loaded for the next variant, so the style goes into a deep copy.
    pugi::xml_document doc;
    doc.reset(doc_);
    return withStyle(doc, DinoStyle::colour(palette));
}

std::string DinoSource::lineSvg() const {
    pugi::xml_document doc;
    doc.reset(doc_);
    return withStyle(doc, DinoStyle::line());
}

std::string DinoSource::skeletonFrameSvg() const {
    return skeletonSvg(fixed_);
}

// Returns empty text for a number outside 1 to boneCount(). The bone keeps its place in the full
// drawing space, which lets DinoPictures::write read its position from the rendered picture.
std::string DinoSource::boneSvg(int n) const {
    if (n < 1 || n > boneCount()) return {};
    return skeletonSvg({bones_[static_cast<size_t>(n - 1)]});
}

// If several groups name the same front, the first in the drawing counts.
std::string DinoSource::backOf(int n) const {
    if (n < 1 || n > boneCount()) return {};
    for (const auto& [front, back] : backs_)
        if (front == bones_[static_cast<size_t>(n - 1)]) return back;
    return {};
}

std::string DinoSource::boneBackSvg(int n) const {
    const std::string back = backOf(n);
    return back.empty() ? std::string() : skeletonSvg({back});
}

int DinoSource::boneOwner(int n) const {
    if (n < 1 || n > boneCount()) return 0;
    for (const auto& [bone, owner] : owners_) {
        if (bone != bones_[static_cast<size_t>(n - 1)]) continue;
        const auto at = std::find(defaults_.begin(), defaults_.end(), owner);
        // Turns the position into the 1-based number that fixedPieceSvg takes: an owner standing
        // second in defaults_ gives 2, leaving 0 free to mean no owner.
        return static_cast<int>(at - defaults_.begin()) + 1;
    }
    return 0;
}

std::string DinoSource::fixedPieceSvg(int m) const {
    if (m < 1 || m > fixedPieceCount()) return {};
    return skeletonSvg({defaults_[static_cast<size_t>(m - 1)]});
}

// Draws only the named groups, each by its data-bone look. A limb or spine with two or more joints
// is rebuilt from them, ribs with two or more become a clipped cage, and ribs or spine with fewer
// get striped shapes. Any other group, a limb with too few joints included, keeps its own shapes
// under the bone style sheet.
std::string DinoSource::skeletonSvg(const std::vector<std::string>& shownParts) const {
    pugi::xml_document doc;
    doc.reset(doc_);
    pugi::xml_node root = doc.child("svg");
    pugi::xml_node defs = root.prepend_child("defs");
    int patterns = 0;
    for (pugi::xml_node g = root.child("g"); g; g = g.next_sibling("g")) {
        const std::string id = g.attribute("id").as_string();
        if (std::find(shownParts.begin(), shownParts.end(), id) == shownParts.end()) {
            // Hidden rather than removed, so the loop can go on to the next sibling from this
            // node.
            g.append_attribute("display") = "none";
            continue;
        }
        const std::string look = g.attribute("data-bone").as_string();
        const std::vector<Point> joints = parseJoints(g.attribute("data-joints").as_string());
        const double width = g.attribute("data-width").as_double(28.0);
        if (joints.size() >= 2 && (look == "limb" || look == "spine")) {
            // Claws stay on the bones; the flesh gives way to them.
            for (pugi::xml_node c = g.first_child(); c;) {
                pugi::xml_node next = c.next_sibling();
                if (!hasClass(c, "claw")) g.remove_child(c);
                c = next;
            }
            // Put in front of the remaining children, so the claws are painted over the bones.
            pugi::xml_node bones = g.prepend_child("g");
            if (look == "limb")
                addLimbBones(bones, joints, width);
            else
                addVertebrae(bones, joints, width);
            continue;
        }
        if (look == "ribs" && joints.size() >= 2) {
            // Cages and stripe patterns draw on one counter, which keeps ids unique within the
            // document: a cage followed by a striped part gives "ribs1" and "stripes2".
            addRibCage(defs, g, joints, width, "ribs" + std::to_string(++patterns));
            continue;
        }
        if (look != "ribs" && look != "spine") continue;
        const std::string pat = "stripes" + std::to_string(++patterns);
        const double angle = g.attribute("data-angle").as_double(0.0);
        if (look == "ribs")
            addStripePattern(defs, pat, 40, 24, angle);
        else
            addStripePattern(defs, pat, 34, 24, angle);
        for (pugi::xml_node s : g.children()) {
            if (!isShape(s) || !(hasClass(s, "body") || hasClass(s, "bodyfar") || hasClass(s, "accent"))) continue;
            // Removed first because appending would add a second style attribute to the element,
            // which is not valid XML.
            s.remove_attribute("style");
            s.append_attribute("style") = ("fill:url(#" + pat + ");stroke:none").c_str();
        }
        if (joints.size() >= 2) addVertebrae(g, joints, width);
    }
    return withStyle(doc, DinoStyle::bone());
}

// Lists every top-level group that has an id, whether or not it carries data-bone, in drawing
// order. One joint is enough here, and the first one is taken; without joints hasJoint is not set.
std::vector<DinoSource::Part> DinoSource::parts() const {
    std::vector<Part> out;
    for (pugi::xml_node g : doc_.child("svg").children("g")) {
        Part p;
        p.id = g.attribute("id").as_string();
        const std::vector<Point> joints = parseJoints(g.attribute("data-joints").as_string());
        if (!joints.empty()) {
            p.hasJoint = true;
            p.jointX = joints.front().x;
            p.jointY = joints.front().y;
        }
        if (!p.id.empty()) out.push_back(p);
    }
    return out;
}

// css follows the palette's rules, so it wins where both are equally specific. An id that matches
// no group hides all top-level groups, but anything else directly under the root stays visible.
std::string DinoSource::partSvg(const DinoPalette& palette, const std::string& id, const std::string& css) const {
    pugi::xml_document doc;
    doc.reset(doc_);
    for (pugi::xml_node g : doc.child("svg").children("g"))
        if (id != g.attribute("id").as_string()) g.append_attribute("display") = "none";
    return withStyle(doc, DinoStyle::colour(palette) + css);
}

// Takes the first match in the whole drawing. Unlike hasClass, contains() also matches part of a
// word. The values are the raw attributes, with no transform applied, and the outputs stay
// untouched when either circle is missing.
bool DinoSource::eye(double& cx, double& cy, double& r, double& pupilX, double& pupilY) const {
    const pugi::xpath_node white = doc_.select_node("//circle[contains(@class,'eyewhite')]");
    const pugi::xpath_node pupil = doc_.select_node("//circle[contains(@class,'pupil')]");
    if (!white || !pupil) return false;
    cx = white.node().attribute("cx").as_double();
    cy = white.node().attribute("cy").as_double();
    r = white.node().attribute("r").as_double();
    pupilX = pupil.node().attribute("cx").as_double();
    pupilY = pupil.node().attribute("cy").as_double();
    return true;
}

}  // namespace assetgen
