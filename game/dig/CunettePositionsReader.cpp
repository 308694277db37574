/*
 * Turns the pit file's text into screen positions, clearing the caller's list first and reporting
 * at most one error per read.
 */
#include "game/dig/CunettePositionsReader.h"

#include <pugixml.hpp>

#include "KORVO/KORVO_Bridge.h"
#include "engine/platform/FileUtils.h"

namespace {

void reportError(const std::string& what) {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", CunettePositionsReader::FILE_NAME, what, 0);
}

}  // namespace

bool CunettePositionsReader::read(const engine::Size& screen, std::vector<CunettaPositionObj>& positions) {
    return parse(engine::FileUtils::getInstance().getStringFromFile(FILE_NAME), screen, positions);
}

bool CunettePositionsReader::parse(const std::string& text, const engine::Size& screen,
                                   std::vector<CunettaPositionObj>& positions) {
    positions.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // An empty text gets its own message, so that a missing file can be told from a malformed one
    // in the event.
    if (text.empty() || !parsed) {
        reportError(text.empty() ? "missing or empty" : std::string("parse: ") + parsed.description());
        return false;
    }
    // A missing element gives a null node whose text reads as 0, so an absent size is refused
    // below, before it could become a divisor.
    const int width = document.select_node("cunettePositions/sfondo/width").node().text().as_int(0);
    const int height = document.select_node("cunettePositions/sfondo/height").node().text().as_int(0);
    if (width <= 0 || height <= 0) {
        reportError("design size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    const engine::Size design{static_cast<float>(width), static_cast<float>(height)};
    for (const pugi::xpath_node& node : document.select_nodes("cunettePositions/cunette/cunetta")) {
        positions.emplace_back(node.node().child("xValue").text().as_int(0),
                               node.node().child("yValue").text().as_int(0), design, screen);
    }
    // Only too few pits count as a fault: 11 return false but stay in the list, while 13 are all
    // kept and return true.
    if (positions.size() < PIT_COUNT) {
        reportError(std::to_string(positions.size()) + " pits of " + std::to_string(PIT_COUNT));
        return false;
    }
    return true;
}
