// Turns SVG text into pixels with librsvg: the document's viewBox is fitted into a
// canvas of the size asked for (aspect kept, centred). The caller owns the canvas.
// A document that does not parse or render gives an invalid canvas and one line in
// `error` naming the source and the fault; nothing is thrown.
#pragma once

#include "tools/assetgen/art/Canvas.h"

#include <string>

namespace assetgen {

class SvgRenderer {
public:
    // `name` only labels errors (usually the source file).
    static Canvas render(const std::string& svg, int width, int height, const std::string& name, std::string& error);
    // True when librsvg accepts the document; the fault goes to `error` otherwise.
    static bool parses(const std::string& svg, const std::string& name, std::string& error);
};

}  // namespace assetgen
