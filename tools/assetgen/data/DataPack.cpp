/*
 * Turns three JSON tables and the positions held in the art's DinoLayout records into the XML and
 * plist files that the game loads. The short writeData fetches the layouts and default table
 * paths, then calls the longer one, which runs writeDataChecked and turns JSON type errors into
 * one error line. writeDataChecked reads the tables and checks their shape before it creates the
 * output folder, because the write functions index const JSON without testing for those keys
 * again. Each write function builds a document in memory and hands it to a shared Writer, which
 * records the file name in the caller's list. The first failure ends the run with false and a
 * message in error; files written before it stay on disk and in the list.
 */
#include "tools/assetgen/data/DataPack.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/data/PlistWriter.h"
#include "tools/assetgen/sound/DinosaurCalls.h"

namespace assetgen {
namespace {

using nlohmann::json;

// Reports failure through the return value and error, so a broken table never throws from here.
// The top level must be an object, since the callers look up keys in it straight away.
bool readJson(const std::filesystem::path& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    if (in) buffer << in.rdbuf();
    // A missing file and an empty one get the same message; without the second test an empty file
    // would be reported as bad JSON.
    if (!in || buffer.str().empty()) {
        error = path.string() + ": missing or empty";
        return false;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test catches.
    out = json::parse(buffer.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = path.string() + ": not a JSON object";
        return false;
    }
    return true;
}

// Compares raw bytes in binary mode, so a difference in line endings alone counts as a change. A
// file that cannot be opened counts as different, which makes the caller write it.
bool sameText(const std::filesystem::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream old;
    old << in.rdbuf();
    return old.str() == text;
}

// Puts finished texts into one folder and keeps the list of names. It holds a reference to the
// caller's list, so that list must outlive the Writer.
class Writer {
public:
    Writer(std::filesystem::path outDir, std::vector<std::string>& written)
        : outDir_(std::move(outDir)), written_(written) {}

    // Goes through memory and not straight to disk, because saveText needs the whole text to
    // compare it with the file already there.
    bool save(const pugi::xml_document& doc, const std::string& name, std::string& error) {
        std::ostringstream text;
        doc.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
        return saveText(text.str(), name, error);
    }

    bool saveText(const std::string& text, const std::string& name, std::string& error) {
        const std::filesystem::path path = outDir_ / name;
        // Recorded before the comparison, so the list also names files that were already up to
        // date. The name is relative to the output folder.
        written_.push_back(name);
        // An unchanged file keeps its time stamp, so whatever depends on it is not redone.
        if (sameText(path, text)) return true;
        // Reached only when the content differs or no readable file exists; opening with trunc
        // discards the old content at once.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            // Takes back the name pushed above, so a file whose write failed is not listed.
            written_.pop_back();
            error = path.string() + ": cannot write the file";
            return false;
        }
        return true;
    }

private:
    std::filesystem::path outDir_;
    std::vector<std::string>& written_;
};

// Adds the XML declaration first, as it has to precede the root element, and returns the root for
// the caller to fill. The node is a handle into doc, so doc must stay alive while it is used.
pugi::xml_node startDocument(pugi::xml_document& doc, const char* root) {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return doc.append_child(root);
}

// Appends a new element on each call and does not look for an existing one, so calling it twice
// with one name gives two elements. pugixml escapes special characters in the text on saving.
void textChild(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

// Relies on writeDataChecked having confirmed that map.sites is an array. A field absent from a
// site is written as 0, while one of the wrong type, such as a text for x, throws and ends up in
// writeData's handler.
bool writeArchMap(const json& layout, Writer& out, std::string& error) {
    const json& sites = layout["map"]["sites"];
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "archPositions");
    for (const json& site : sites) {
        pugi::xml_node key = root.append_child("key");
        key.append_attribute("id") = site.value("key", 0);
        textChild(key, "order", std::to_string(site.value("order", 0)));
        textChild(key, "xValue", std::to_string(site.value("x", 0)));
        textChild(key, "yValue", std::to_string(site.value("y", 0)));
    }
    return out.save(doc, "ArchMap.xml", error);
}

// The pits are written without an id, so their order in layout.json is all that tells them apart
// in the output. The minimum of twelve is checked earlier, in writeDataChecked; further pits are
// written too.
bool writePits(const json& layout, Writer& out, std::string& error) {
    const json& dig = layout["dig"];
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "cunettePositions");
    pugi::xml_node background = root.append_child("sfondo");
    textChild(background, "width", std::to_string(dig.value("width", 0)));
    textChild(background, "height", std::to_string(dig.value("height", 0)));
    pugi::xml_node pits = root.append_child("cunette");
    for (const json& pit : dig["pits"]) {
        pugi::xml_node p = pits.append_child("cunetta");
        textChild(p, "xValue", std::to_string(pit.value("x", 0)));
        textChild(p, "yValue", std::to_string(pit.value("y", 0)));
    }
    return out.save(doc, "Cunette4_3.xml", error);
}

// Drawing layers of the skeleton: far parts of two-part bones behind the frame, bones over it.
constexpr int kFarBoneLevel = 0;
constexpr int kFrameLevel = 1;
// The body's fixed pieces use this level as well, so they lie over the frame like the loose bones.
constexpr int kBoneLevel = 2;

// Object ids of the body category: the frame is 1, fixed piece m is 1 + m.
int fixedPieceId(int m) {
    // m counts from 1: piece 1 gets id 2 and piece 2 gets id 3. Passing 0 would give 1, the id of
    // the frame.
    return 1 + m;
}

// Category 1 holds the loose bones (the tray shows category 1); category 2 is the body,
// the fixed frame, placed when the skeleton is built and used to fit the skeleton on screen.
bool writeImageData(const std::vector<DinoLayout>& layouts, Writer& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_node configuration = startDocument(doc, "configuration");
    configuration.append_attribute("id") = 1;
    pugi::xml_node pack = configuration.append_child("pack");
    pack.append_attribute("id") = 10;
    for (const DinoLayout& dino : layouts) {
        pugi::xml_node character = pack.append_child("character");
        character.append_attribute("id") = dino.key;
        pugi::xml_node bones = character.append_child("category");
        bones.append_attribute("id") = 1;
        bones.append_attribute("level") = 2;
        bones.append_attribute("x") = 0;
        bones.append_attribute("y") = 0;
        bones.append_attribute("onlyone") = "false";
        bones.append_attribute("type") = "dress";
        for (std::size_t i = 0; i < dino.bones.size(); ++i) {
            const PlacedPicture& bone = dino.bones[i];
            pugi::xml_node object = bones.append_child("object");
            // Ids follow the position in dino.bones, starting at 1, so reordering the bones
            // renumbers them. The body category also starts at 1; an id is unique only within its
            // category.
            object.append_attribute("id") = static_cast<int>(i + 1);
            object.append_attribute("file1") = bone.file.c_str();
            object.append_attribute("level1") = kBoneLevel;
            // boneBacks runs parallel to bones but may be shorter, and an empty file name marks a
            // bone with no far part. Such a bone gets neither file2 nor level2.
            if (i < dino.boneBacks.size() && !dino.boneBacks[i].file.empty()) {
                object.append_attribute("file2") = dino.boneBacks[i].file.c_str();
                object.append_attribute("level2") = kFarBoneLevel;
            }
            // An owner is the number of a fixed piece counted from 1, and 0 or less means none.
            // Owner 2 is written as idowner 3, the id that the second fixed piece gets in the body
            // category below.
            if (i < dino.boneOwners.size() && dino.boneOwners[i] > 0)
                object.append_attribute("idowner") = fixedPieceId(dino.boneOwners[i]);
            object.append_attribute("offsetx") = bone.x;
            object.append_attribute("offsety") = bone.y;
        }
        pugi::xml_node body = character.append_child("category");
        body.append_attribute("id") = 2;
        body.append_attribute("level") = kFrameLevel;
        body.append_attribute("x") = 0;
        body.append_attribute("y") = 0;
        body.append_attribute("onlyone") = "false";
        body.append_attribute("type") = "body";
        // The frame first: the page fits the skeleton to the lowest object of the body.
        pugi::xml_node frame = body.append_child("object");
        // Must stay the id that fixedPieceId leaves free, as the pieces start at 2.
        frame.append_attribute("id") = 1;
        frame.append_attribute("file1") = dino.skeletonFrame.file.c_str();
        frame.append_attribute("level1") = kFrameLevel;
        frame.append_attribute("offsetx") = dino.skeletonFrame.x;
        frame.append_attribute("offsety") = dino.skeletonFrame.y;
        for (std::size_t m = 0; m < dino.fixedPieces.size(); ++m) {
            const PlacedPicture& piece = dino.fixedPieces[m];
            pugi::xml_node object = body.append_child("object");
            // m is an index from 0 here, hence the added 1: index 0 becomes piece 1 with id 2. The
            // idowner values above depend on this same numbering.
            object.append_attribute("id") = fixedPieceId(static_cast<int>(m + 1));
            object.append_attribute("file1") = piece.file.c_str();
            object.append_attribute("level1") = kBoneLevel;
            object.append_attribute("default") = "true";
            object.append_attribute("offsetx") = piece.x;
            object.append_attribute("offsety") = piece.y;
        }
    }
    return out.save(doc, "imageData.xml", error);
}

// Covers all entries of dinosaurs.json, including those the art has no layout for, so each of them
// needs a length and a height. An error returns before the save and leaves an existing
// DinoData.xml as it was.
bool writeDinoData(const json& layout, const json& dinosaurs, Writer& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "dinoData");
    for (const json& dino : dinosaurs["dinosaurs"]) {
        // JSON object keys are texts, so the number is converted to find the height: dinosaur 7 is
        // looked up as "7" in sizes.height_m.
        const std::string key = std::to_string(dino.value("key", 0));
        const json& heights = layout["sizes"]["height_m"];
        if (!heights.contains(key) || !dino.contains("length_m")) {
            error = "layout.json or dinosaurs.json: no length or height for dinosaur " + key;
            return false;
        }
        pugi::xml_node entry = root.append_child("key");
        entry.append_attribute("id") = key.c_str();
        // The length of the animal goes out as its width, and both values are in metres.
        textChild(entry, "width", PlistWriter::number(dino["length_m"].get<double>()));
        textChild(entry, "height", PlistWriter::number(heights[key].get<double>()));
    }
    return out.save(doc, "DinoData.xml", error);
}

