// The game's controls: buttons and their pressed pictures, panels and message boxes,
// switches, the parental gate, the paint tools and pens, titles in every language.
// All built from parameters with SvgKit; pictures() cannot fail.
#pragma once

#include "tools/assetgen/art/SvgPicture.h"

namespace assetgen {

class UiArt {
public:
    static SvgPictures pictures();
};

}  // namespace assetgen
