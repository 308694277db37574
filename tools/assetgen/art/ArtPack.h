// The art half of the asset pack: renders the hand-written SVG sources under
// tools/assetgen/art/svg/ (located relative to this source file, see ArtPack.cpp)
// into the PNG pictures the game opens, and derives every per-page picture of
// the eighteen dinosaurs (puzzle, thumbnails, colouring lines and region masks,
// bones and fixed skeleton parts) from one drawing each.
//
// The caller owns outDir; writeArt creates it when missing. Every file written
// is appended to `written` as a path relative to outDir. Errors are bad data
// (an SVG that does not parse, a file that cannot be written): writeArt stops,
// returns false and puts one line naming the file and the fault in `error`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

bool writeArt(const std::filesystem::path& outDir, std::vector<std::string>& written, std::string& error);

}  // namespace assetgen
