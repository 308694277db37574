/*
 * Looks up one dinosaur's measurements by key in an XML asset and returns them as a separate
 * object that does not depend on the parsed document.
 */
#include "game/bones/DinoDataObj.h"

#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace {

// The page prints the number as a length: one that is no size at all reads as if absent.
float metres(const pugi::xml_node& node) {
    // A missing element yields the default 0, and "-3" is turned into 0 below.
    const float value = node.text().as_float(0.f);
    return std::isfinite(value) && value >= 0.f ? value : 0.f;
}

}  // namespace

std::unique_ptr<DinoDataObj> DinoDataObj::readForKey(int key) {
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance().getDataFromFile(FILE_NAME);
    if (bytes.empty()) return nullptr;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return nullptr;
    std::unique_ptr<DinoDataObj> found;
    // Key 3 gives dinoData/key[@id='3'], compared as text, so an id written "03" does not match.
    const std::string path = "dinoData/key[@id='" + std::to_string(key) + "']";
    for (const pugi::xpath_node& match : doc.select_nodes(path.c_str())) {
        const pugi::xml_node entry = match.node();
        // Each match replaces the one before it.
        found = std::make_unique<DinoDataObj>(entry.attribute("id").as_int(0), metres(entry.child("width")),
                                              metres(entry.child("height")));
    }
    return found;
}