// Each feeding moment serves twice, as the element name and as an argument for the sound's file
// name, so it has to be a valid XML name.
bool writeAudioData(const std::vector<DinoLayout>& layouts, Writer& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "AudioData");
    for (const DinoLayout& dino : layouts) {
        pugi::xml_node entry = root.append_child("key");
        entry.append_attribute("id") = dino.key;
        for (const char* moment : sound::kFeedingMoments)
            textChild(entry, moment, sound::feedingSoundFile(dino.key, moment));
    }
    return out.save(doc, "AudioData.xml", error);
}

// The puzzle layout: the picture's top-left corner and each piece's, in the picture's
// pixel space, then the sizes per screen shape and the feeding parameters.
bool writePuzzleLayout(const DinoLayout& dino, const json& layout, const json& facts, Writer& out, std::string& error) {
    const json& puzzle = layout["puzzle"];
    const std::string diet = facts.value("diet", std::string());
    const json& families = layout["food"]["alim_type"];
    // An absent diet reads as an empty text, which also ends here unless the table has an entry
    // for it. The test must come before families[diet] below, because indexing a const object with
    // an unknown key is undefined.
    if (!families.contains(diet)) {
        error = "layout.json: no food family for the diet '" + diet + "' of dinosaur " + std::to_string(dino.key);
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = PlistWriter::begin(doc);
    pugi::xml_node picture = PlistWriter::dict(root, "picture");
    PlistWriter::integer(picture, "x", dino.picture.x);
    PlistWriter::integer(picture, "y", dino.picture.y);
    pugi::xml_node pieces = PlistWriter::dict(picture, "pieces");
    for (std::size_t i = 0; i < dino.puzzlePieces.size(); ++i) {
        // Pieces are keyed by their position counted from 1, so the order of puzzlePieces decides
        // which piece is "1".
        pugi::xml_node piece = PlistWriter::dict(pieces, std::to_string(i + 1));
        PlistWriter::integer(piece, "x", dino.puzzlePieces[i].x);
        PlistWriter::integer(piece, "y", dino.puzzlePieces[i].y);
    }
    // From here on plain elements are added to the same root, without going through PlistWriter's
    // dict and integer calls.
    pugi::xml_node puzzleNode = root.append_child("puzzle");
    // The screen shapes in the table become element names, so they must be valid XML names. The
    // JSON library keeps object keys sorted, so the output order is alphabetical and not that of
    // layout.json.
    for (const auto& [shape, scale] : puzzle["scale"].items())
        textChild(puzzleNode, shape.c_str(), PlistWriter::number(scale.get<double>()));
    textChild(puzzleNode, "offsetY", std::to_string(puzzle.value("offsetY", 0)));
    // Falls back to 1, unlike the offsets, which fall back to 0.
    textChild(puzzleNode, "bg", std::to_string(puzzle.value("bg", 1)));
    pugi::xml_node paint = root.append_child("paint");
    for (const auto& [shape, scale] : puzzle["paint"].items())
        textChild(paint, shape.c_str(), PlistWriter::number(scale.get<double>()));
    // Has the same element name as in the puzzle block but its own source value, paintOffsetY.
    textChild(paint, "offsetY", std::to_string(puzzle.value("paintOffsetY", 0)));
    pugi::xml_node custom = root.append_child("customParameters");
    textChild(custom, "alim_type", std::to_string(families[diet].get<int>()));
    const json& left = puzzle["faces_left"];
    // The list holds dinosaur keys as numbers. A key written as text, "3" instead of 3, would not
    // match and the dinosaur would get to_flip 0.
    const bool flip = std::find(left.begin(), left.end(), json(dino.key)) != left.end();
    textChild(custom, "to_flip", flip ? "1" : "0");
    // The key names the file, dinosaur 3 giving 3-ipad-normal.xml, so keys must be unique among
    // the layouts or a later one replaces an earlier file.
    return out.save(doc, std::to_string(dino.key) + "-ipad-normal.xml", error);
}

// The glitter over a solved puzzle. The page sets texture, duration, life and sizes itself;
// the file gives the rest: a gentle burst of golden stars drifting outwards and fading.
bool writeGlitter(Writer& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_node d = PlistWriter::begin(doc);
    PlistWriter::integer(d, "emitterType", 0);
    PlistWriter::integer(d, "maxParticles", 120);
    PlistWriter::real(d, "duration", 3.0);
    PlistWriter::real(d, "angle", 90);
    // The variance applies to both sides: 90 minus 180 to 90 plus 180 is -90 to 270 degrees, a
    // full circle, so the stars fly off in all directions.
    PlistWriter::real(d, "angleVariance", 180);
    PlistWriter::real(d, "speed", 60);
    // Speeds range from 30 to 90. A variance above the speed itself would allow negative speeds.
    PlistWriter::real(d, "speedVariance", 30);
    PlistWriter::real(d, "gravityx", 0);
    PlistWriter::real(d, "gravityy", -20);
    PlistWriter::real(d, "radialAcceleration", 0);
    PlistWriter::real(d, "radialAccelVariance", 0);
    PlistWriter::real(d, "tangentialAcceleration", 0);
    PlistWriter::real(d, "tangentialAccelVariance", 0);
    PlistWriter::real(d, "particleLifespan", 1.5);
    PlistWriter::real(d, "particleLifespanVariance", 0.5);
    PlistWriter::real(d, "startParticleSize", 12);
    PlistWriter::real(d, "startParticleSizeVariance", 8);
    PlistWriter::real(d, "finishParticleSize", 48);
    PlistWriter::real(d, "finishParticleSizeVariance", 8);
    PlistWriter::real(d, "rotationStart", 0);
    PlistWriter::real(d, "rotationStartVariance", 180);
    PlistWriter::real(d, "rotationEnd", 180);
    PlistWriter::real(d, "rotationEndVariance", 180);
    // The values are in the order of channels below: red, green, blue, alpha. Start green spreads
    // from 0.84 to 1.0 and start blue from 0.25 to 0.85, so the colours vary without leaving the
    // range 0 to 1.
    const double start[4] = {1.0, 0.92, 0.55, 1.0}, startVar[4] = {0.0, 0.08, 0.3, 0.0};
    // Alpha ends at 0 with no variance, so each star has faded out completely by the end of its
    // life.
    const double finish[4] = {1.0, 0.8, 0.3, 0.0}, finishVar[4] = {0.0, 0.1, 0.2, 0.0};
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    // Builds the key names from prefix and channel, such as startColorVarianceGreen, so the four
    // arrays and channels must keep the same order.
    for (int c = 0; c < 4; ++c) {
        PlistWriter::real(d, std::string("startColor") + channels[c], start[c]);
        PlistWriter::real(d, std::string("startColorVariance") + channels[c], startVar[c]);
        PlistWriter::real(d, std::string("finishColor") + channels[c], finish[c]);
        PlistWriter::real(d, std::string("finishColorVariance") + channels[c], finishVar[c]);
    }
    PlistWriter::real(d, "sourcePositionx", 0);
    PlistWriter::real(d, "sourcePositiony", 0);
    // Spreads the starting points up to 100 units to either side of the source, here and in the
    // next line, so the burst does not come from a single point.
    PlistWriter::real(d, "sourcePositionVariancex", 100);
    PlistWriter::real(d, "sourcePositionVariancey", 100);
    PlistWriter::real(d, "maxRadius", 0);
    PlistWriter::real(d, "maxRadiusVariance", 0);
    PlistWriter::real(d, "minRadius", 0);
    PlistWriter::real(d, "minRadiusVariance", 0);
    PlistWriter::real(d, "rotatePerSecond", 0);
    PlistWriter::real(d, "rotatePerSecondVariance", 0);
    PlistWriter::integer(d, "blendFuncSource", 770);     // source alpha
    PlistWriter::integer(d, "blendFuncDestination", 1);  // one: the stars add light
    PlistWriter::string(d, "textureFileName", "stars.png");
    return out.save(doc, "shineBright.plist", error);
}

// The bones page looks up an idle animation per bone; ours stand still, so both files
// are valid and empty: no frames (over an existing picture) and no animations.
bool writeBoneAnimations(Writer& out, std::string& error) {
    pugi::xml_document frames;
    pugi::xml_node f = PlistWriter::begin(frames);
    PlistWriter::dict(f, "frames");
    pugi::xml_node meta = PlistWriter::dict(f, "metadata");
    PlistWriter::integer(meta, "format", 2);
    PlistWriter::string(meta, "textureFileName", "bone_empty.png");
    if (!out.save(frames, "pirates_animazioni.plist", error)) return false;
    pugi::xml_document animations;
    pugi::xml_node a = PlistWriter::begin(animations);
    PlistWriter::dict(a, "animations");
    pugi::xml_node properties = PlistWriter::dict(a, "properties");
    PlistWriter::integer(properties, "format", 2);
    pugi::xml_node sheets = PlistWriter::array(properties, "spritesheets");
    // Refers to the frames file saved above by its name; renaming that file means changing both
    // places.
    sheets.append_child("string").text().set("pirates_animazioni.plist");
    return out.save(animations, "animazioni.plist", error);
}

// Checks its own table, because writeDataChecked only makes sure that the fonts file is a JSON
// object. source is used for the error message alone.
bool writeFontAliases(const json& fonts, const std::filesystem::path& source, Writer& out, std::string& error) {
    if (!fonts.contains("fonts") || !fonts["fonts"].is_array() || !fonts.contains("system") ||
        !fonts["system"].is_array()) {
        error = source.string() + ": needs a 'fonts' and a 'system' list";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "fontAliases");
    const auto attributes = [](pugi::xml_node node, const json& entry) {
        // These attributes are optional and left out when absent, while index is always written,
        // as 0 by default. A value that is not a text throws and is reported by writeData.
        for (const char* name : {"name", "language", "family", "style", "file", "package"})
            if (entry.contains(name)) node.append_attribute(name) = entry[name].get<std::string>().c_str();
        node.append_attribute("index") = entry.value("index", 0);
    };
    // Both lists go under one root and differ in the element name, the fonts first and then the
    // system entries, each in table order.
    for (const json& font : fonts["fonts"]) attributes(root.append_child("font"), font);
    for (const json& font : fonts["system"]) attributes(root.append_child("system"), font);
    return out.save(doc, "FontAliases.xml", error);
}

}  // namespace

