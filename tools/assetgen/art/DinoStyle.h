// The three looks one dinosaur drawing is rendered in, as CSS sheets over the class
// names the SVG sources use (body, bodyfar, belly, accent, accentfar, claw, eyewhite,
// pupil, shine, cheek, mouth, tooth, line, deco):
// - colour: the friendly flat picture, warm outline, palette from dinosaurs.json;
// - line: white shapes with thick black outlines, later turned into the colouring page;
// - bone: fossil cream and brown for the skeleton parts.
// Plain value functions; nothing is owned.
#pragma once

#include <string>

namespace assetgen {

struct DinoPalette {
    std::string body = "#8a8a8a";
    std::string belly = "#dddddd";
    std::string accent = "#555555";
};

class DinoStyle {
public:
    static std::string colour(const DinoPalette& palette);
    static std::string line();
    static std::string bone();
    // "#rrggbb" scaled towards black by `factor` (0.8 = 20 % darker); other text is returned unchanged.
    static std::string darker(const std::string& hex, double factor);
};

}  // namespace assetgen
