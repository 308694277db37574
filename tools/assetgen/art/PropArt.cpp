/*
 * Builds the SVG text for the small pictures: the professor, puzzle props, food, dig pieces, map
 * markers, notebook parts and titles. Control enters at PropArt::pictures, which first reads the
 * professor's drawing, the one step that can fail, and then appends name, size and document to the
 * caller's list. Most props go through add, which wraps loose shapes in a document, while
 * withHidden switches off groups of the professor's drawing and dirtHeap computes each mound from
 * its step. Nothing is rendered or saved here. Pictures meant to be stacked share one canvas size
 * and coordinate system, so a shape moved in one must move in its partners.
 */
#include "tools/assetgen/art/PropArt.h"

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/DinoStyle.h"
#include "tools/assetgen/art/SvgKit.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

namespace assetgen {

namespace {

using K = SvgKit;
// The same colour is also spelled out in kStroke and in several shapes below, so changing it here
// alone leaves the outlines as they were.
constexpr const char* kInk = "#3b2a20";
// Starts with a space because it is appended inside an element that is still open. An element that
// carries it must not set a stroke attribute of its own, since XML does not allow the same
// attribute twice.
const std::string kStroke = " stroke='#3b2a20' stroke-width='6' stroke-linejoin='round' stroke-linecap='round'";

// The source with the groups named in `hidden` switched off.
std::string withHidden(const std::string& svg, const std::string& hidden) {
    // `hidden` is a CSS selector list, so "#lids,#bone" puts both groups under the one display
    // rule. An id that the drawing lacks matches nothing and raises no error, which makes a
    // renamed group show up again silently.
    return K::withStyle(svg, hidden + "{display:none}");
}

// Draws one digging stage on a 256 x 256 canvas, in painting order: ground shadow, mound, stones,
// then the hole from step 4 on. The formulas are meant for steps 1 to 6; the step is not checked.
std::string dirtHeap(int step, const std::string& earth, const std::string& dark) {
    // Step 1 is the untouched mound: wide and tall enough to hide what lies in the pit (the dig
    // page lays the pit's picture over the middle 70 % of this square). Each step digs it lower;
    // step 6 leaves a rim of earth.
    // The mound keeps a little inside the square's sides, so that five pits at their largest fit
    // side by side across a 4:3 screen with room to spare at its edges.
    const double base = 236;
    // The ellipses below are centred on a fixed 128, so left and right must keep adding up to 256
    // or the mound slides off its shadow and its hole.
    const double left = 16, right = 240;
    // Height shared by the two upper control points of the mound's curve, 52 px lower with each
    // step: -60 at step 1, 96 at step 4, 200 at step 6. The negative start lies above the picture,
    // but the curve itself never gets that far.
    const double control = -60 + (step - 1) * 52.0;
    // The top of the curve. A cubic whose ends are at `base` and whose two controls are at
    // `control` rises three quarters of the way towards them at its middle. Step 1 gives 236 -
    // 0.75 * 296 = 14, just inside the picture, and step 6 gives 236 - 0.75 * 36 = 209.
    const double peak = base - 0.75 * (base - control);
    std::string b = "<ellipse cx='128' cy='" + K::num(base) + "' rx='" + K::num((right - left) / 2 - 2) +
                    "' ry='16' fill='" + dark + "' opacity='0.45'/>";
    // The upper controls stand straight above the two corners, so the sides leave the ground
    // vertically. The underside bulges to 248 at its middle, three quarters of the way from 236 to
    // the controls at 252.
    b += "<path d='M" + K::num(left) + " " + K::num(base) + " C" + K::num(left) + " " + K::num(control) + " " +
         K::num(right) + " " + K::num(control) + " " + K::num(right) + " " + K::num(base) + " C" + K::num(right - 48) +
         " 252 " + K::num(left + 48) + " 252 " + K::num(left) + " " + K::num(base) + " Z' fill='" + earth + "'" +
         kStroke + "/>";
    // One stone fewer with each step, six at step 1 and one at step 6, dropped from the right.
    // Their height is taken from `peak`, so they sink with the mound: the upper row lies at about
    // 92 at step 1 and 218 at step 6.
    for (int i = 0; i < 7 - step; ++i)
        b += "<circle cx='" + K::num(60 + i * 26) + "' cy='" + K::num(peak + (base - peak) * 0.35 + (i % 2) * 14) +
             "' r='7' fill='" + dark + "'/>";
    // The hole widens from a half-width of 70 at step 4 to 90 at step 6. The mound's half-width is
    // 112, so earth stays visible at both sides. Being drawn last, it also covers any stones it
    // reaches.
    if (step >= 4)
        b += "<ellipse cx='128' cy='" + K::num(base - 12) + "' rx='" + K::num(30 + step * 10) + "' ry='" +
             K::num(8 + step * 3) + "' fill='" + dark + "'/>";
    return K::doc(256, 256, b);
}

// Returns a whole drawing for a 200 x 200 canvas. The kinds are matched by exact name, and any
// name not tested for falls through to the tentacle at the end, so a misspelt kind gives a wrong
// picture and not an error.
std::string food(const std::string& kind) {
    if (kind == "c_carne")  // steak
        return "<path d='M40 100 C40 50 100 30 150 50 C190 66 180 130 140 150 C100 170 40 150 40 100 Z' "
               "fill='#c8464a'" +
               kStroke +
               "/><path d='M70 100 C80 80 120 76 140 90' fill='none' stroke='#f3d2c0' stroke-width='10' "
               "stroke-linecap='round'/>"
               "<circle cx='150' cy='80' r='12' fill='#f6e9cc'" +
               kStroke + "/>";
    // The bone has no outline attribute of its own: the same line is stroked twice, 30 wide in
    // brown and then 18 wide in cream, which leaves a 6 px rim like that of the other shapes. The
    // meat comes after it and hides the inner end.
    if (kind == "c_carne_2")  // drumstick of meat on a bone
        return "<path d='M120 80 L170 30' stroke='#7a5a3a' stroke-width='30' stroke-linecap='round'/><path d='M120 80 "
               "L170 30' stroke='#f6e9cc' stroke-width='18' stroke-linecap='round'/>"
               "<ellipse cx='90' cy='120' rx='62' ry='52' fill='#b8443a'" +
               kStroke + "/><ellipse cx='76' cy='104' rx='20' ry='12' fill='#e07a66'/>";
    // The bone is outlined by the same double stroke as the drumstick's, here 26 under 14, again a
    // 6 px rim.
    if (kind == "c_pollo")  // chicken leg
        return "<path d='M124 96 L168 150' stroke='#7a5a3a' stroke-width='26' stroke-linecap='round'/><path d='M124 96 "
               "L168 150' stroke='#f6e9cc' stroke-width='14' stroke-linecap='round'/>"
               "<path d='M40 80 C40 30 110 20 140 60 C160 90 140 130 100 130 C60 130 40 110 40 80 Z' fill='#d98a3a'" +
               kStroke + "/>";
    if (kind == "c_salsiccia")
        return "<path d='M40 130 C30 80 80 40 140 50 C170 56 176 80 150 86 C100 90 80 110 76 140 C72 164 44 160 40 130 "
               "Z' fill='#c05a44'" +
               kStroke + "/>";
    if (kind == "e_bacche")
        return "<path d='M100 40 L100 80' stroke='#3f7a2a' stroke-width='8'/><path d='M100 50 C120 30 150 36 160 50 "
               "C140 60 120 60 100 50 Z' fill='#6aae3a'" +
               kStroke +
               "/>"
               "<circle cx='80' cy='110' r='30' fill='#8a3fb0'" +
               kStroke + "/><circle cx='126' cy='104' r='30' fill='#9a4ac0'" + kStroke +
               "/><circle cx='102' cy='146' r='30' fill='#7a34a0'" + kStroke +
               "/><circle cx='72' cy='100' r='7' fill='#fff' opacity='0.6'/>";
    if (kind == "e_foglia_2")
        return "<path d='M30 170 C40 90 100 30 176 24 C170 110 120 170 30 170 Z' fill='#5bb040'" + kStroke +
               "/><path d='M40 160 C80 120 120 80 160 40' fill='none' stroke='#2f7a22' stroke-width='6'/>";
    if (kind == "e_frutta_2")  // banana
        return "<path d='M40 60 C50 140 120 170 176 130 C180 120 170 116 160 120 C110 140 70 110 64 56 Z' "
               "fill='#ffd83a'" +
               kStroke + "/>";
    if (kind == "e_frutta")  // apple
        return "<path d='M100 60 C60 30 20 70 30 120 C40 170 80 180 100 164 C120 180 160 170 170 120 C180 70 140 30 "
               "100 60 Z' fill='#e84a3a'" +
               kStroke +
               "/><path d='M100 60 L108 26' stroke='#6a4a2a' stroke-width='8'/><path d='M108 40 C130 22 150 30 156 40 "
               "C138 50 120 48 108 40 Z' fill='#6aae3a'" +
               kStroke + "/><ellipse cx='66' cy='96' rx='12' ry='20' fill='#fff' opacity='0.45'/>";
    if (kind == "p_gamberetto")  // shrimp
        return "<path d='M160 60 C170 120 120 170 60 160 C40 156 36 140 50 134 C100 140 130 110 130 64 Z' "
               "fill='#f58a6a'" +
               kStroke +
               "/><path d='M150 60 C160 40 176 30 190 30 M140 60 C144 36 156 24 170 16' fill='none' stroke='#3b2a20' "
               "stroke-width='4'/>"
               "<path d='M60 134 L30 150 L50 166 Z' fill='#f58a6a'" +
               kStroke + "/><circle cx='146' cy='74' r='6' fill='#3b2a20'/>";
    if (kind == "p_ostrica")
        return "<path d='M30 120 C30 60 170 60 170 120 C150 150 50 150 30 120 Z' fill='#b9a9a0'" + kStroke +
               "/><path d='M40 120 C70 134 130 134 160 120 C140 100 60 100 40 120 Z' fill='#f2ebe6'" + kStroke +
               "/><circle cx='100' cy='118' r='16' fill='#ffffff'" + kStroke + "/>";
    if (kind == "p_pesce")
        return "<path d='M30 100 C60 50 140 50 160 100 C140 150 60 150 30 100 Z' fill='#4aa0e0'" + kStroke +
               "/><path d='M160 100 L196 66 L196 134 Z' fill='#3a88c8'" + kStroke +
               "/><circle cx='66' cy='92' r='10' fill='#fff'" + kStroke +
               "/><circle cx='68' cy='92' r='4' fill='#3b2a20'/>";
    // p_tentacolo: a squid tentacle with suckers
    return "<path d='M40 40 C120 40 170 90 160 150 C156 176 130 180 126 160 C130 110 90 80 40 80 Z' fill='#e0708a'" +
           kStroke +
           "/><circle cx='120' cy='92' r='8' fill='#f8c4cf'/><circle cx='140' cy='118' r='8' fill='#f8c4cf'/><circle "
           "cx='146' cy='146' r='7' fill='#f8c4cf'/>";
}

// `defs` is for gradients that the body refers to by id; most pictures have none and leave it
// empty.
void add(SvgPictures& out, std::string name, int w, int h, const std::string& body, const std::string& defs = {}) {
    out.push_back({std::move(name), w, h, K::doc(w, h, body, defs)});
}

}  // namespace

// Appends to `out` without clearing it. On failure `error` is set and nothing has been appended,
// because the file is read before the first picture is added.
bool PropArt::pictures(SvgPictures& out, std::string& error) {
    const auto profFile = artSourceDir() / "svg" / "scene" / "professor.svg";
    std::ifstream in(profFile, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that could not be opened yields an empty string, so the one test below
    // covers both the missing and the empty file.
    const std::string prof((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (prof.empty()) {
        error = profFile.string() + ": missing or empty";
        return false;
    }
    // All four pictures come from the same drawing at the same size, so they register when laid
    // over one another. They differ only in which groups are hidden.
    out.push_back({"mainPuzzle_prof.png", 400, 600, withHidden(prof, "#lids,#bone,#thumb")});
    // The complement of the picture above: of the groups named in these calls only the lids stay
    // visible, on a transparent ground, so they can be laid over the open eyes to close them.
    out.push_back(
        {"mainPuzzle_prof_occhi.png", 400, 600, withHidden(prof, "#torso,#head,#eyes,#bone,#magnifier,#thumb")});
    // Here the bone shows and the magnifier is hidden, the reverse of the other full figures.
    out.push_back({"prof_osso.png", 400, 600, withHidden(prof, "#lids,#magnifier,#thumb")});
    // Hides the same groups as mainPuzzle_prof.png, so the two files hold the same drawing under
    // different names; an edit to one selector list needs the other changed as well.
    out.push_back({"anim_prof.png", 400, 600, withHidden(prof, "#lids,#bone,#thumb")});

    // Puzzle scenery.
    add(out, "anim_cocco1.png", 120, 120,
        "<circle cx='60' cy='62' r='50' fill='#8a5a2a'" + kStroke +
            "/><circle cx='46' cy='48' r='7' fill='#5a3a1a'/><circle cx='66' cy='44' r='7' fill='#5a3a1a'/><circle "
            "cx='56' cy='62' r='7' fill='#5a3a1a'/>");
    // Same circle as anim_cocco1.png, only darker and without the three spots, so exchanging the
    // two does not shift the outline.
    add(out, "anim_cocco2.png", 120, 120, "<circle cx='60' cy='62' r='50' fill='#7a4e24'" + kStroke + "/>");
    // The chameleon clings head-down to the trunk (240 x 320, drawn at 1.074 trees pixels a pixel over
    // the trees' trunk, which runs down its middle): its head is at the lower left, with the eye turret
    // round (90, 237), where the page puts the two spinning eyes.
    auto chameleon = [&](const std::string& fill, const std::string& ink) {
        // Like kStroke, but with the ink passed in, because the green chameleon is outlined in
        // dark green and the brown one in brown.
        const std::string rim = " stroke='" + ink + "' stroke-width='6' stroke-linejoin='round' stroke-linecap='round'";
        // Painted from back to front: tail, legs, body, head, eye turret, mouth and a dashed back
        // line. The body covers the inner ends of the tail and legs, so moving it can uncover
        // them. The tail is an open curve stroked twice, 30 wide in ink under 18 in the fill
        // colour, for a 6 px rim.
        return "<path d='M176 96 C214 70 222 22 186 14 C156 8 146 44 172 50' fill='none' stroke='" + ink +
               "' stroke-width='30' stroke-linecap='round'/>"
               "<path d='M176 96 C214 70 222 22 186 14 C156 8 146 44 172 50' fill='none' stroke='" +
               fill +
               "' stroke-width='18' stroke-linecap='round'/>"
               "<path d='M112 120 L84 104 M176 150 L206 132 M108 200 L80 214 M180 214 L208 232' fill='none' stroke='" +
               ink +
               "' stroke-width='14' stroke-linecap='round'/>"
               "<ellipse cx='146' cy='160' rx='58' ry='92' transform='rotate(24 146 160)' fill='" +
               fill + "'" + rim +
               "/>"
               "<path d='M118 206 C86 204 44 222 30 256 C44 284 96 292 130 272 C150 254 146 222 118 206 Z' fill='" +
               fill + "'" + rim + "/><circle cx='90' cy='237' r='16' fill='" + fill + "'" + rim +
               "/><path d='M40 262 C62 270 92 270 112 262' fill='none'" + rim +
               "/><path d='M120 96 C150 84 180 110 196 150' fill='none' stroke='" + ink +
               "' stroke-width='4' stroke-dasharray='10 8'/>";
    };
    // Both chameleons use one set of shapes on one canvas size, so swapping the pictures changes
    // the colour and never the pose.
    add(out, "anim_lucertola2.png", 240, 320, chameleon("#a8845a", "#3b2a20"));
    // The yellow spots are appended after the chameleon's shapes and so lie on top of the body.
    add(out, "anim_lucertola1.png", 240, 320,
        chameleon("#6ac04a", "#2f7a22") +
            "<circle cx='150' cy='150' r='11' fill='#ffd23a'/><circle cx='170' cy='196' r='8' fill='#ffd23a'/>"
            "<circle cx='128' cy='110' r='7' fill='#ffd23a'/>");
    // The yellow disc is centred on the 60 x 60 canvas while the pupil sits 4 px to the right.
    // Turned about the middle, the disc seems to stand still and the pupil circles.
    const std::string eye =
        "<circle cx='30' cy='30' r='26' fill='#ffe45a'" + kStroke + "/><circle cx='34' cy='30' r='11' fill='#2a1c14'/>";
    add(out, "anim_lucertola_occhi_sx.png", 60, 60, eye);
    add(out, "anim_lucertola_occhio_dx.png", 60, 60, eye);
    // Deliberately an unfinished element: it stops after the path data, and whoever uses it must
    // add the fill and outline and close the tag.
    const std::string egg =
        "<path d='M120 20 C60 20 24 110 24 170 C24 230 70 270 120 270 C170 270 216 230 216 170 C216 110 180 20 120 20 "
        "Z'";
    // The egg's body, crack, hatchling, both eye pictures and the shadow all use this 240 x 290
    // canvas and its coordinates. They fit together only when laid at the same place and scale.
    add(out, "anim_uovo1.png", 240, 290,
        egg + " fill='#f7efd8'" + kStroke +
            "/><circle cx='90' cy='120' r='14' fill='#a8d070'/><circle cx='150' cy='180' r='18' "
            "fill='#a8d070'/><circle cx='110' cy='220' r='10' fill='#a8d070'/>");
    add(out, "anim_uovo2.png", 240, 290,
        "<path d='M40 130 L80 110 L100 140 L130 112 L160 142 L200 122' fill='none'" + kStroke + "/>");
    // The hatchling peeks out of the cracked top; uovo4 is its open eyes, uovo5 its happy blink.
    add(out, "anim_uovo3.png", 240, 290,
        "<path d='M62 150 C56 80 100 44 140 50 C186 58 204 100 196 150 Z' fill='#8ad06a'" + kStroke +
            "/><ellipse cx='160' cy='120' rx='14' ry='9' fill='#ff8c7a' opacity='0.5'/><path d='M120 134 Q140 146 160 "
            "134' fill='none'" +
            kStroke + "/>");
    add(out, "anim_uovo4.png", 240, 290,
        "<circle cx='106' cy='100' r='17' fill='#ffffff'" + kStroke +
            "/><circle cx='110' cy='102' r='8' fill='#2a1c14'/>"
            "<circle cx='156' cy='96' r='17' fill='#ffffff'" +
            kStroke + "/><circle cx='160' cy='98' r='8' fill='#2a1c14'/>");
    // The two arcs span 92 to 120 and 142 to 170, so their middles, 106 and 156, match the centres
    // of the open eyes in anim_uovo4.png. Move both pairs together.
    add(out, "anim_uovo5.png", 240, 290,
        "<path d='M92 102 Q106 88 120 102 M142 98 Q156 84 170 98' fill='none'" + kStroke + "/>");
    // The broken-off cap has a canvas of its own, so its coordinates do not line up with those of
    // the egg pictures.
    add(out, "anim_uovo_guscio.png", 200, 120,
        "<path d='M20 100 C20 40 60 10 100 10 C140 10 180 40 180 100 L150 80 L120 104 L90 80 L60 104 Z' "
        "fill='#f7efd8'" +
            kStroke + "/>");
    add(out, "anim_uovo_ombra.png", 240, 290,
        "<ellipse cx='120' cy='262' rx='100' ry='22' fill='#000' opacity='0.25'/>");
    // Both tongues start on the bottom edge at y = 360, so no gap shows under them. The yellow one
    // is narrower and drawn second, which leaves an orange border.
    add(out, "anim_lapilli3.png", 200, 360,
        "<path d='M60 360 C40 260 70 140 100 40 C130 140 160 260 140 360 Z' fill='#ff8a2a'" + kStroke +
            "/><path d='M80 360 C74 280 90 180 100 110 C112 180 126 280 120 360 Z' fill='#ffd23a'/>");
    add(out, "anim_lapilli1.png", 120, 120,
        "<circle cx='30' cy='40' r='14' fill='#5a4a44'" + kStroke + "/><circle cx='86' cy='24' r='10' fill='#ff7a2a'" +
            kStroke + "/>");
    add(out, "anim_lapilli2.png", 120, 120,
        "<circle cx='70' cy='70' r='14' fill='#ff7a2a'" + kStroke + "/><circle cx='24' cy='90' r='10' fill='#5a4a44'" +
            kStroke + "/>");
    // Left open after the path data, like the egg, so that each cloud can add its own fill and
    // outline.
    const std::string cloud =
        "<path d='M60 170 C20 170 10 120 50 106 C44 60 100 40 130 70 C150 20 230 20 250 70 C290 50 340 80 320 120 C360 "
        "130 360 170 320 170 Z'";
    add(out, "nuvola.png", 380, 200,
        cloud + " fill='#ffffff' stroke='#9fbcd8' stroke-width='6' stroke-linejoin='round'/>");
    add(out, "nuvola1.png", 380, 200, cloud + " fill='#c9d6e4' stroke='#8aa2bc' stroke-width='6'/>");
    // Lightning: three bolts the page flashes one after another.
    auto bolt = [](double x, double y, double sc) {
        // The scale applies to the bolt first and the translation afterwards, so x and y are plain
        // canvas pixels whatever the scale. With (180, 120, 1.0) the 76 px tall bolt ends at y =
        // 196, and its outline still fits the 200 px canvas. The canvas is the clouds' own size,
        // so a bolt lands in place when laid over one.
        return "<path transform='translate(" + K::num(x) + " " + K::num(y) + ") scale(" + K::num(sc) +
               ")' d='M20 0 L0 40 L16 40 L6 76 L40 28 L22 28 L34 0 Z' fill='#ffe23a' stroke='#e0a020' stroke-width='4' "
               "stroke-linejoin='round'/>";
    };
    add(out, "nuvola2.png", 380, 200, bolt(110, 130, 0.9));
    add(out, "nuvola3.png", 380, 200, bolt(180, 120, 1.0));
    add(out, "nuvola4.png", 380, 200, bolt(250, 130, 0.85));
    // The gradient spans the circle's bounding box by default, so the white has faded to nothing
    // exactly at the rim and the disc shows no hard edge.
    add(out, "fire2.png", 64, 64, "<circle cx='32' cy='32' r='30' fill='url(#g)'/>",
        "<radialGradient id='g'><stop offset='0' stop-color='#ffffff' stop-opacity='0.9'/><stop offset='1' "
        "stop-color='#ffffff' stop-opacity='0'/></radialGradient>");
    add(out, "stars.png", 64, 64, K::icon("star", 4, 4, 56, "#ffffff"));
    // Same soft disc as fire2.png but fully opaque in the middle. Reusing the id g is harmless
    // because each picture is a separate document.
    add(out, "dig_nuvoletta.png", 64, 64, "<circle cx='32' cy='32' r='30' fill='url(#g)'/>",
        "<radialGradient id='g'><stop offset='0' stop-color='#ffffff'/><stop offset='1' stop-color='#ffffff' "
        "stop-opacity='0'/></radialGradient>");
    add(out, "dig_detrito.png", 32, 32, "<path d='M6 18 L14 6 L26 10 L28 22 L16 28 Z' fill='#ffffff'/>");

    // Feeding.
    add(out, "piatto.png", 420, 140,
        "<ellipse cx='210' cy='80' rx='200' ry='52' fill='#d8d0c4'" + kStroke +
            "/><ellipse cx='210' cy='72' rx='150' ry='34' fill='#ffffff' stroke='#c8c0b4' stroke-width='4'/>");
    // Each name serves as both the file name and the kind given to food, so a new entry needs its
    // own branch there or it is drawn as the tentacle.
    for (const char* f : {"c_carne", "c_carne_2", "c_pollo", "c_salsiccia", "e_bacche", "e_foglia_2", "e_frutta_2",
                          "e_frutta", "p_gamberetto", "p_ostrica", "p_pesce", "p_tentacolo"})
        add(out, std::string(f) + ".png", 200, 200, food(f));
    // Crumbs are white so the page can tint them with the food's colour.
    add(out, "pezzo_0_FeedPage.png", 64, 64,
        "<path d='M10 30 C10 10 40 4 52 18 C64 32 50 58 30 56 C14 54 10 44 10 30 Z' fill='#ffffff'/>");
    add(out, "pezzo_1_FeedPage.png", 64, 64, "<path d='M8 20 L40 6 L58 30 L36 58 L12 46 Z' fill='#ffffff'/>");
    add(out, "pezzo_2_FeedPage.png", 64, 64, "<circle cx='32' cy='32' r='26' fill='#ffffff'/>");

    // The dig site.
    for (int step = 1; step <= 6; ++step) {
        // The number in the file name is the digging step. The two series differ only in their
        // earth colours, so a given step has the same outline in both.
        out.push_back({"dig1_" + std::to_string(step) + ".png", 256, 256, dirtHeap(step, "#a8743e", "#6e4622")});
        out.push_back({"dig2_" + std::to_string(step) + ".png", 256, 256, dirtHeap(step, "#c49a5a", "#85602e")});
    }
    // The inner ellipse sits 8 px lower than the outer one, which leaves 24 px of wall at the back
    // and 8 px in front, so the pit seems to be seen from the front and above.
    add(out, "bone_empty.png", 200, 120,
        "<ellipse cx='100' cy='64' rx='84' ry='40' fill='#5a3a1e'" + kStroke +
            "/><ellipse cx='100' cy='72' rx='60' ry='24' fill='#3a2412'/>");
    // The cross is stroked twice, 30 wide in ink and then 18 in red. All the ink must come first:
    // outlining each arm in turn would draw a dark line across the other where they meet.
    add(out, "crocetta.png", 128, 128,
        "<path d='M24 24 L104 104 M104 24 L24 104' stroke='#3b2a20' stroke-width='30' stroke-linecap='round'/><path "
        "d='M24 24 L104 104 M104 24 L24 104' stroke='#e8574a' stroke-width='18' stroke-linecap='round'/>");
    // Upright, the hand at the bottom-left corner and the point at the top-left: the dig page turns
    // it a quarter left about that corner, which brings the point down onto the finger.
    add(out, "piccone.png", 256, 256,
        "<path d='M40 236 L58 64' stroke='#3b2a20' stroke-width='26' stroke-linecap='round'/><path d='M40 236 L58 "
        "64' stroke='#b7793e' stroke-width='16' stroke-linecap='round'/>"
        "<path d='M14 24 C70 8 160 16 226 84 C170 56 116 52 74 62 C50 66 28 54 14 24 Z' fill='#9aa4b0'" +
            kStroke + "/>");
    // This frame and the green one after it have the same geometry, so changing to the finished
    // look only recolours the bar.
    add(out, "bar_background2.png", 800, 100, K::panel(0, 0, 800, 100, 40, "#fff4dc", "#e8cc98", "#8a5a2a", 8, "g"));
    add(out, "bar_background2_ok.png", 800, 100, K::panel(0, 0, 800, 100, 40, "#e6ffd0", "#a8e070", "#3f7a2a", 8, "g"));
    // As wide as the bar's frame, which the page lays it from: the fill keeps inside the frame's rim.
    add(out, "bar_line2.png", 800, 50,
        "<rect x='24' y='4' width='752' height='42' rx='21' fill='#f39c32'/><rect x='40' y='10' width='720' "
        "height='10' "
        "rx='5' fill='#ffffff' opacity='0.45'/>");

    // The expedition map.
    add(out, "mucchioterra.png", 200, 150,
        "<path d='M10 130 C30 40 170 40 190 130 C140 150 60 150 10 130 Z' fill='#a8743e'" + kStroke +
            "/><circle cx='70' cy='100' r='7' fill='#6e4622'/><circle cx='120' cy='86' r='7' fill='#6e4622'/><circle "
            "cx='140' cy='116' r='6' fill='#6e4622'/>");
    add(out, "map_puntointerrogativo.png", 200, 150,
        "<circle cx='100' cy='75' r='62' fill='#ffcf3f'" + kStroke + "/>" + K::icon("question", 60, 35, 80, "#3b2a20"));
    // The pin's tip is at (80, 210): centred, and 10 px above the bottom edge of the canvas.
    // Whatever places the pin on a spot has to allow for that gap.
    add(out, "pedina.png", 160, 220,
        "<path d='M80 210 C40 140 20 110 20 80 C20 40 48 14 80 14 C112 14 140 40 140 80 C140 110 120 140 80 210 Z' "
        "fill='#e8574a'" +
            kStroke + "/><circle cx='80' cy='80' r='34' fill='#ffffff'" + kStroke + "/>" +
            K::icon("bone", 56, 56, 48, "#b7793e"));

    // The bones page and the notebook.
    add(out, "bg_scroll.png", 200, 768,
        "<rect x='8' y='0' width='184' height='768' fill='#c98f52'/><rect x='8' y='0' width='16' height='768' "
        "fill='#8a5a2a'/>"
        "<rect x='176' y='0' width='16' height='768' fill='#8a5a2a'/><path d='M40 100 L160 100 M40 300 L160 300 M40 "
        "500 L160 500 M40 700 L160 700' stroke='#b07a40' stroke-width='6'/>");
    add(out, "taccuino.png", 200, 200,
        "<rect x='30' y='20' width='140' height='170' rx='14' fill='#4a9a5a'" + kStroke +
            "/><rect x='50' y='40' width='100' height='130' rx='8' fill='#fff4dc'/>" +
            K::icon("book", 58, 60, 84, "#4a9a5a"));
    // The ribbon's tails end a quarter of the way up: standing on the window's bottom edge beside the
    // notebook, it leaves the bones page's name plate in view (the card on it: DinoPictures).
    add(out, "segnalibro.png", 300, 700,
        "<path d='M20 0 L280 0 L280 515 L150 470 L20 515 Z' fill='#e8574a'" + kStroke +
            "/><path d='M40 0 L40 480 M260 0 L260 480' stroke='#ffd23a' stroke-width='6' stroke-dasharray='14 10'/>");
    // The win's turning rays lie over the skeleton: light enough to see the bones through.
    std::string rays;
    // The step 0.3927 is a sixteenth of a full turn in radians, so the rays close the circle
    // evenly. Each wedge is 0.2 wide, about as much as the gap after it. Their length of 720
    // passes the sides, 512 from the centre, and nearly reaches the corners at about 724.
    for (int i = 0; i < 16; ++i)
        rays += "<path d='M512 512 L" + K::num(512 + 720 * std::cos(i * 0.3927)) + " " +
                K::num(512 + 720 * std::sin(i * 0.3927)) + " L" + K::num(512 + 720 * std::cos(i * 0.3927 + 0.2)) + " " +
                K::num(512 + 720 * std::sin(i * 0.3927 + 0.2)) + " Z' fill='#fff3a0' opacity='0.42'/>";
    add(out, "Win_raggi.png", 1024, 1024, rays);
    // The notebook stands upright, its rings down the left edge. The bones page shows it at the
    // window's height with its right and bottom twentieths past the edges, the text in the middle
    // (from 0.3 to 0.85 of the height, 0.17 to 0.84 of the width: a plain page, since the text keeps its
    // size whatever the window's) and the bookmark over its rings.
    add(out, "taccuino_big.png", 640, 1000,
        "<rect x='10' y='20' width='600' height='960' rx='30' fill='#4a9a5a'" + kStroke +
            "/><rect x='40' y='40' width='545' height='920' rx='16' fill='#fffaf0' stroke='#c8b890' "
            "stroke-width='4'/><path d='M92 40 L92 960' stroke='#f0b0a8' stroke-width='4'/>");
    // The rings are a separate picture of the same 640 x 1000 size as the page, so that something
    // can be laid between the two.
    std::string rings;
    // Gives twelve rings, from y = 90 to 904; the next would be at 978, past the limit. With its
    // thick stroke each reaches x = 83, short of the red margin line at 92.
    for (int y = 90; y <= 910; y += 74)
        rings += "<ellipse cx='44' cy='" + std::to_string(y) +
                 "' rx='34' ry='14' fill='none' stroke='#8a8f96' stroke-width='10'/>";
    add(out, "taccuino_barre.png", 640, 1000, rings);

    // Subtitles with no words, the same in every language.
    add(out, "main_subtitle_puzzle.png", 600, 120,
        K::panel(0, 0, 600, 120, 50, "#ffcf6a", "#f39c32", kInk, 8, "g") + K::icon("puzzle", 150, 20, 70, "#ffffff") +
            K::icon("puzzle", 265, 20, 70, "#ffffff") + K::icon("puzzle", 380, 20, 70, "#ffffff"));
    add(out, "main_subtitle_mappa.png", 600, 120,
        K::panel(0, 0, 600, 120, 50, "#a8e07a", "#5aa83a", kInk, 8, "g") + K::icon("bone", 150, 20, 70, "#ffffff") +
            K::icon("star", 265, 20, 70, "#ffffff") + K::icon("bone", 380, 20, 70, "#ffffff"));

    // Titles: the game's name in every language, and "palaeontology" under it.
    static const std::pair<const char*, const char*> subtitles[] = {
        {"en", "Paleontology"},  {"it", "Paleontologia"}, {"fr", "Paléontologie"}, {"de", "Paläontologie"},
        {"es", "Paleontología"}, {"pt", "Paleontologia"}, {"ru", "Палеонтология"}, {"zh", "古生物学"},
        {"ja", "古生物学"},      {"ko", "고생물학"}};
    // Makes two pictures for each language. The words are drawn as text, so the chosen font must
    // be there when the SVG is rendered.
    for (const auto& [lang, word] : subtitles) {
        // Chinese and Japanese share the same characters here, but their customary shapes differ
        // by region, so each gets its own font. Any other language falls back to Andika, so
        // another one in an East Asian script needs a branch of its own. `lang` is wrapped in a
        // string because == on two char pointers compares addresses and not letters.
        const std::string family = std::string(lang) == "ja"   ? "Noto Sans CJK JP"
                                   : std::string(lang) == "ko" ? "Noto Sans CJK KR"
                                   : std::string(lang) == "zh" ? "Noto Sans CJK SC"
                                                               : "Andika";
        // The drawing does not depend on the language; only the file name does, so a title can be
        // looked up by language code just as the subtitle is.
        add(out, "main_title_" + std::string(lang) + ".png", 600, 150,
            K::text(300, 108, 96, "Ossavale", "#ffcf3f", kInk, 14, "Andika") + K::icon("bone", 8, 44, 70, "#f6e9cc") +
                K::icon("bone", 522, 44, 70, "#f6e9cc"));
        add(out, "main_subtitle_paleontology_" + std::string(lang) + ".png", 600, 110,
            K::text(300, 78, 64, word, "#ffffff", kInk, 12, family));
    }
    // Says only that the list is complete; whether each SVG renders is not known at this point.
    return true;
}

}  // namespace assetgen
