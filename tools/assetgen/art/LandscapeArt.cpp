#include "tools/assetgen/art/LandscapeArt.h"

#include "tools/assetgen/art/SvgKit.h"

#include <cmath>
#include <string>
#include <utility>

namespace assetgen {

namespace {

using K = SvgKit;
// Starts with a space because it is appended straight after a closed attribute.
const std::string kStroke = " stroke='#3b2a20' stroke-width='6' stroke-linejoin='round'";

// The gradient has the fixed id 'sky', so a document should hold one sky only; with a second, both
// rectangles would refer to the same id.
std::string sky(int w, int h, const std::string& top, const std::string& bottom) {
    return "<linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" + top +
           "'/><stop offset='1' stop-color='" + bottom + "'/></linearGradient><rect width='" + std::to_string(w) +
           "' height='" + std::to_string(h) + "' fill='url(#sky)'/>";
}

// Each step adds one quadratic arch that starts and ends at height y. Its control point lies 0 to
// 2 * amp above y, and such a curve rises half as far as its control point, so crests stay within
// amp of y and never dip below it. The fill runs down to 4000, deeper than the tallest picture
// here (1536).
std::string hills(int w, double y, const std::string& colour, double amp, double phase) {
    std::string d = "M0 " + K::num(y);
    // The step is an integer division, so w must be at least 8 or the loop never ends. For w =
    // 1024 it runs for x = 0, 128, ..., 1024; the ninth arch passes the right edge before the path
    // turns back to w.
    for (int x = 0; x <= w; x += w / 8)
        d += " Q" + K::num(x + w / 16.0) + " " + K::num(y - amp * (1 + std::sin(x * 0.01 + phase))) + " " +
             K::num(x + w / 8.0) + " " + K::num(y);
    return "<path d='" + d + " L" + std::to_string(w) + " 4000 L0 4000 Z' fill='" + colour + "'/>";
}

// x is near the left side of the trunk, whose foot spans x - 14 to x + 18; the crown sits at x +
// 22. Only the trunk follows height, the fronds have a fixed size. With palm(360, 720, 660) the
// top is y = 60 and the fronds start at (382, 66), which is 654 up from a bottom edge at 720.
std::string palm(double x, double groundY, double height) {
    const double top = groundY - height;
    std::string b = "<path d='M" + K::num(x - 14) + " " + K::num(groundY) + " C" + K::num(x - 10) + " " +
                    K::num(groundY - height * 0.5) + " " + K::num(x + 20) + " " + K::num(top + 40) + " " +
                    K::num(x + 10) + " " + K::num(top) + " L" + K::num(x + 34) + " " + K::num(top) + " C" +
                    K::num(x + 44) + " " + K::num(top + 40) + " " + K::num(x + 16) + " " +
                    K::num(groundY - height * 0.5) + " " + K::num(x + 18) + " " + K::num(groundY) +
                    " Z' fill='#a8743e'" + kStroke + "/>";
    for (int i = 0; i < 6; ++i) {
        // The six angles run from -2.8 to 0 radians; since y grows downwards, negative angles
        // point up. The extra 60 in ey makes the tips droop: the last frond, at angle 0, ends at
        // top + 70.
        const double a = -2.8 + i * 0.56;
        const double ex = x + 22 + 150 * std::cos(a), ey = top + 10 + 110 * std::sin(a) + 60;
        // Each frond is a closed leaf: one curve out to the tip, and a second back to the crown 10
        // units lower, with its control point 50 units lower, which gives the leaf its thickness.
        b += "<path d='M" + K::num(x + 22) + " " + K::num(top + 6) + " Q" + K::num((x + 22 + ex) / 2) + " " +
             K::num(top - 60) + " " + K::num(ex) + " " + K::num(ey) + " Q" + K::num((x + 22 + ex) / 2) + " " +
             K::num(top - 10) + " " + K::num(x + 22) + " " + K::num(top + 16) + " Z' fill='#5bb040'" + kStroke + "/>";
    }
    return b;
}

// (x, y) is the foot of the leaf and the tip is 150 * s above it. The scale goes into the
// coordinates and not into a transform, so the outline keeps its width of 6 at any size.
std::string fern(double x, double y, double s) {
    return "<path d='M" + K::num(x) + " " + K::num(y) + " C" + K::num(x - 60 * s) + " " + K::num(y - 80 * s) + " " +
           K::num(x - 20 * s) + " " + K::num(y - 140 * s) + " " + K::num(x) + " " + K::num(y - 150 * s) + " C" +
           K::num(x + 20 * s) + " " + K::num(y - 140 * s) + " " + K::num(x + 60 * s) + " " + K::num(y - 80 * s) + " " +
           K::num(x) + " " + K::num(y) + " Z' fill='#4a9a3a'" + kStroke + "/>";
}

// Here a transform can do the scaling, because the shape has no outline that would grow with it.
std::string cloud(double x, double y, double s) {
    return "<g transform='translate(" + K::num(x) + " " + K::num(y) + ") scale(" + K::num(s) +
           ")'><path d='M20 60 C0 60 0 30 24 28 C26 6 60 0 74 18 C86 0 124 4 126 30 C150 30 150 60 130 60 Z' "
           "fill='#ffffff' opacity='0.9'/></g>";
}

// Positions are fractions of w and h so that one composition serves each aspect ratio. `extra` is
// SVG text painted last, over everything else; it may be empty.
SvgPicture jungle(const std::string& name, int w, int h, const std::string& extra) {
    std::string b =
        sky(w, h, "#8fd3f4", "#fdf1c8") + cloud(w * 0.1, h * 0.08, w / 700.0) + cloud(w * 0.6, h * 0.14, w / 900.0);
    b += hills(w, h * 0.62, "#9ccf6a", h * 0.05, 0.5) + hills(w, h * 0.74, "#7cbc4a", h * 0.04, 2.0);
    b += palm(w * 0.08, h * 0.8, h * 0.5) + palm(w * 0.88, h * 0.82, h * 0.46);
    b += fern(w * 0.2, h * 0.86, h / 600.0) + fern(w * 0.75, h * 0.9, h / 700.0);
    return {name, w, h, K::doc(w, h, b + extra)};
}

// The curtain: a leafy jungle drape with a bamboo edge on the side that meets the other panel.
SvgPicture curtain(const std::string& name, int w, int h, bool left) {
    std::string b = "<rect width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='#3f8a3a'/>";
    for (int i = 0; i < 8; ++i) {
        // Fold lines run through the middle of eight equal strips.
        const double x = w * (i + 0.5) / 8;
        b += "<path d='M" + K::num(x) + " 0 C" + K::num(x - w / 20.0) + " " + K::num(h * 0.5) + " " +
             K::num(x + w / 20.0) + " " + K::num(h * 0.7) + " " + K::num(x) + " " + K::num(h) +
             "' fill='none' stroke='#2f6e2c' stroke-width='" + K::num(w / 24.0) + "'/>";
    }
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 4; ++i) {
            // Odd rows shift by half a column, so the leaves are staggered: the first leaf is at w
            // / 16 in row 0 and at 3w / 16 in row 1. The tilt flips with the parity of i + j, so
            // neighbours in a row lean opposite ways.
            const double cx = w * (i + 0.25 + 0.5 * (j % 2)) / 4, cy = h * (j + 0.5) / 10;
            b += "<ellipse cx='" + K::num(cx) + "' cy='" + K::num(cy) + "' rx='" + K::num(w / 14.0) + "' ry='" +
                 K::num(h / 34.0) + "' fill='#5bb040' transform='rotate(" + std::to_string((i + j) % 2 ? 30 : -30) +
                 " " + K::num(cx) + " " + K::num(cy) + ")'/>";
        }
    // The left panel has its bamboo on the right and the right panel on the left. It is drawn
    // after the leaves to cover those that reach into the edge.
    const double edge = left ? w - w / 14.0 : 0;
    b += "<rect x='" + K::num(edge) + "' y='0' width='" + K::num(w / 14.0) + "' height='" + std::to_string(h) +
         "' fill='#d9b45a'" + kStroke + "/>";
    // Starting at 1 and stopping before 8 gives seven joints, none at the very top or bottom.
    for (int j = 1; j < 8; ++j)
        b += "<rect x='" + K::num(edge) + "' y='" + K::num(h * j / 8.0) + "' width='" + K::num(w / 14.0) +
             "' height='8' fill='#a8843a'/>";
    return {name, w, h, K::doc(w, h, b)};
}

// A rounded grassy mound (drawing coordinates): the trees' things stand on these, so the layer
// has no straight edge anywhere and its sides stay transparent.
std::string mound(double cx, double cy, double rx, double ry) {
    return "<ellipse cx='" + K::num(cx) + "' cy='" + K::num(cy) + "' rx='" + K::num(rx) + "' ry='" + K::num(ry) +
           "' fill='#79b94a'" + kStroke + "/><ellipse cx='" + K::num(cx - rx * 0.2) + "' cy='" + K::num(cy - ry * 0.3) +
           "' rx='" + K::num(rx * 0.55) + "' ry='" + K::num(ry * 0.35) + "' fill='#92cc5e'/>";
}

// A slim tree whose trunk the chameleon clings to; it keeps within x +- 62 of its trunk.
std::string trunkTree(double x, double groundY, double top) {
    return "<path d='M" + K::num(x - 24) + " " + K::num(groundY) + " C" + K::num(x - 18) + " " +
           K::num((groundY + top) / 2) + " " + K::num(x - 26) + " " + K::num(top + 60) + " " + K::num(x - 10) + " " +
           K::num(top) + " L" + K::num(x + 16) + " " + K::num(top) + " C" + K::num(x + 28) + " " + K::num(top + 60) +
           " " + K::num(x + 22) + " " + K::num((groundY + top) / 2) + " " + K::num(x + 28) + " " + K::num(groundY) +
           " Z' fill='#8a6a4a'" + kStroke + "/><ellipse cx='" + K::num(x) + "' cy='" + K::num(top - 40) +
           "' rx='58' ry='92' fill='#5bb040'" + kStroke + "/><ellipse cx='" + K::num(x - 14) + "' cy='" +
           K::num(top - 70) + "' rx='26' ry='40' fill='#7cc85a'/>";
}

// The professor hides behind this bush and pops up over it.
std::string bush(double cx, double top, double halfWidth, double bottom) {
    std::string b = "<path d='M" + K::num(cx - halfWidth) + " " + K::num(bottom);
    const int lobes = 5;
    for (int i = 0; i < lobes; ++i) {
        const double x0 = cx - halfWidth + 2 * halfWidth * i / lobes, x1 = x0 + 2 * halfWidth / lobes;
        const double lift = (i == 0 || i == lobes - 1) ? 60 : (i == 2 ? 0 : 24);
        b += " C" + K::num(x0) + " " + K::num(top + lift - 40) + " " + K::num(x1) + " " + K::num(top + lift - 40) +
             " " + K::num(x1) + " " + K::num(top + lift + 20);
    }
    b += " L" + K::num(cx + halfWidth) + " " + K::num(bottom) + " Z' fill='#4f9a36'" + kStroke + "/>";
    for (int i = 0; i < 7; ++i)
        b += "<circle cx='" + K::num(cx - halfWidth * 0.7 + i * halfWidth * 0.23) + "' cy='" +
             K::num(top + 70 + (i % 2) * 50) + "' r='9' fill='#e8574a'/>";
    return b;
}

// The puzzle page's five landscape layers. The page places them by fixed fractions of the screen
// and puts the scenery at fixed points of the trees (1300 x 1100) and volcano (884 x 768) pictures,
// y up from the picture's bottom: professor (950, 320), egg (80, 270), coconuts (390, 655) and
// (370, 635), chameleon (1219, 380) with its eyes near (1187, 297); pterodactyl (245, 543), crater
// (442, 640). The sizes are chosen so that those points stay on screen, clear of the corner buttons
// and the plate, in every aspect class and at every drift, and no drift shows a layer's edge:
// - the trees and the volcano have transparent sides; the trees' things stand on rounded mounds;
// - the mountains are wide enough for their drift on an 18:9 screen, and their meadow band has the
//   colour of the sky picture's meadow, where their lower edge falls;
// - the nearest layer carries the foreground grass from its top line down past the screen's bottom.
void puzzleLandscape(SvgPictures& out) {
    const std::string meadow = "#9ccf6a";
    out.push_back({"bg_puzzle6.png", 256, 256,
                   K::doc(256, 256,
                          "<linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#7cc8f0'/>"
                          "<stop offset='1' stop-color='#fdecc0'/></linearGradient><rect width='256' height='205' "
                          "fill='url(#sky)'/><rect y='204' width='256' height='52' fill='" +
                              meadow + "'/>")});

    // Mountains: 2400 x 500; the lowest fifth is meadow.
    std::string ridge = "M0 420 L0 300";
    const double peaks[][2] = {{160, 140}, {330, 260},  {560, 70},   {790, 250},  {980, 130},  {1190, 280},
                               {1410, 90}, {1640, 250}, {1840, 150}, {2060, 270}, {2250, 110}, {2400, 250}};
    for (const auto& p : peaks) ridge += " L" + K::num(p[0]) + " " + K::num(p[1]);
    ridge += " L2400 420 Z";
    std::string snow;
    for (const auto& p : peaks)
        if (p[1] < 160)
            snow += "<path d='M" + K::num(p[0]) + " " + K::num(p[1]) + " L" + K::num(p[0] + 55) + " " +
                    K::num(p[1] + 64) + " L" + K::num(p[0] + 20) + " " + K::num(p[1] + 52) + " L" + K::num(p[0] - 10) +
                    " " + K::num(p[1] + 70) + " L" + K::num(p[0] - 55) + " " + K::num(p[1] + 64) +
                    " Z' fill='#ffffff'/>";
    out.push_back(
        {"bg_puzzle5.png", 2400, 500,
         K::doc(2400, 500,
                "<path d='" + ridge + "' fill='#a9b8d0' stroke='#7d8fb0' stroke-width='8' stroke-linejoin='round'/>" +
                    snow + "<rect y='400' width='2400' height='100' fill='" + meadow + "'/>" +
                    hills(2400, 404, meadow, 14, 0.8))});

    // Volcano: 884 x 768, crater at x = 442, 640 px above the bottom edge; transparent either side.
    out.push_back(
        {"bg_puzzle3.png", 884, 768,
         K::doc(884, 768,
                "<path d='M40 768 L370 140 C400 118 484 118 514 140 L844 768 Z' fill='#9a6a4a'" + kStroke +
                    "/><path d='M370 140 C400 170 484 170 514 140 C484 118 400 118 370 140 Z' fill='#e8574a'" +
                    kStroke +
                    "/><path d='M400 150 C380 260 420 300 392 380 M480 150 C500 250 470 300 500 360' fill='none' "
                    "stroke='#f39c32' stroke-width='14' stroke-linecap='round'/>")});

    // Trees: 1300 x 1100 (drawing y = 1100 - the page's y).
    std::string trees;
    trees += mound(380, 1040, 150, 46) + palm(358, 1040, 610);
    trees += mound(110, 962, 100, 38) + fern(50, 950, 0.5) + fern(200, 955, 0.45);
    trees += mound(950, 1050, 230, 40) + bush(950, 840, 200, 1060);
    trees += mound(1236, 1050, 58, 36) + trunkTree(1236, 1050, 330);
    trees += fern(640, 1060, 0.8) + mound(640, 1070, 70, 20);
    out.push_back({"bg_puzzle2.png", 1300, 1100, K::doc(1300, 1100, trees)});

    // Nearest layer: 2048 x 800, hung from the middle of the screen; open above its grass, whose top
    // line stays between 380 and 404 px from the picture's top.
    std::string near = "<path d='M0 404";
    for (int x = 0; x <= 2048; x += 128)
        near += " Q" + K::num(x + 64) + " " + K::num(380) + " " + K::num(x + 128) + " " + K::num(404);
    near += " L2048 800 L0 800 Z' fill='#6aa83a'/>";
    near += hills(2048, 520, "#5e9a34", 20, 1.7) + fern(1960, 420, 0.7) + fern(1880, 430, 0.5);
    out.push_back({"bg_puzzle1.png", 2048, 800, K::doc(2048, 800, near)});
}

}  // namespace

