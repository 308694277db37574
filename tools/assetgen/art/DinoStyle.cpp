/*
 * Builds CSS text for the drawing's classes, one sheet for each look. Each sheet opens with a rule
 * over the shape elements in kShapes that sets the outline, and the class rules after it win
 * because a class selector outranks an element selector. colour() takes its fills from the palette
 * and passes body and accent through darker() for the far and decoration shades.
 */
#include "tools/assetgen/art/DinoStyle.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {
constexpr const char* kOutline = "#3b2a20";
constexpr const char* kShapes = "path,circle,ellipse,rect,polygon,polyline";
}  // namespace

std::string DinoStyle::darker(const std::string& hex, double factor) {
    unsigned r = 0, g = 0, b = 0;
    if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b) != 3) return hex;
    // Clamping holds a channel to 0..255, so it prints as two digits and the result fits the
    // eight-byte buffer: 138 (8a) at 0.8 gives 110.4, cut to 110 (6e).
    auto scale = [factor](unsigned c) { return static_cast<unsigned>(std::clamp(c * factor, 0.0, 255.0)); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", scale(r), scale(g), scale(b));
    return out;
}

std::string DinoStyle::colour(const DinoPalette& p) {
    std::string css =
        std::string(kShapes) + "{stroke:" + kOutline + ";stroke-width:6;stroke-linejoin:round;stroke-linecap:round}";
    css += ".body{fill:" + p.body + "}";
    css += ".bodyfar{fill:" + darker(p.body, 0.8) + "}";
    css += ".belly{fill:" + p.belly + "}";
    css += ".accent{fill:" + p.accent + "}";
    css += ".accentfar{fill:" + darker(p.accent, 0.8) + "}";
    css += ".deco{fill:" + darker(p.body, 0.85) + ";stroke:none}";
    css += ".claw{fill:#fff3dc}.tooth{fill:#ffffff;stroke-width:3}";
    css += ".eyewhite{fill:#ffffff}.pupil{fill:#2a1c14;stroke:none}.shine{fill:#ffffff;stroke:none}";
    css += ".cheek{fill:#ff8c7a;stroke:none;opacity:0.45}";
    css += ".mouth{fill:#9c3b3b}.tongue{fill:#e86a6a;stroke-width:4}";
    css += ".line{fill:none}";
    return css;
}

std::string DinoStyle::line() {
    // The !important marks let these values beat inline styles too; .pupil and .line need the mark
    // as well, or the white fill would win over them.
    std::string css = std::string(kShapes) +
                      "{fill:#ffffff !important;stroke:#000000 !important;stroke-width:7px !important;"
                      "stroke-linejoin:round;stroke-linecap:round;opacity:1 !important}";
    css += ".pupil{fill:#000000 !important}";
    css += ".shine,.cheek,.deco{display:none}";
    css += ".line{fill:none !important}";
    return css;
}

std::string DinoStyle::bone() {
    std::string css = std::string(kShapes) +
                      "{fill:#f6e9cc;stroke:#7a5a3a;stroke-width:6;stroke-linejoin:round;stroke-linecap:round}";
    // Classes neither hidden nor recoloured here, such as body and claw, keep the cream fill of
    // the shape rule.
    css += ".belly,.shine,.cheek,.pupil,.mouth,.tongue,.line,.deco{display:none}";
    css += ".eyewhite{fill:#6b4f35;stroke:#7a5a3a}";
    css += ".tooth{fill:#fffaf0;stroke-width:3}";
    return css;
}

}  // namespace assetgen
