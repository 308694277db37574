#include "tools/assetgen/art/UiArt.h"

#include "tools/assetgen/art/DinoStyle.h"
#include "tools/assetgen/art/SvgKit.h"

#include <cmath>
#include <utility>

namespace assetgen {

namespace {

using K = SvgKit;

constexpr const char* kOrange = "#f39c32";
constexpr const char* kGreen = "#7cc242";
constexpr const char* kRed = "#e8574a";
constexpr const char* kBlue = "#3fa7e0";
constexpr const char* kPurple = "#9b6bd3";
constexpr const char* kWood = "#b7793e";
constexpr const char* kCream = "#fff4dc";
// Many outlines below spell this colour out as #3b2a20 inside their markup, so changing the
// constant alone recolours only part of the set. The same holds for kCream and its #fff4dc.
constexpr const char* kInk = "#3b2a20";

SvgPicture round(const std::string& name, int size, const std::string& colour, const std::string& icon,
                 bool pressed = false) {
    return {name, size, size, K::roundButton(size, colour, icon, pressed)};
}

SvgPicture panelPicture(const std::string& name, int w, int h, const std::string& top, const std::string& bottom,
                        const std::string& border, const std::string& extra = {}) {
    // The border grows with the height but never drops below 6: a panel 750 high gets 18.75, while
    // one 120 high would get 3 and is raised to 6. The floor applies below a height of 240.
    const double bw = std::max(6.0, h * 0.025);
    return {name, w, h, K::doc(w, h, K::panel(0, 0, w, h, h * 0.08, top, bottom, border, bw, "p") + extra)};
}

// A wooden sign board with a cream face; the icon sits in the middle, or small in the lower
// right corner when a picture is laid on the face afterwards (see SceneArt).
std::string signBoard(int w, int h, const std::string& colour, const std::string& iconName, bool cornerIcon = false,
                      const std::string& face = kCream) {
    // Every measure is a fraction of w or h, so one function serves all sign sizes. At 320x230 the
    // board starts at (16, 11.5) and measures 288x207, which leaves an even margin for the
    // outline.
    std::string b = K::panel(w * 0.05, h * 0.05, w * 0.9, h * 0.9, h * 0.12, DinoStyle::darker(colour, 1.1), colour,
                             kInk, h * 0.03, "sb");
    b += "<rect x='" + K::num(w * 0.12) + "' y='" + K::num(h * 0.14) + "' width='" + K::num(w * 0.76) + "' height='" +
         K::num(h * 0.62) + "' rx='" + K::num(h * 0.08) + "' fill='" + face + "' stroke='" + kInk + "' stroke-width='" +
         K::num(h * 0.02) + "'/>";
    if (cornerIcon) {
        // The badge centre, 0.84 w and 0.76 h, lies on the lower edge of the face, since 0.14 +
        // 0.62 = 0.76. It is drawn after the face and so overlaps it.
        b += "<circle cx='" + K::num(w * 0.84) + "' cy='" + K::num(h * 0.76) + "' r='" + K::num(h * 0.15) + "' fill='" +
             colour + "' stroke='" + kInk + "' stroke-width='" + K::num(h * 0.02) + "'/>";
        // The icon is placed by its top left corner, hence half its size is taken off the badge
        // centre. For h = 230 the icon is 46 wide and starts 23 left of and above the centre.
        b += K::icon(iconName, w * 0.84 - h * 0.1, h * 0.76 - h * 0.1, h * 0.2, "#ffffff");
    } else {
        // The face runs from 0.14 h to 0.76 h, so its middle is 0.45 h and not half the board; the
        // icon is centred on that.
        b += K::icon(iconName, w * 0.5 - h * 0.26, h * 0.45 - h * 0.26, h * 0.52, DinoStyle::darker(colour, 0.7));
    }
    return K::doc(w, h, b);
}

// The badge on the other games' sign: a gold medal with a star and two ribbon tails, outlined in
// ink like every other sign, so that it reads as part of the sign and not as a gap in it.
std::string starBadge(int w, int h) {
    const double cx = w / 2.0, cy = h * 0.43, r = h * 0.32;
    const std::string ink =
        "' stroke='" + std::string(kInk) + "' stroke-width='" + K::num(h * 0.035) + "' stroke-linejoin='round'";
    auto tail = [&](double side) {
        const double x0 = cx + side * r * 0.25, x1 = cx + side * r * 0.85;
        return "<path d='M" + K::num(x0) + " " + K::num(cy + r * 0.5) + " L" + K::num(x1) + " " + K::num(h * 0.96) +
               " L" + K::num((x0 + x1) / 2) + " " + K::num(h * 0.86) + " L" + K::num(cx + side * r * 0.05) + " " +
               K::num(h * 0.93) + " L" + K::num(cx) + " " + K::num(cy + r * 0.6) + " Z' fill='" +
               DinoStyle::darker(kRed, 0.85) + ink + "/>";
    };
    std::string b = tail(-1) + tail(1);
    // A scalloped rim: a ring of small discs under the medal's face.
    for (int i = 0; i < 16; ++i) {
        const double a = i * 3.14159265358979 / 8;
        b += "<circle cx='" + K::num(cx + r * std::cos(a)) + "' cy='" + K::num(cy + r * std::sin(a)) + "' r='" +
             K::num(r * 0.2) + "' fill='" + kOrange + ink + "/>";
    }
    b += "<circle cx='" + K::num(cx) + "' cy='" + K::num(cy) + "' r='" + K::num(r) + "' fill='" + kOrange + "'/>";
    b += "<circle cx='" + K::num(cx) + "' cy='" + K::num(cy) + "' r='" + K::num(r * 0.8) + "' fill='#fff4dc" + ink +
         "/>";
    const double star = r * 1.4;
    b += "<g transform='translate(" + K::num(cx - star / 2) + " " + K::num(cy - star / 2 + star * 0.02) + ") scale(" +
         K::num(star / 100) + ")'><path d='M50 8 L62 38 L94 38 L68 58 L78 90 L50 70 L22 90 L32 58 L6 38 L38 38 Z' " +
         "fill='#ffcf3f' stroke='" + kInk + "' stroke-width='7' stroke-linejoin='round'/></g>";
    // A shine across the top of the face.
    b += "<path d='M" + K::num(cx - r * 0.5) + " " + K::num(cy - r * 0.45) + " Q" + K::num(cx) + " " +
         K::num(cy - r * 0.8) + " " + K::num(cx + r * 0.5) + " " + K::num(cy - r * 0.45) +
         "' fill='none' stroke='#ffffff' stroke-width='" + K::num(h * 0.03) +
         "' stroke-linecap='round' opacity='0.7'/>";
    return K::doc(w, h, b);
}

// The typed parameter lets callers pass a braced list in the member order name, width, height,
// svg. Taking it by value and moving it on avoids a second copy of the text.
void add(SvgPictures& out, SvgPicture p) {
    out.push_back(std::move(p));
}

}  // namespace

SvgPictures UiArt::pictures() {
    SvgPictures out;
    add(out, {"bg_white.png", 32, 32, K::doc(32, 32, "<rect width='32' height='32' fill='#ffffff'/>")});
    add(out, {"ui_bckgrayalpha.png", 32, 32,
              K::doc(32, 32, "<rect width='32' height='32' fill='#1e1410' opacity='0.55'/>")});

    // Round buttons and their pressed states.
    add(out, round("btn_back.png", 200, kOrange, "back"));
    add(out, round("btn_forward.png", 200, kGreen, "forward"));
    add(out, round("btn_paint.png", 200, kPurple, "brush"));
    add(out, round("btnok.png", 200, kGreen, "ok"));
    add(out, round("btncancel.png", 200, kRed, "cancel"));
    add(out, round("pause_btnPlay.png", 220, kGreen, "play"));
    add(out, round("pause_btnBack.png", 220, kOrange, "home"));
    add(out, round("info_close_btn.png", 140, kRed, "cancel"));
    add(out, round("kidscontrol_btn_close.png", 140, kRed, "cancel"));
    // Small enough to sit between the notebook's rings and its first line of text.
    add(out, round("X_taccuino.png", 90, kRed, "cancel"));
    add(out, round("btn_3D.png", 240, kBlue, "cube"));
    add(out, round("Eraser-icon.png", 160, "#f08fb0", "eraser"));
    add(out, round("save.png", 160, kBlue, "save"));
    add(out, round("magic-icon-pressed.png", 160, "#ffcf3f", "wand"));
    add(out, round("magic-icon.png", 160, "#9a9a9a", "wand", true));
    // The brush chooser: the paint page shows these at half its tool buttons' scale, in the bar's first column.
    add(out, round("btn_1.png", 300, kOrange, "brush"));
    add(out, round("btn_1_pop.png", 300, kOrange, "brush", true));
    add(out, round("btn_2.png", 300, kBlue, "star"));
    add(out, round("btn_2_pop.png", 300, kBlue, "star", true));
    add(out, round("btn_orange_big.png", 400, kOrange, "forward"));
    add(out, round("map_btn_adv.png", 180, kPurple, "games"));

    // The information panel and its controls.
    add(out, panelPicture("back_info.png", 1000, 750, "#fffaf0", "#f6dfb4", kWood));
    add(out, {"barre_info.png", 1000, 750,
              K::doc(1000, 750,
                     // Just outside the list's window (0.23 of the height above the middle, 0.42
                     // below it, 0.86 of the width), so the bars frame what scrolls.
                     "<rect x='70' y='188' width='860' height='14' rx='7' fill='" + std::string(kWood) +
                         "'/><rect x='70' y='690' width='860' height='14' rx='7' fill='" + kWood + "'/>")});
    add(out, panelPicture("cella_info.png", 400, 120, "#ffffff", "#fbeed3", "#d9a86a"));
    // The settings cell is the list's only cell: its parts are flat enough for the whole cell, the
    // reset button at its foot, to show in the list without scrolling (the longest explanation
    // runs to three lines).
    add(out, {"infobuttonbig.png", 420, 56, K::pillButton(420, 56, kOrange, "", false)});
    add(out, {"infobuttonbig_down.png", 420, 56, K::pillButton(420, 56, kOrange, "", true)});
    const std::string knobOff = "<circle cx='40' cy='40' r='26' fill='#ffffff' stroke='#3b2a20' stroke-width='5'/>";
    const std::string knobOn = "<circle cx='160' cy='40' r='26' fill='#ffffff' stroke='#3b2a20' stroke-width='5'/>";
    add(out, {"switch_off.png", 200, 80,
              K::doc(200, 80,
                     "<rect x='5' y='6' width='190' height='68' rx='34' fill='#b9b1a8' stroke='#3b2a20' "
                     "stroke-width='5'/>" +
                         knobOff)});
    add(out, {"switch_on.png", 200, 80,
              K::doc(200, 80,
                     "<rect x='5' y='6' width='190' height='68' rx='34' fill='" + std::string(kGreen) +
                         "' stroke='#3b2a20' stroke-width='5'/>" + knobOn)});
    add(out, {"icon_gear.png", 128, 80, K::doc(128, 80, K::icon("gear", 28, 4, 72, "#8a6a4a"))});

    // Message boxes and the pause box.
    // Message boxes write in white: a warm face dark enough to read it on.
    add(out, panelPicture("popupmessage.png", 800, 520, "#e8923a", "#c96f24", kWood));
    add(out, panelPicture("pause_background.png", 700, 700, "#fffaf0", "#f7e2b8", kWood,
                          K::icon("star", 300, 40, 100, "#ffcf3f")));

    // The parental gate: a sum to solve with number buttons.
    add(out, panelPicture("kidscontrol_panel.png", 800, 800, "#f2f7ff", "#cfe2f7", "#4a78a8"));
    add(out, panelPicture("kidscontrol_sfondo_somma.png", 560, 150, "#ffffff", "#eef4fb", "#4a78a8"));
    for (int n = 1; n <= 9; ++n) {
        const std::string label = K::text(65, 92, 76, std::to_string(n), "#ffffff", kInk, 8, "Andika");
        add(out, {"kidscontrol_btn_" + std::to_string(n) + ".png", 130, 130,
                  K::doc(130, 130,
                         "<circle cx='65' cy='68' r='58' fill='#2f5f8f'/><circle cx='65' cy='63' r='58' fill='" +
                             std::string(kBlue) + "' stroke='#3b2a20' stroke-width='5'/>" + label)});
    }

    // Home page signs.
    add(out, {"main_btn_puzzle.png", 320, 230, signBoard(320, 230, kOrange, "puzzle", true)});
    for (int i = 1; i <= 6; ++i) {
        // The sign's light bulbs: each picture lights a different set along the top edge.
        std::string bulbs;
        for (int b = 0; b < 6; ++b) {
            const bool lit = i == 6 ? true : (b + i) % 2 == 0;
            if (!lit) continue;
            bulbs += "<circle cx='" + K::num(48 + b * 45) +
                     "' cy='22' r='11' fill='#fff27a' stroke='#e0a020' stroke-width='4'/>";
            bulbs += "<circle cx='" + K::num(48 + b * 45) + "' cy='22' r='19' fill='#fff27a' opacity='0.3'/>";
        }
        add(out, {"main_luci" + std::to_string(i) + "_puzzle.png", 320, 230, K::doc(320, 230, bulbs)});
    }
    add(out, {"main_btn_ossa.png", 240, 240, signBoard(240, 240, kWood, "bone", true, "#d9a860")});
    add(out, {"main_btn_othergames.png", 220, 170, signBoard(220, 170, kPurple, "games")});
    add(out, round("main_btn_settings.png", 112, "#8a8a8a", "gear"));
    add(out, {"advplaceholder.png", 200, 150, starBadge(200, 150)});
    add(out, {"map_path_adv.png", 300, 200,
              K::doc(300, 200,
                     "<rect x='140' y='80' width='20' height='120' fill='#8a5a2a'/>" +
                         K::panel(20, 10, 260, 110, 20, "#fff4dc", "#f0d8a8", kWood, 8, "m") +
                         K::icon("games", 120, 30, 60, kPurple))});

    // Paint page: tool bars, pens and brushes.
    for (int bar = 1; bar <= 2; ++bar) {
        // Three or four columns, each a little wider than a tool button (1.2 times the bar's height).
        const int w = bar == 1 ? 630 : 840;
        add(out, {"barra_dx" + std::to_string(bar) + ".png", w, 160,
                  K::doc(w, 160, K::panel(0, 0, w, 160, 40, "#fff4dc", "#f0d2a0", kWood, 8, "b"))});
    }
    static const std::pair<int, const char*> pens[] = {
        {1, "#000000"},  {2, "#888887"},  {3, "#393be0"},  {4, "#0099ff"},  {5, "#00f6ff"},  {6, "#ffffff"},
        {7, "#ffff00"},  {8, "#ffe345"},  {9, "#ffb400"},  {10, "#ff0c00"}, {11, "#d64c96"}, {12, "#ff99cc"},
        {13, "#946519"}, {14, "#dbac6d"}, {15, "#18d757"}, {16, "#009634"}};
    for (const auto& [n, colour] : pens) {
        const std::string c = colour;
        // Tip to the left: the pens stick out of the right edge towards the picture, on narrow
        // screens by only a third of their length. So the tip is short and the coloured body starts
        // right behind it: that third is mostly the pen's colour. Two wrapper bands and a light
        // stripe make it a crayon where more of it shows.
        const std::string body =
            "<path d='M14 60 L32 29 L32 91 Z' fill='" + c +
            "' stroke='#3b2a20' stroke-width='5' stroke-linejoin='round'/>"
            "<rect x='30' y='24' width='172' height='72' rx='12' fill='" +
            c +
            "' stroke='#3b2a20' stroke-width='5'/>"
            "<path d='M104 26 L104 94 M176 26 L176 94' stroke='#3b2a20' stroke-width='4' opacity='0.35'/>"
            "<rect x='44' y='34' width='150' height='9' rx='4' fill='#ffffff' opacity='0.45'/>";
        add(out, {"pen_" + std::to_string(n) + ".png", 210, 120, K::doc(210, 120, body)});
    }
    add(out,
        {"pen_17.png", 210, 120,
         K::doc(
             210, 120,
             "<rect x='30' y='30' width='150' height='60' rx='16' fill='#4aa0e0' stroke='#3b2a20' stroke-width='5'/>"
             "<rect x='30' y='30' width='60' height='60' rx='16' fill='#f08fb0' stroke='#3b2a20' stroke-width='5'/>")});
    // Brush tips: soft round stamps; their heights set the point size.
    add(out, {"Brush_1.png", 64, 64,
              K::doc(64, 64,
                     "<radialGradient id='g'><stop offset='0.6' stop-color='#fff'/><stop offset='1' stop-color='#fff' "
                     "stop-opacity='0'/></radialGradient><circle cx='32' cy='32' r='31' fill='url(#g)'/>")});
    add(out, {"Brush_2.png", 64, 64, K::doc(64, 64, K::icon("star", 2, 2, 60, "#ffffff"))});
    add(out, {"Brush_3.png", 64, 64, K::doc(64, 64, "<circle cx='32' cy='32' r='30' fill='#ffffff'/>")});
    return out;
}

}  // namespace assetgen
