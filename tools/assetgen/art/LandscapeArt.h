// The big pictures: page backgrounds, the splash and the curtain panels for each aspect
// class ("_4_3", "_16_10", "_16_9", "_18_9"), the expedition map, and the five layers of
// the puzzle landscape, drawn so the scenery's anchor points (volcano crater, palm crown,
// the professor's and the egg's ground) fall where the puzzle page places them.
// The map's trail and the dig site's pit hollows follow `layout`. pictures() cannot fail.
#pragma once

#include "tools/assetgen/art/SceneLayout.h"
#include "tools/assetgen/art/SvgPicture.h"

namespace assetgen {

class LandscapeArt {
public:
    static SvgPictures pictures(const SceneLayout& layout);
};

}  // namespace assetgen
