// The art half of the asset pack: renders the hand-written SVG sources under
// tools/assetgen/svg/ and the pictures generated from parameters (buttons, panels,
// backgrounds per aspect class) into the PNG and JPEG pictures the game opens, and
// derives every per-page picture of the eighteen dinosaurs (puzzle, thumbnails,
// colouring lines, bones and skeleton frame) from one drawing each.
//
// The caller owns outDir; writeArt creates it when missing. Every file written is
// appended to `written` as a path relative to outDir. Errors are bad data (an SVG that
// does not parse, a file that cannot be written): writeArt stops, returns false and puts
// one line naming the file and the fault in `error`.
#pragma once

#include "tools/assetgen/art/DinoLayout.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

bool writeArt(const std::filesystem::path& outDir, std::vector<std::string>& written, std::string& error);

// Where every dinosaur's pieces, skeleton frame and bones sit, exactly as writeArt
// draws them (the data files use it to place them). Renders without writing anything.
bool dinoLayouts(std::vector<DinoLayout>& layouts, std::string& error);

// The folder holding the art sources (tools/assetgen in the source tree).
std::filesystem::path artSourceDir();

}  // namespace assetgen
