/*
 * Fills the list of entries from the JSON table, in table order. Only the integer key is required
 * of an entry: a missing name stays empty, a missing or non-numeric length becomes 0, and missing
 * colours keep the palette's defaults. The first bad entry ends the load, with the entries before
 * it still in the list.
 */
#include "tools/assetgen/art/DinoCatalog.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace assetgen {

bool DinoCatalog::load(const std::filesystem::path& file, std::string& error) {
    entries_.clear();
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the dinosaur table";
        return false;
    }
    // The last argument turns parse exceptions off, so malformed text arrives as a discarded value
    // that the next check reports.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("dinosaurs") || !doc["dinosaurs"].is_array()) {
        error = file.string() + ": not a dinosaur table (no \"dinosaurs\" array)";
        return false;
    }
    for (const auto& d : doc["dinosaurs"]) {
        if (!d.is_object() || !d.contains("key") || !d["key"].is_number_integer()) {
            error = file.string() + ": a dinosaur without an integer key";
            return false;
        }
        DinoEntry e;
        e.key = d["key"].get<int>();
        e.name = d.value("name", std::string());
        e.lengthMetres = d.contains("length_m") && d["length_m"].is_number() ? d["length_m"].get<double>() : 0.0;
        if (d.contains("palette") && d["palette"].is_object()) {
            const auto& p = d["palette"];
            e.palette.body = p.value("body", e.palette.body);
            e.palette.belly = p.value("belly", e.palette.belly);
            e.palette.accent = p.value("accent", e.palette.accent);
        }
        entries_.push_back(std::move(e));
    }
    return true;
}

}  // namespace assetgen
