// Every picture of the pack that is not one dinosaur's: backgrounds per aspect class,
// buttons with their pressed states, panels, the map and the dig site, foods and crumbs,
// the puzzle landscape and its scenery, the paint tools and the particle textures.
// Hand-drawn pieces come from tools/assetgen/svg/*.svg; families of variants are built
// as SVG text from parameters. write() stops at the first fault with one line in `error`.
#pragma once

#include "tools/assetgen/art/DinoLayout.h"
#include "tools/assetgen/art/PictureSink.h"

#include <string>
#include <vector>

namespace assetgen {

class SceneArt {
public:
    // `dinosaurs`: the layouts of the dinosaur pictures already written (some scenery shows them).
    static bool write(PictureSink& sink, const std::vector<DinoLayout>& dinosaurs, std::string& error);
};

}  // namespace assetgen
