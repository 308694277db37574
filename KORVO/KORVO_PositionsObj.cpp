#include "KORVO/KORVO_PositionsObj.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "KORVO/KORVO_Bridge.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* PIECES_PATH = "plist[@version='1.0']/dict/dict/dict/dict/integer";
constexpr const char* PICTURE_CORNER_PATH = "plist[@version='1.0']/dict/dict/integer";

void reportError(const std::string& fileName, const std::string& fault) {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", "KORVO_PositionsObj", fileName + ": " + fault, 0);
}

// The integer part of a float read from the file; 0 when there is none that an int can hold.
int integerPart(float value) {
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(static_cast<double>(value));
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(whole);
}

// The selected elements' numbers taken two by two in document order, (x, y); an odd last one is dropped.
void forEachPair(const pugi::xpath_node_set& numbers, const std::function<void(engine::Vec2)>& take) {
    bool haveX = false;
    float x = 0.f;
    for (const pugi::xpath_node& selected : numbers) {
        const float value = selected.node().text().as_float(0.f);
        if (!haveX) {
            x = value;
            haveX = true;
        } else {
            take({x, value});
            haveX = false;
        }
    }
}

}  // namespace

KORVO_PositionsObj::KORVO_PositionsObj(int dinosaurKey) {
    load(fileNameFor(dinosaurKey));
}

std::string KORVO_PositionsObj::fileNameFor(int dinosaurKey) {
    return std::to_string(dinosaurKey) + FILE_SUFFIX;
}

std::string KORVO_PositionsObj::shapeKey(const engine::Size& windowSize) {
    const double longSide = std::max(windowSize.width, windowSize.height);
    const double shortSide = std::min(windowSize.width, windowSize.height);
    const double ratio = longSide / shortSide;
    if (ratio < 1.43) return "scala_4_3";
    if (ratio < 1.69) return "scala_16_10";
    return "scala_16_9";
}

void KORVO_PositionsObj::load(const std::string& fileName) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Probe first: the file utilities log a line for a missing file, and data faults go to analytics only.
    if (files.fullPathForFilename(fileName).empty()) {
        reportError(fileName, "missing");
        return;
    }
    const std::string text = files.getStringFromFile(fileName);
    if (text.empty()) {
        reportError(fileName, "empty");
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // pugixml keeps what it read before a fault; a broken file counts as no file at all.
    if (!parsed) {
        reportError(fileName, std::string("parse: ") + parsed.description() + " at " + std::to_string(parsed.offset));
        return;
    }
    const pugi::xml_node rootDict = document.child("plist").child("dict");
    if (!document.child("plist")) {
        reportError(fileName, "no plist root");
        return;
    }

    forEachPair(document.select_nodes(PIECES_PATH), [this](engine::Vec2 corner) { Positions.push_back(corner); });
    forEachPair(document.select_nodes(PICTURE_CORNER_PATH), [this](engine::Vec2 corner) { FinalPosition = corner; });

    const std::string shape = shapeKey(engine::Director::getInstance()->getWinSize());
    const pugi::xml_node puzzle = rootDict.child("puzzle");
    PuzzleScale = puzzle.child(shape.c_str()).text().as_float(0.f);
    PuzzleOffsetY = integerPart(puzzle.child("offsetY").text().as_float(0.f));
    PuzzleBackgroundID = puzzle.child("bg").text().as_int(0);
    const pugi::xml_node paint = rootDict.child("paint");
    PaintScale = paint.child(shape.c_str()).text().as_float(0.f);
    PaintOffsetY = integerPart(paint.child("offsetY").text().as_float(0.f));

    for (const pugi::xml_node parameter : rootDict.child("customParameters").children()) {
        if (parameter.type() != pugi::node_element) continue;
        customParameters[parameter.name()] = parameter.first_child().value();
    }
}
