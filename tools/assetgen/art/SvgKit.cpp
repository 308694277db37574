/*
 * Builds SVG by joining strings, with num() formatting the computed coordinates. The button
 * methods produce whole documents through doc(), while panel(), text() and icon() return fragments
 * to be placed in a body. Only text() escapes what it is given; colours, ids, styles and body
 * content go in as they are and must already be valid SVG. No state is shared apart from the
 * constant icon table, so calls may come in any order.
 */
#include "tools/assetgen/art/SvgKit.h"

#include "tools/assetgen/art/DinoStyle.h"

#include <cstdio>
#include <map>

namespace assetgen {

std::string SvgKit::num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The viewBox equals the pixel size, so one unit in the body is one pixel at the document's own
// size. An empty defs leaves the element out.
std::string SvgKit::doc(int width, int height, const std::string& body, const std::string& defs) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\">" +
           (defs.empty() ? "" : "<defs>" + defs + "</defs>") + body + "</svg>";
}

// The sheet goes right behind the first closing bracket after the opening tag's start. Text
// without such a tag comes back unchanged, with the style dropped.
std::string SvgKit::withStyle(const std::string& svg, const std::string& css) {
    const size_t open = svg.find("<svg");
    const size_t end = open == std::string::npos ? std::string::npos : svg.find('>', open);
    if (end == std::string::npos) return svg;
    return svg.substr(0, end + 1) + "<style>" + css + "</style>" + svg.substr(end + 1);
}

// Each input character is looked at once, so the ampersand of an inserted entity is not escaped
// again. Quotes are left alone, which suits element text but not attribute values.
std::string SvgKit::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The shadow is written first so that the face covers it. For a 200 x 100 panel at 0, 0 with bw
// 10, the face with its border reaches 194, 92 and the shadow 196, 100, so 2 units show at the
// right and 8 below. The id must be unique within the document, because the fill finds its
// gradient by it.
std::string SvgKit::panel(double x, double y, double w, double h, double r, const std::string& top,
                          const std::string& bottom, const std::string& border, double bw, const std::string& id) {
    return "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
           top + "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></linearGradient>" + "<rect x=\"" +
           num(x + bw * 0.6) + "\" y=\"" + num(y + bw * 1.2) + "\" width=\"" + num(w - bw) + "\" height=\"" +
           num(h - bw * 1.2) + "\" rx=\"" + num(r) + "\" fill=\"#3b2a20\" opacity=\"0.28\"/>" + "<rect x=\"" +
           num(x + bw / 2) + "\" y=\"" + num(y + bw / 2) + "\" width=\"" + num(w - bw * 1.6) + "\" height=\"" +
           num(h - bw * 1.8) + "\" rx=\"" + num(r) + "\" fill=\"url(#" + id + ")\" stroke=\"" + border +
           "\" stroke-width=\"" + num(bw) + "\"/>";
}

std::string SvgKit::roundButton(int size, const std::string& colour, const std::string& iconName, bool pressed) {
    // At size 100 the centre is 50 and the radius 44, and the outline reaches 45.75 from the
    // centre. Sunk by 3 the face ends at 98.75, still inside the picture, so a larger radius or
    // sink has little room left.
    const double s = size, c = s / 2, r = s * 0.44;
    const std::string face = pressed ? DinoStyle::darker(colour, 0.82) : colour;
    const double sink = pressed ? s * 0.03 : 0;
    std::string b;
    // The gloss is a white gradient fading out halfway, laid over the face later. Its fixed id is
    // enough because each button is a document of its own.
    b += "<defs><radialGradient id=\"rb\" cx=\"0.4\" cy=\"0.3\" r=\"0.8\"><stop offset=\"0\" stop-color=\"#ffffff\" "
         "stop-opacity=\"0.55\"/><stop offset=\"0.5\" stop-color=\"#ffffff\" "
         "stop-opacity=\"0\"/></radialGradient></defs>";
    // The darker disc below the face gives the raised button its thickness. A pressed button
    // leaves it out and moves the face down almost as far.
    if (!pressed)
        b += "<circle cx=\"" + num(c) + "\" cy=\"" + num(c + s * 0.035) + "\" r=\"" + num(r) + "\" fill=\"" +
             DinoStyle::darker(colour, 0.55) + "\"/>";
    b += "<circle cx=\"" + num(c) + "\" cy=\"" + num(c + sink) + "\" r=\"" + num(r) + "\" fill=\"" + face +
         "\" stroke=\"#3b2a20\" stroke-width=\"" + num(s * 0.035) + "\"/>";
    b += "<circle cx=\"" + num(c) + "\" cy=\"" + num(c + sink) + "\" r=\"" + num(r * 0.96) + "\" fill=\"url(#rb)\"/>";
    // The icon's square has side 1.24 r and is centred on the face, moving with it: at size 100 it
    // starts at 22.72 and is 54.56 wide. An unknown icon name leaves the button blank.
    b += icon(iconName, c - r * 0.62, c - r * 0.62 + sink, r * 1.24, "#ffffff");
    return doc(size, size, b);
}