// layout.json and fonts.json lie in the data folder, dinosaurs.json one level up in the art folder
// itself. The values must stay in the order layout, fonts, dinosaurs to match the fields.
DataSources DataSources::inRepository() {
    const std::filesystem::path here = artSourceDir() / "data";
    return {here / "layout.json", here / "fonts.json", here.parent_path() / "dinosaurs.json"};
}

// Uses the repository's own tables and the art's layouts. If the layouts cannot be had, nothing is
// written and the message from dinoLayouts is kept behind a prefix.
bool writeData(const std::string& outDir, std::vector<std::string>& written, std::string& error) {
    std::vector<DinoLayout> layouts;
    if (!dinoLayouts(layouts, error)) {
        error = "the art's layout is not available: " + error;
        return false;
    }
    return writeData(DataSources::inRepository(), layouts, outDir, written, error);
}

namespace {
// Declared ahead because the definition follows its caller. Both unnamed namespace blocks are the
// same namespace, so a change to the parameters must be made in both places.
bool writeDataChecked(const DataSources& sources, const std::vector<DinoLayout>& layouts, const std::string& outDir,
                      std::vector<std::string>& written, std::string& error);
}  // namespace

// Takes the tables and layouts from the caller, so it can run on data outside the repository.
bool writeData(const DataSources& sources, const std::vector<DinoLayout>& layouts, const std::string& outDir,
               std::vector<std::string>& written, std::string& error) {
    // The tables are read with typed accessors; a value of the wrong type surfaces here as one error line.
    try {
        return writeDataChecked(sources, layouts, outDir, written, error);
    } catch (const json::exception& e) {
        // The exception does not tell which table it came from, so all three paths are named.
        // Files saved before the throw remain, and so do their names in written.
        error = sources.layout.string() + ", " + sources.fonts.string() + " or " + sources.dinosaurs.string() +
                ": a value has the wrong type (" + e.what() + ")";
        return false;
    }
}

