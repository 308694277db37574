// The game's data files: the map, the dig sites, the picture and bone tables of each
// dinosaur, the audio table, the per-page layouts and the particle emitters, written as
// the XML and plist files the pages open. Bone positions come from
// tools/assetgen/data/bones.json, the same table the art reads, so pictures and data agree.
// writeData() owns nothing after it returns; a failure (unreadable source, unwritable
// file) is a false return plus one line in `error` naming the file and fault.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Writes the data files below outDir and appends each path written, relative to
// outDir, to `written`.
bool writeData(const std::string& outDir, std::vector<std::string>& written, std::string& error);

}  // namespace assetgen
