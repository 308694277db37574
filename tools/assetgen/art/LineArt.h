// Turns a render of the line look (white shapes, black outlines, transparent around)
// into the colouring page: black ink whose opacity is its darkness, transparent where
// the shapes were white, and every clearly dark pixel made fully opaque black so the
// outlines are closed walls for the paint page's 4-connected region fill.
#pragma once

#include "tools/assetgen/art/Canvas.h"

namespace assetgen {

class LineArt {
public:
    static Canvas fromOutlineRender(const Canvas& render);
};

}  // namespace assetgen