namespace {

// The checks run from cheap to specific: readable files, the shape of the layout, then a match
// between art and facts. Diets, heights and font lists are tested later by their own write
// functions, when some files may already be saved.
bool writeDataChecked(const DataSources& sources, const std::vector<DinoLayout>& layouts, const std::string& outDir,
                      std::vector<std::string>& written, std::string& error) {
    json layout, fonts, dinosaurs;
    if (!readJson(sources.layout, layout, error) || !readJson(sources.fonts, fonts, error) ||
        !readJson(sources.dinosaurs, dinosaurs, error))
        return false;
    // Indexing a non-const object adds a null for a missing key, so an absent section simply fails
    // the type test. The write functions take layout as const, where a missing key would be
    // undefined behaviour, so the sections they index must be tested here or in the next test.
    if (!layout["map"]["sites"].is_array() || !layout["dig"]["pits"].is_array() || layout["dig"]["pits"].size() < 12) {
        error = sources.layout.string() + ": needs map sites and at least twelve dig pits";
        return false;
    }
    if (!layout["sizes"]["height_m"].is_object() || !layout["puzzle"]["scale"].is_object() ||
        !layout["puzzle"]["paint"].is_object() || !layout["puzzle"]["faces_left"].is_array() ||
        !layout["food"]["alim_type"].is_object()) {
        error = sources.layout.string() +
                ": needs sizes.height_m, puzzle.scale, puzzle.paint, puzzle.faces_left and food.alim_type";
        return false;
    }
    // Index of dinosaurs.json by key, for the lookups per layout. If a key occurs twice, the later
    // entry wins.
    std::map<int, json> facts;
    for (const json& dino : dinosaurs.value("dinosaurs", json::array())) facts[dino.value("key", 0)] = dino;
    for (const DinoLayout& dino : layouts) {
        // Guards the facts[dino.key] lookup at the end, which would otherwise add a null entry for
        // an unknown dinosaur. The reverse is allowed: an entry without a layout gets no puzzle
        // file but still appears in DinoData.xml.
        if (!facts.count(dino.key)) {
            error = sources.dinosaurs.string() + ": no entry for dinosaur " + std::to_string(dino.key) + " of the art";
            return false;
        }
    }

    std::error_code ec;
    // Also makes missing parent folders, and a folder that already exists is not an error. With ec
    // the failure comes back as a value, since writeData catches only JSON exceptions.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = outDir + ": cannot create the folder: " + ec.message();
        return false;
    }
    Writer out(outDir, written);
    // The chain stops at the first writer that fails, so error holds that writer's message and the
    // later ones do not run.
    if (!writeArchMap(layout, out, error) || !writePits(layout, out, error) || !writeImageData(layouts, out, error) ||
        !writeDinoData(layout, dinosaurs, out, error) || !writeAudioData(layouts, out, error) ||
        !writeGlitter(out, error) || !writeBoneAnimations(out, error) ||
        !writeFontAliases(fonts, sources.fonts, out, error))
        return false;
    // One file per dinosaur, after the shared ones. A diet without a food family stops the loop
    // there, with the files of the earlier dinosaurs already saved.
    for (const DinoLayout& dino : layouts)
        if (!writePuzzleLayout(dino, layout, facts[dino.key], out, error)) return false;
    return true;
}

}  // namespace

}  // namespace assetgen
