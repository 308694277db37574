// One picture described as SVG text: its file name in the pack, its pixel size and the
// document. The art families build lists of these; SceneArt renders and writes them.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct SvgPicture {
    std::string name;
    int width = 0;
    int height = 0;
    std::string svg;
};

using SvgPictures = std::vector<SvgPicture>;

}  // namespace assetgen
