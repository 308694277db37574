#pragma once
// The drags that solve a dinosaur's puzzle in a headless run, for end-to-end tests.
//
// A run of the game lays its pieces out from the wall clock's whole second, so the same --clock
// and the same script up to the puzzle page give the same board. A test runs the program once up
// to a dump of the puzzle page (after the opening scatter), hands the dump to PuzzleSolver, and
// runs the same script again with the solving drags appended after that dump.
//
// The solver reads the layout file (key + "-ipad-normal.xml") and the picture sizes from the
// asset folder, finds the picture ("dinoImage") and the pieces ("piece1", "piece2", ...) in the
// dump, and drags each piece, in creation order, from its centre by exactly the way to its place,
// so the piece snaps in on the way. Errors: an empty result and one line in `error`.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tests/support/PngHeader.h"

class PuzzleSolver {
public:
    struct Point {
        double x = 0.0, y = 0.0;
    };
    struct Drag {
        int piece = 0;  // 1, 2, ...
        Point from, to;
    };

    // The drags, in the order to play them; empty (with `error`) when the board cannot be read.
    static std::vector<Drag> solve(const std::string& assetsDir, int dinosaur, const std::string& dumpFile,
                                   std::string& error) {
        std::ifstream in(dumpFile);
        if (!in) return fail(error, "no dump " + dumpFile);
        const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
        if (dump.is_discarded()) return fail(error, "the dump " + dumpFile + " is not JSON");
        std::map<std::string, nlohmann::json> named;
        collect(dump, named);

        const std::string id = std::to_string(dinosaur);
        const auto pictureNode = named.find("dinoImage");
        if (pictureNode == named.end()) return fail(error, "no dinoImage in the dump");
        const Point picturePixels = pixelsOf(assetsDir + "/" + id + ".png");
        if (picturePixels.x <= 0) return fail(error, "no picture " + id + ".png");
        const Box picture = box(pictureNode->second);
        const double scale = picture.w / picturePixels.x;

        pugi::xml_document layout;
        if (!layout.load_file((assetsDir + "/" + id + "-ipad-normal.xml").c_str()))
            return fail(error, "no layout for dinosaur " + id);
        std::vector<double> corners;
        for (const pugi::xpath_node& n : layout.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer"))
            corners.push_back(n.node().text().as_double());
        Point pictureCorner;
        const pugi::xpath_node_set pictureNumbers = layout.select_nodes("plist[@version='1.0']/dict/dict/integer");
        for (size_t i = 0; i + 1 < pictureNumbers.size(); i += 2)
            pictureCorner = {pictureNumbers[i].node().text().as_double(),
                             pictureNumbers[i + 1].node().text().as_double()};

        std::vector<Drag> drags;
        for (size_t k = 0; 2 * k + 1 < corners.size(); ++k) {
            const int number = static_cast<int>(k) + 1;
            const auto pieceNode = named.find("piece" + std::to_string(number));
            if (pieceNode == named.end()) return fail(error, "no piece" + std::to_string(number) + " in the dump");
            const Point piecePixels = pixelsOf(assetsDir + "/" + id + "_" + std::to_string(number) + ".png");
            if (piecePixels.x <= 0) return fail(error, "no picture for piece " + std::to_string(number));
            const Point centre = box(pieceNode->second).centre();
            const Point target{picture.centre().x + scale * ((corners[2 * k] - pictureCorner.x) + piecePixels.x / 2 -
                                                             picturePixels.x / 2),
                               picture.centre().y + scale * ((pictureCorner.y - corners[2 * k + 1]) -
                                                             piecePixels.y / 2 + picturePixels.y / 2)};
            drags.push_back({number, centre, target});
        }
        if (drags.empty()) return fail(error, "the layout of dinosaur " + id + " has no pieces");
        return drags;
    }

    // The drags as script lines, each followed by a short pause.
    static std::string script(const std::vector<Drag>& drags, double dragSeconds = 0.5, double pause = 0.3) {
        std::string lines;
        for (const Drag& d : drags) {
            nlohmann::json drag = {{"drag", {{d.from.x, d.from.y}, {d.to.x, d.to.y}}}, {"seconds", dragSeconds}};
            lines += drag.dump() + "\n" + nlohmann::json{{"wait", pause}}.dump() + "\n";
        }
        return lines;
    }

private:
    struct Box {
        double x = 0, y = 0, w = 0, h = 0;
        Point centre() const { return {x + w / 2, y + h / 2}; }
    };

    static std::vector<Drag> fail(std::string& error, const std::string& why) {
        error = "PuzzleSolver: " + why;
        return {};
    }
    static Point pixelsOf(const std::string& picture) {
        const auto [width, height] = pngSize(picture);
        return {static_cast<double>(width), static_cast<double>(height)};
    }
    static Box box(const nlohmann::json& node) {
        const nlohmann::json& b = node["box"];
        return {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
    }
    // Named nodes of the dump; the first of a name in drawing order wins.
    static void collect(const nlohmann::json& node, std::map<std::string, nlohmann::json>& named) {
        if (!node.is_object()) return;
        const std::string name = node.value("name", "");
        if (!name.empty()) named.emplace(name, node);
        if (node.contains("children"))
            for (const nlohmann::json& child : node["children"]) collect(child, named);
    }
};
