/*
 * Reads two lists of points from a JSON file, checking the outer shape first and each entry as it
 * is reached. Map sites go through a temporary list that is sorted by their order number, while
 * pits keep the file's order. A bad pit is found after mapSites is filled, so the lists are
 * complete only when load() returns true.
 */
#include "tools/assetgen/art/SceneLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace assetgen {

bool SceneLayout::load(const std::filesystem::path& file, std::string& error) {
    // Loading again replaces the old points instead of adding to them.
    mapSites.clear();
    digPits.clear();
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the layout table";
        return false;
    }
    // The last argument turns parse exceptions off; broken text gives a discarded value, tested
    // next.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // Each contains() must come before the lookup it guards, because indexing a const object with
    // an absent key is not allowed.
    const bool shaped = !doc.is_discarded() && doc.contains("map") && doc["map"].contains("sites") &&
                        doc["map"]["sites"].is_array() && doc.contains("dig") && doc["dig"].contains("pits") &&
                        doc["dig"]["pits"].is_array();
    if (!shaped) {
        error = file.string() + ": no map.sites or dig.pits arrays";
        return false;
    }
    std::vector<std::pair<int, std::pair<double, double>>> ordered;
    for (const auto& s : doc["map"]["sites"]) {
        if (!s.contains("x") || !s.contains("y") || !s["x"].is_number() || !s["y"].is_number()) {
            error = file.string() + ": a map site without x and y";
            return false;
        }
        ordered.push_back({s.value("order", 0), {s["x"].get<double>(), s["y"].get<double>()}});
    }
    // A site without an order counts as 0, and ties keep file order: orders 2, 0 and none come out
    // as second, third, first.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& o : ordered) mapSites.push_back(o.second);
    for (const auto& p : doc["dig"]["pits"]) {
        if (!p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number()) {
            error = file.string() + ": a dig pit without x and y";
            return false;
        }
        digPits.push_back({p["x"].get<double>(), p["y"].get<double>()});
    }
    return true;
}

}  // namespace assetgen