// At height 100 the border is 5, the face spans 5 to 89 and the darker side beneath it 11 to 95,
// so 6 units of side show. Pressing drops that side and lowers the face by 4. content is ready SVG
// in the button's own w x h coordinates, so a label has to be escaped before it is passed.
std::string SvgKit::pillButton(int w, int h, const std::string& colour, const std::string& content, bool pressed) {
    const std::string face = pressed ? DinoStyle::darker(colour, 0.82) : colour;
    const double sink = pressed ? h * 0.04 : 0, bw = h * 0.05;
    std::string b;
    if (!pressed)
        b += "<rect x=\"" + num(bw) + "\" y=\"" + num(bw + h * 0.06) + "\" width=\"" + num(w - 2 * bw) +
             "\" height=\"" + num(h - 2 * bw - h * 0.06) + "\" rx=\"" + num(h * 0.4) + "\" fill=\"" +
             DinoStyle::darker(colour, 0.55) + "\"/>";
    // Face, highlight and content share one group, so the press offset moves them together.
    b += "<g transform=\"translate(0 " + num(sink) + ")\"><rect x=\"" + num(bw) + "\" y=\"" + num(bw) + "\" width=\"" +
         num(w - 2 * bw) + "\" height=\"" + num(h - 2 * bw - h * 0.06) + "\" rx=\"" + num(h * 0.4) + "\" fill=\"" +
         face + "\" stroke=\"#3b2a20\" stroke-width=\"" + num(bw) + "\"/>";
    // The highlight is inset by 0.3 h at both ends, so w must exceed 0.6 h for it to have a width.
    b += "<rect x=\"" + num(h * 0.3) + "\" y=\"" + num(h * 0.14) + "\" width=\"" + num(w - h * 0.6) + "\" height=\"" +
         num(h * 0.2) + "\" rx=\"" + num(h * 0.1) + "\" fill=\"#ffffff\" opacity=\"0.35\"/>";
    b += content + "</g>";
    return doc(w, h, b);
}

// y is the baseline, not the top, and x is the point that anchor refers to: the middle of the line
// by default.
std::string SvgKit::text(double x, double y, double size, const std::string& t, const std::string& fill,
                         const std::string& stroke, double strokeWidth, const std::string& family,
                         const std::string& anchor) {
    std::string out = "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-family=\"" + family + "\" font-size=\"" +
                      num(size) + "\" font-weight=\"bold\" text-anchor=\"" + anchor + "\" fill=\"" + fill + "\"";
    // Without a width the stroke colour has no effect. The stroke is painted before the fill, so
    // the outline grows outward and does not thin the letters.
    if (strokeWidth > 0)
        out += " stroke=\"" + stroke + "\" stroke-width=\"" + num(strokeWidth) +
               "\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
    return out + ">" + escape(t) + "</text>";
}

