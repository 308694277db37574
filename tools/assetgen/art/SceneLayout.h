// The positions the art shares with the data files, read from
// tools/assetgen/data/layout.json: the map's dig sites in path order (y from the top) and
// the dig page's pits (y from the bottom). load() returns false with one line in `error`
// for a missing or malformed table.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct SceneLayout {
    std::vector<std::pair<double, double>> mapSites;
    std::vector<std::pair<double, double>> digPits;

    bool load(const std::filesystem::path& file, std::string& error);
};

}  // namespace assetgen
