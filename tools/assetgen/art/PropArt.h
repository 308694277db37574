// The props and effects: the professor's pictures (from tools/assetgen/svg/scene/),
// the puzzle scenery (coconuts, chameleon, egg, volcano eruption, clouds), foods and
// crumbs, the dig site's heaps, tools and progress bar, the map markers, the bones
// page's notebook and tray, titles, and the particle textures.
// pictures() returns false with one line in `error` when a source file is missing.
#pragma once

#include "tools/assetgen/art/SvgPicture.h"

#include <string>

namespace assetgen {

class PropArt {
public:
    static bool pictures(SvgPictures& out, std::string& error);
};

}  // namespace assetgen