std::string SvgKit::icon(const std::string& name, double x, double y, double size, const std::string& colour) {
    // Icons drawn in a 100 x 100 box; "S" stands for the icon colour.
    static const std::map<std::string, std::string> icons = {
        {"back",
         "<path d='M60 18 L26 50 L60 82' fill='none' stroke='S' stroke-width='18' stroke-linecap='round' "
         "stroke-linejoin='round'/>"},
        {"forward",
         "<path d='M40 18 L74 50 L40 82' fill='none' stroke='S' stroke-width='18' stroke-linecap='round' "
         "stroke-linejoin='round'/>"},
        {"ok",
         "<path d='M18 52 L42 76 L84 26' fill='none' stroke='S' stroke-width='17' stroke-linecap='round' "
         "stroke-linejoin='round'/>"},
        {"cancel",
         "<path d='M24 24 L76 76 M76 24 L24 76' fill='none' stroke='S' stroke-width='17' stroke-linecap='round'/>"},
        {"play", "<path d='M32 16 L84 50 L32 84 Z' fill='S' stroke='S' stroke-width='8' stroke-linejoin='round'/>"},
        {"home",
         "<path d='M14 52 L50 18 L86 52 M26 44 L26 84 L74 84 L74 44' fill='none' stroke='S' stroke-width='12' "
         "stroke-linecap='round' stroke-linejoin='round'/>"},
        {"gear",
         "<circle cx='50' cy='50' r='26' fill='none' stroke='S' stroke-width='14'/><path d='M50 6 L50 22 M50 78 L50 94 "
         "M6 50 L22 50 M78 50 L94 50 M19 19 L30 30 M70 70 L81 81 M81 19 L70 30 M30 70 L19 81' stroke='S' "
         "stroke-width='14' stroke-linecap='round'/>"},
        {"brush",
         "<path d='M70 10 L90 30 L48 66 L34 52 Z' fill='S'/><path d='M32 56 C18 58 14 72 12 88 C28 86 42 82 44 68 Z' "
         "fill='S'/>"},
        {"cube",
         "<path d='M50 12 L86 30 L86 70 L50 88 L14 70 L14 30 Z M14 30 L50 48 L86 30 M50 48 L50 88' fill='none' "
         "stroke='S' stroke-width='9' stroke-linejoin='round'/>"},
        {"question",
         "<path d='M30 34 C30 10 72 10 72 34 C72 52 50 52 50 66' fill='none' stroke='S' stroke-width='14' "
         "stroke-linecap='round'/><circle cx='50' cy='86' r='8' fill='S'/>"},
        {"star",
         "<path d='M50 8 L62 38 L94 38 L68 58 L78 90 L50 70 L22 90 L32 58 L6 38 L38 38 Z' fill='S' stroke='S' "
         "stroke-width='4' stroke-linejoin='round'/>"},
        {"wand",
         "<path d='M16 86 L62 40' stroke='S' stroke-width='12' stroke-linecap='round'/><path d='M70 8 L76 24 L92 30 "
         "L76 36 L70 52 L64 36 L48 30 L64 24 Z' fill='S'/>"},
        {"eraser",
         "<path d='M14 64 L52 26 L86 60 L58 88 L34 88 Z' fill='S'/><path d='M34 88 L86 88' stroke='S' "
         "stroke-width='6'/>"},
        {"save",
         "<path d='M16 24 L34 24 L42 14 L58 14 L66 24 L84 24 L84 80 L16 80 Z' fill='S'/><circle cx='50' cy='52' r='18' "
         "fill='none' stroke='#3b2a20' stroke-width='8'/>"},
        {"book",
         "<path d='M14 22 C30 16 42 18 50 26 C58 18 70 16 86 22 L86 82 C70 76 58 78 50 86 C42 78 30 76 14 82 Z M50 26 "
         "L50 86' fill='none' stroke='S' stroke-width='9' stroke-linejoin='round'/>"},
        {"bone",
         "<path d='M28 38 L72 62' stroke='S' stroke-width='16' stroke-linecap='round'/><circle cx='22' cy='30' r='10' "
         "fill='S'/><circle cx='32' cy='22' r='10' fill='S'/><circle cx='78' cy='70' r='10' fill='S'/><circle cx='68' "
         "cy='78' r='10' fill='S'/>"},
        {"puzzle",
         "<path d='M14 30 L38 30 C30 8 70 8 62 30 L86 30 L86 52 C100 44 100 80 86 72 L86 92 L14 92 L14 72 C28 80 28 44 "
         "14 52 Z' fill='S'/>"},
        {"games",
         "<rect x='12' y='12' width='34' height='34' rx='8' fill='S'/><rect x='54' y='12' width='34' height='34' "
         "rx='8' fill='S'/><rect x='12' y='54' width='34' height='34' rx='8' fill='S'/><rect x='54' y='54' width='34' "
         "height='34' rx='8' fill='S'/>"},
    };
    const auto it = icons.find(name);
    // An unknown name gives empty text, not an error, so a misspelt icon just does not appear.
    if (it == icons.end()) return {};
    std::string body = it->second;
    // The quotes are part of the search, so only whole attribute values are replaced and an S
    // command inside path data would stay. Fixed colours, such as the dark ring in "save", keep
    // their value.
    for (size_t p = body.find("'S'"); p != std::string::npos; p = body.find("'S'", p + 1))
        body.replace(p, 3, "'" + colour + "'");
    // The box is scaled from its top left corner, strokes included. num() rounds the factor to
    // hundredths, so a size of 54.56 gives 0.55 and is drawn 55 wide; a size below 0.5 would
    // vanish.
    return "<g transform=\"translate(" + num(x) + " " + num(y) + ") scale(" + num(size / 100) + ")\">" + body + "</g>";
}

}  // namespace assetgen
