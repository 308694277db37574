// Small builders of SVG text for the pictures made from parameters: a document of a
// given size, rounded panels, glossy round and pill buttons with their pressed look,
// text in the game's fonts, and a library of icon paths drawn in a 100 x 100 box.
// Pure functions returning text; nothing is owned and nothing fails.
#pragma once

#include <string>

namespace assetgen {

class SvgKit {
public:
    static std::string num(double v);
    static std::string doc(int width, int height, const std::string& body, const std::string& defs = {});
    // A rounded rectangle with a soft drop shadow, filled top-to-bottom from `top` to `bottom`.
    static std::string panel(double x, double y, double w, double h, double radius, const std::string& top,
                             const std::string& bottom, const std::string& border, double borderWidth,
                             const std::string& id);
    // A round candy button filling a size x size picture; pressed = darker and sunk.
    static std::string roundButton(int size, const std::string& colour, const std::string& icon, bool pressed);
    // A pill-shaped button with a label or an icon, filling w x h.
    static std::string pillButton(int w, int h, const std::string& colour, const std::string& content, bool pressed);
    // An icon from the library (see the .cpp for names) placed in the box, in `colour`.
    static std::string icon(const std::string& name, double x, double y, double size, const std::string& colour);
    static std::string text(double x, double y, double size, const std::string& text, const std::string& fill,
                            const std::string& stroke = "#5a3a1a", double strokeWidth = 0,
                            const std::string& family = "Andika", const std::string& anchor = "middle");
    static std::string escape(const std::string& text);
    // The document with a <style> sheet added right after its opening <svg> tag.
    static std::string withStyle(const std::string& svg, const std::string& css);
};

}  // namespace assetgen