SvgPictures LandscapeArt::pictures(const SceneLayout& layout) {
    SvgPictures out;
    struct Aspect {
        const char* suffix;
        int w, h;        // splash size
        int refW, refH;  // curtain reference size
    };
    static const Aspect aspects[] = {{"_4_3", 1024, 768, 1024, 768},
                                     {"_16_10", 1280, 800, 960, 640},
                                     {"_16_9", 1366, 768, 1136, 640},
                                     {"_18_9", 1536, 768, 2048, 976}};
    for (const Aspect& a : aspects) {
        const std::string title =
            K::text(a.w / 2.0, a.h * 0.45, a.h * 0.2, "Ossavale", "#ffcf3f", "#3b2a20", a.h * 0.025);
        out.push_back(jungle(std::string("splash") + a.suffix + ".jpg", a.w, a.h, title));
        out.push_back(curtain(std::string("TransazioneA") + a.suffix + ".png", a.refW / 2 + 4, a.refH, true));
        out.push_back(curtain(std::string("TransazioneB") + a.suffix + ".png", a.refW / 2 + 4, a.refH, false));
    }
    out.push_back(jungle("bg_main.jpg", 1024, 768, ""));
    out.push_back(jungle("bg_main_puzzle.jpg", 1024, 768, hills(1024, 700, "#c9a15a", 14, 1.0)));

    // Bones page: a sandy museum floor with a name board at (512, 700) and a length tag at (770, 18),
    // narrow enough to stay clear of the widest bone tray (from 0.81 of the width). The board holds
    // the longest name (ten Japanese signs at a fourteenth of the height, 4:3) tilted as the page
    // tilts it, 5 degrees, with room to spare on every side.
    out.push_back(
        {"bg_ossa.jpg", 1024, 768,
         K::doc(1024, 768,
                sky(1024, 768, "#f6e7c8", "#e2c48e") + "<rect y='560' width='1024' height='208' fill='#d4ac6a'/>" +
                    "<rect x='202' y='638' width='620' height='124' rx='22' fill='#b7793e'" + kStroke + "/>" +
                    "<rect x='712' y='0' width='116' height='44' rx='10' fill='#fff4dc'" + kStroke + "/>" +
                    "<path d='M0 560 L1024 560' stroke='#b08a50' stroke-width='8'/>")});
    out.push_back(
        {"bg_paint.jpg", 1024, 768,
         K::doc(1024, 768,
                sky(1024, 768, "#fdf3e0", "#f4dcc0") + "<rect x='40' y='40' width='944' height='688' rx='30' "
                                                       "fill='#ffffff' stroke='#e6c9a0' stroke-width='12'/>")});
    // Dig site: layered earth with a crate at (885, 480) that receives the bones.
    std::string dig = sky(1024, 768, "#c9955a", "#8a5a30");
    for (int i = 0; i < 40; ++i)
        dig += "<circle cx='" + std::to_string((i * 397) % 1024) + "' cy='" + std::to_string((i * 211) % 768) +
               "' r='" + std::to_string(4 + i % 6) + "' fill='#7a4e28' opacity='0.5'/>";
    // A hollow at the foot of each pit's mound (the mound's base lies 0.42 of its height below its middle).
    for (const auto& [x, y] : layout.digPits)
        dig += "<ellipse cx='" + K::num(x) + "' cy='" + K::num(768 - y + 66) +
               "' rx='86' ry='24' fill='#6e4622' opacity='0.35'/>";
    dig += "<rect x='805' y='420' width='160' height='120' rx='10' fill='#b7793e'" + kStroke +
           "/><path d='M805 460 L965 460 M805 500 L965 500' stroke='#8a5a2a' stroke-width='6'/>";
    out.push_back({"bg_scavo.png", 1024, 768, K::doc(1024, 768, dig)});

    // Expedition map: one big island; the dig sites of tools/assetgen/data/layout.json lie on land,
    // joined in path order by a dotted trail.
    std::string map = "<rect width='2048' height='1536' fill='#6cc4e8'/>";
    for (int i = 0; i < 30; ++i)
        map += "<path d='M" + std::to_string((i * 331) % 2000) + " " + std::to_string((i * 577) % 1500) +
               " q20 -14 40 0 q20 14 40 0' fill='none' stroke='#9adcf4' stroke-width='6'/>";
    map +=
        "<path d='M90 400 C70 200 260 90 600 96 C900 60 1200 110 1500 84 C1800 70 1980 220 1960 460 C1990 760 1940 "
        "1060 1960 1240 C1960 1420 1760 1470 1480 1440 C1160 1480 860 1430 560 1456 C260 1470 80 1380 96 1160 C60 900 "
        "110 650 90 400 Z' fill='#f2d98e'" +
        kStroke + "/>";
    map +=
        "<path d='M150 420 C140 250 300 150 600 156 C900 124 1200 170 1500 146 C1760 136 1910 260 1896 470 C1920 760 "
        "1880 1050 1896 1230 C1890 1370 1740 1404 1480 1380 C1160 1414 860 1370 560 1396 C300 1404 150 1330 160 1160 "
        "C130 900 170 650 150 420 Z' fill='#9ccf6a'/>";
    map +=
        "<path d='M640 560 L760 420 L880 560 Z M820 580 L960 390 L1100 580 Z M1240 560 L1340 450 L1440 560 Z' "
        "fill='#a89a8a'" +
        kStroke + "/>";
    map += "<path d='M760 420 L800 470 L720 470 Z M960 390 L1010 450 L910 450 Z' fill='#ffffff'/>";
    map +=
        "<path d='M120 1000 C400 930 600 1010 900 960 C1200 910 1500 1010 1930 950' fill='none' stroke='#6cc4e8' "
        "stroke-width='24' stroke-linecap='round' opacity='0.8'/>";
    map +=
        "<path d='M120 560 C400 520 640 600 1000 560 C1300 520 1600 600 1930 560' fill='none' stroke='#6cc4e8' "
        "stroke-width='20' stroke-linecap='round' opacity='0.7'/>";
    for (int i = 0; i < 40; ++i) {
        const double x = 220 + (i * 613) % 1620, y = 200 + (i * 419) % 1150;
        map += "<circle cx='" + K::num(x) + "' cy='" + K::num(y) +
               "' r='24' fill='#5aa83a' stroke='#3f7a2a' stroke-width='5'/>";
    }
    std::string trail;
    for (const auto& [x, y] : layout.mapSites) trail += (trail.empty() ? "M" : " L") + K::num(x) + " " + K::num(y);
    map += "<path d='" + trail +
           "' fill='none' stroke='#8a5a2a' stroke-width='12' stroke-dasharray='4 26' stroke-linecap='round' "
           "stroke-linejoin='round'/>";
    out.push_back({"bg_main_arch.jpg", 2048, 1536, K::doc(2048, 1536, map)});

    puzzleLandscape(out);
    return out;
}

}  // namespace assetgen
