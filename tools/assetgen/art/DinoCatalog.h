// The art's view of tools/assetgen/dinosaurs.json: key, name and palette of each animal.
// load() returns false with one line in `error` for a missing or malformed table.
#pragma once

#include "tools/assetgen/art/DinoStyle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct DinoEntry {
    int key = 0;
    std::string name;
    double lengthMetres = 0;  // nose to tail (wingspan for a flying reptile)
    DinoPalette palette;
};

class DinoCatalog {
public:
    bool load(const std::filesystem::path& file, std::string& error);
    const std::vector<DinoEntry>& entries() const { return entries_; }

private:
    std::vector<DinoEntry> entries_;
};

}  // namespace assetgen
