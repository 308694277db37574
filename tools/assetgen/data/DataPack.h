// The game's data files: the map sites (ArchMap.xml), the dig pits (Cunette4_3.xml), the
// bone table of every dinosaur (imageData.xml), the skeleton sizes (DinoData.xml), the
// feeding sounds (AudioData.xml), the puzzle layout of each dinosaur (key + "-ipad-normal.xml"),
// the completion glitter (shineBright.plist), the bone animation files (animazioni.plist,
// pirates_animazioni.plist) and the font alias table (FontAliases.xml).
// Positions come from the hand-kept tables in tools/assetgen/data/ (layout.json, fonts.json)
// and, for bones and puzzle pieces, from the art's own layout (dinoLayouts), so the data
// always places a picture where the art drew it.
// writeData() owns nothing after it returns; a failure (unreadable source, no layout for a
// dinosaur, unwritable file) is a false return plus one line in `error` naming the file and fault.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/art/DinoLayout.h"

namespace assetgen {

struct DataSources {
    std::filesystem::path layout;     // layout.json
    std::filesystem::path fonts;      // fonts.json
    std::filesystem::path dinosaurs;  // dinosaurs.json (diet and length)
    static DataSources inRepository();
};

// Writes the data files below outDir and appends each path written, relative to
// outDir, to `written`. Asks the art for its layout (which renders the dinosaurs again).
bool writeData(const std::string& outDir, std::vector<std::string>& written, std::string& error);
// The same with the sources and the art's layout given, one entry per dinosaur key.
bool writeData(const DataSources& sources, const std::vector<DinoLayout>& layouts, const std::string& outDir,
               std::vector<std::string>& written, std::string& error);

}  // namespace assetgen
