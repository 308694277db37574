#pragma once
// One picture packed in an atlas page. Pixel units, page origin top-left. A rotated picture is
// stored turned 90 degrees clockwise, so it covers height x width pixels of the page.
#include <string>

namespace skeleton {

struct AtlasRegion {
    std::string name;
    int page = 0;                    // index into Atlas::pages()
    int x = 0, y = 0;                // top-left corner in the page
    int width = 0, height = 0;       // the packed picture's own size, before the page rotation
    bool rotate = false;
    int offsetX = 0, offsetY = 0;    // where trimming left the packed picture inside the original, from bottom-left
    int originalWidth = 0, originalHeight = 0;
    float u = 0.f, v = 0.f, u2 = 0.f, v2 = 0.f;  // the covered page rectangle in texture coordinates
};

}  // namespace skeleton
