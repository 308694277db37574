/*
 * Runs writeData on a small two-dinosaur layout and reads the resulting XML and plist files back
 * with XPath queries and node walks, checking values, cross-references and limits. DataPackTest
 * writes a full set into its own scratch folder before each test, so a test may spoil files there
 * without touching another. DataSourceFaults works the other way round: it copies the repository's
 * sources, damages one of them and expects writeData to return false with an error that tells what
 * is wrong. The numbers expected in the tests come from the fixture layouts or from the
 * repository's JSON sources, so a change there has to be carried over here.
 */
#include "tools/assetgen/data/DataPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <chrono>
#include <set>

#include "assets/AssetTestSupport.h"
#include "tools/assetgen/sound/SoundPack.h"

namespace assetgen {
namespace {

using assettest::ScratchDir;
using nlohmann::json;

// Two dinosaurs as the art might lay them out: Tyrannosaurus (meat) and Pteranodon (fish).
std::vector<DinoLayout> fixtureLayouts() {
    // This dinosaur carries each optional feature once: a two-part bone, a fixed piece and a bone
    // that hangs on it. Boxes are file, x, y, width, height.
    DinoLayout rex;
    rex.key = 1;
    rex.picture = {"1.png", 0, 0, 800, 600};
    // Neighbouring pieces overlap a little: the first spans x 0 to 400 and the second starts at
    // 380; the third starts at y 290, above the first one's end at 300.
    rex.puzzlePieces = {{"1_1.png", 0, 0, 400, 300}, {"1_2.png", 380, 0, 420, 310}, {"1_3.png", 0, 290, 800, 310}};
    rex.skeletonFrame = {"skeleton1.png", 300, 200, 400, 250};
    rex.bones = {{"bone1_1.png", 40, 290, 260, 80}, {"bone1_2.png", 640, 120, 180, 150}};
    // Runs parallel to bones. The empty second entry says that bone1_2 has no far part.
    rex.boneBacks = {{"bone1_1_back.png", 40, 290, 260, 80}, {}};
    // Also one entry per bone: 0 means no owner, and 1 means the first entry of fixedPieces,
    // counted from one.
    rex.boneOwners = {0, 1};
    rex.fixedPieces = {{"skeleton1_1.png", 500, 400, 60, 90}};
    DinoLayout ptero;
    ptero.key = 13;
    ptero.picture = {"13.png", 0, 0, 900, 500};
    ptero.puzzlePieces = {{"13_1.png", 0, 0, 450, 500}, {"13_2.png", 430, 0, 470, 500}};
    ptero.skeletonFrame = {"skeleton13.png", 100, 100, 800, 300};
    // Backs, owners and fixed pieces stay empty here although there is a bone, so the writer has
    // to accept lists shorter than bones.
    ptero.bones = {{"bone13_1.png", 420, 60, 120, 90}};
    return {rex, ptero};
}

class DataPackTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test reads a half-written
    // folder.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(writeData(DataSources::inRepository(), fixtureLayouts(), dir_.str(), written_, error)) << error;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // load the document may be empty; pugixml then answers queries with null nodes and default
    // values, so the caller fails on its own checks instead of crashing.
    pugi::xml_document load(const std::string& name) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_file((dir_.path() / name).c_str());
        EXPECT_TRUE(result) << name << ": " << result.description();
        return doc;
    }

    ScratchDir dir_;
    // The file names as writeData reported them, relative to dir_.
    std::vector<std::string> written_;
};

TEST_F(DataPackTest, WritesEveryDataFileOnce) {
    const std::set<std::string> names(written_.begin(), written_.end());
    // The set drops repeats, so equal sizes mean that no name was reported twice.
    EXPECT_EQ(names.size(), written_.size());
    // The last two names follow from the fixture's keys 1 and 13; a dinosaur added to the fixture
    // needs its own layout file in this list.
    EXPECT_EQ(names,
              (std::set<std::string>{"ArchMap.xml", "Cunette4_3.xml", "imageData.xml", "DinoData.xml", "AudioData.xml",
                                     "shineBright.plist", "animazioni.plist", "pirates_animazioni.plist",
                                     "FontAliases.xml", "1-ipad-normal.xml", "13-ipad-normal.xml"}));
}

TEST_F(DataPackTest, MapHasOneSitePerDinosaurAlongTheWholePathInsideThePicture) {
    const json layout = json::parse(assettest::readText(DataSources::inRepository().layout));
    // The size comes from the JSON source, so the written sites are held against the input and not
    // against another written value.
    const int width = layout["map"]["width"], height = layout["map"]["height"];
    std::set<int> keys, orders;
    const pugi::xml_document map = load("ArchMap.xml");
    for (const pugi::xpath_node& site : map.select_nodes("archPositions/key")) {
        keys.insert(site.node().attribute("id").as_int());
        // A site without an order reads as -1, which would then be the smallest order and fail the
        // check for 0 below.
        orders.insert(site.node().child("order").text().as_int(-1));
        const int x = site.node().child("xValue").text().as_int(-1), y = site.node().child("yValue").text().as_int(-1);
        EXPECT_TRUE(x > 150 && x < width - 150 && y > 150 && y < height - 150)
            << "site too near the hidden border: " << x << ", " << y;
    }
    // Eighteen different whole numbers with smallest 1 and largest 18 can only be 1 to 18 without
    // a gap. The orders are proved to be 0 to 17 in the same way.
    ASSERT_EQ(keys.size(), 18u);
    EXPECT_EQ(*keys.begin(), 1);
    EXPECT_EQ(*keys.rbegin(), 18);
    ASSERT_EQ(orders.size(), 18u);
    EXPECT_EQ(*orders.begin(), 0);
    EXPECT_EQ(*orders.rbegin(), 17);
}

TEST_F(DataPackTest, DigPitsFitTheBackgroundAndKeepClearOfTheBonesLandingPoint) {
    const pugi::xml_document doc = load("Cunette4_3.xml");
    const int width = doc.select_node("cunettePositions/sfondo/width").node().text().as_int();
    const int height = doc.select_node("cunettePositions/sfondo/height").node().text().as_int();
    const auto pits = doc.select_nodes("cunettePositions/cunette/cunetta");
    // The same minimum that writeData enforces; DataSourceFaults checks the refusal. It also keeps
    // the loop from passing on an empty list.
    ASSERT_GE(pits.size(), 12u);
    for (const pugi::xpath_node& pit : pits) {
        // Pit heights count up from the bottom while the landing point is given from the top,
        // hence the height - 480 below. On a background 768 high, the point would be at y 288. A
        // coordinate that is absent reads as -1 and fails the range check.
        const int x = pit.node().child("xValue").text().as_int(-1), y = pit.node().child("yValue").text().as_int(-1);
        EXPECT_TRUE(x > 0 && x < width && y > 0 && y < height) << x << ", " << y;
        // (885, 480) from the top-left is where collected bones land; a pit there would hide them.
        EXPECT_GT(std::hypot(x - 885.0, y - (height - 480.0)), 150.0) << x << ", " << y;
    }
}

TEST_F(DataPackTest, BoneTableReadsAsTheBonesPageQueriesIt) {
    const pugi::xml_document doc = load("imageData.xml");
    // The fixture's key 1 is the character id. The query returns its categories in document order:
    // loose bones first, then the body, which holds the frame and the fixed pieces.
    const auto categories = doc.select_nodes("configuration[@id='1']/pack[@id='10']/character[@id='1']/category");
    ASSERT_EQ(categories.size(), 2u);
    const pugi::xml_node bones = categories[0].node(), body = categories[1].node();
    EXPECT_EQ(bones.attribute("id").as_int(), 1);  // the tray shows category 1
    // The default is true, so leaving the attribute out fails as well as setting it.
    EXPECT_FALSE(bones.attribute("onlyone").as_bool(true)) << "placing one bone must not remove the others";
    EXPECT_EQ(std::string(body.attribute("type").value()), "body");
    const auto objects =
        doc.select_nodes("configuration[@id='1']/pack[@id='10']/character[@id='1']/category[@id='1']/object");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(std::string(objects[1].node().attribute("file1").value()), "bone1_2.png");
    // An object's offset is relative to its category's x and y, so only the sum gives back the
    // layout's position. With a category at x 40, for example, the offset would have to be 600 to
    // reach 640.
    EXPECT_EQ(objects[1].node().attribute("offsetx").as_int() + bones.attribute("x").as_int(), 640);
    EXPECT_EQ(objects[1].node().attribute("offsety").as_int() + bones.attribute("y").as_int(), 120);
    // Loose bones must not be marked as placed from the start; leaving the attribute out counts as
    // false.
    EXPECT_FALSE(objects[0].node().attribute("default").as_bool(false));
    const pugi::xml_node frame = body.child("object");
    EXPECT_EQ(std::string(frame.attribute("file1").value()), "skeleton1.png");
    EXPECT_EQ(frame.attribute("id").as_int(), 1) << "the frame is the body's lowest object";
    EXPECT_EQ(frame.attribute("offsetx").as_int(), 300);
    EXPECT_LT(frame.attribute("level1").as_int(), objects[0].node().attribute("level1").as_int())
        << "bones lie over the frame";
    // A two-part bone: its far part behind the frame.
    EXPECT_EQ(std::string(objects[0].node().attribute("file2").value()), "bone1_1_back.png");
    // Lower levels lie further back, so the order is far part, frame, near part.
    EXPECT_LT(objects[0].node().attribute("level2").as_int(), frame.attribute("level1").as_int());
    // An empty entry in boneBacks must give no attribute at all, not one with an empty value; a
    // null pugixml attribute tests as false.
    EXPECT_FALSE(objects[1].node().attribute("file2"));
    // A piece placed from the start, and the bone that hangs on it.
    const pugi::xml_node fixed = frame.next_sibling("object");
    EXPECT_EQ(std::string(fixed.attribute("file1").value()), "skeleton1_1.png");
    EXPECT_TRUE(fixed.attribute("default").as_bool(false));
    EXPECT_EQ(fixed.attribute("offsety").as_int(), 400);
    // The layout's owner number counts fixed pieces, whereas idowner must carry the id written for
    // that object. Comparing the two attributes keeps this check right if the ids are numbered
    // differently.
    EXPECT_EQ(objects[1].node().attribute("idowner").as_int(), fixed.attribute("id").as_int());
    // Owner 0 in the layout leaves the attribute out.
    EXPECT_FALSE(objects[0].node().attribute("idowner"));
    EXPECT_EQ(doc.select_nodes("configuration/pack/character[@id='13']/category[@id='1']/object").size(), 1u);
}

TEST_F(DataPackTest, SizesComeFromTheDinosaurTable) {
    const pugi::xml_document doc = load("DinoData.xml");
    // All eighteen are expected although the fixture lays out only two, so this file follows the
    // dinosaur table and not the layouts.
    EXPECT_EQ(doc.select_nodes("dinoData/key").size(), 18u);
    EXPECT_DOUBLE_EQ(doc.select_node("dinoData/key[@id='1']").node().child("width").text().as_double(), 12.0);
    EXPECT_DOUBLE_EQ(doc.select_node("dinoData/key[@id='10']").node().child("width").text().as_double(), 4.5);
    EXPECT_GT(doc.select_node("dinoData/key[@id='4']").node().child("height").text().as_double(), 5.0);
}

TEST_F(DataPackTest, FeedingSoundsNameFilesOfTheSoundPack) {
    std::set<std::string> sounds;
    // The sound pack's own catalogue is the reference, so renaming a sound there without changing
    // the data shows up here.
    for (const SoundFileInfo& info : soundCatalogue()) sounds.insert(info.file);
    const pugi::xml_document doc = load("AudioData.xml");
    for (const char* key : {"1", "13"}) {
        const pugi::xml_node entry = doc.select_node((std::string("AudioData/key[@id='") + key + "']").c_str()).node();
        ASSERT_TRUE(entry) << key;
        for (const char* moment : {"breath2", "breath3", "good1", "good2", "bad1", "bad2"}) {
            // An absent moment reads as an empty string, so the message then shows empty quotes
            // after the moment's name.
            const std::string file = entry.child(moment).text().get();
            EXPECT_TRUE(sounds.count(file)) << key << " " << moment << ": '" << file << "'";
        }
    }
}

TEST_F(DataPackTest, PuzzleLayoutReadsAsThePuzzlePageQueriesIt) {
    const pugi::xml_document doc = load("1-ipad-normal.xml");
    std::vector<float> pieces;
    // The path selects by depth alone: integers four dicts down are the pieces' x and y in
    // document order, giving (0, 0), (380, 0) and (0, 290). Any other integer written at that
    // depth would join the list and break the comparison.
    for (const pugi::xpath_node& n : doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer"))
        pieces.push_back(n.node().text().as_float());
    EXPECT_EQ(pieces, (std::vector<float>{0, 0, 380, 0, 0, 290}));
    std::vector<float> origin;
    // Two dicts down are the x and y of the whole picture, by the same rule of depth.
    for (const pugi::xpath_node& n : doc.select_nodes("plist[@version='1.0']/dict/dict/integer"))
        origin.push_back(n.node().text().as_float());
    EXPECT_EQ(origin, (std::vector<float>{0, 0}));
    const pugi::xml_node dict = doc.child("plist").child("dict");
    for (const char* shape : {"scala_4_3", "scala_16_10", "scala_16_9"}) {
        // An absent scale reads as 0 and so fails the lower limit.
        EXPECT_GT(dict.child("puzzle").child(shape).text().as_float(), 0.3f) << shape;
        EXPECT_LE(dict.child("puzzle").child(shape).text().as_float(), 1.0f) << shape;
        EXPECT_GT(dict.child("paint").child(shape).text().as_float(), 0.3f) << shape;
    }
    // Reads the text node directly, so the number has to stand straight inside the element. The
    // diet becomes a food family number: 2 for the meat eater here, 1 for the fish eater below.
    EXPECT_EQ(dict.child("customParameters").child("alim_type").first_child().value(), std::string("2"));  // meat
    EXPECT_NE(std::string(dict.child("customParameters").child("to_flip").first_child().value()), "");
    const pugi::xml_document ptero = load("13-ipad-normal.xml");
    EXPECT_EQ(ptero.child("plist").child("dict").child("customParameters").child("alim_type").first_child().value(),
              std::string("1"));
}

TEST_F(DataPackTest, GlitterUsesOnlyKeysTheParticleReaderKnows) {
    // Names are compared exactly, including lower-case endings such as sourcePositionx, so a key
    // in another spelling counts as unknown.
    const std::set<std::string> known = {"maxParticles",
                                         "duration",
                                         "emissionRate",
                                         "emitterType",
                                         "positionType",
                                         "sourcePositionx",
                                         "sourcePositiony",
                                         "sourcePositionVariancex",
                                         "sourcePositionVariancey",
                                         "angle",
                                         "angleVariance",
                                         "particleLifespan",
                                         "particleLifespanVariance",
                                         "startParticleSize",
                                         "startParticleSizeVariance",
                                         "finishParticleSize",
                                         "finishParticleSizeVariance",
                                         "rotationStart",
                                         "rotationStartVariance",
                                         "rotationEnd",
                                         "rotationEndVariance",
                                         "startColorRed",
                                         "startColorGreen",
                                         "startColorBlue",
                                         "startColorAlpha",
                                         "startColorVarianceRed",
                                         "startColorVarianceGreen",
                                         "startColorVarianceBlue",
                                         "startColorVarianceAlpha",
                                         "finishColorRed",
                                         "finishColorGreen",
                                         "finishColorBlue",
                                         "finishColorAlpha",
                                         "finishColorVarianceRed",
                                         "finishColorVarianceGreen",
                                         "finishColorVarianceBlue",
                                         "finishColorVarianceAlpha",
                                         "gravityx",
                                         "gravityy",
                                         "speed",
                                         "speedVariance",
                                         "radialAcceleration",
                                         "radialAccelVariance",
                                         "tangentialAcceleration",
                                         "tangentialAccelVariance",
                                         "rotationIsDir",
                                         "maxRadius",
                                         "maxRadiusVariance",
                                         "minRadius",
                                         "minRadiusVariance",
                                         "rotatePerSecond",
                                         "rotatePerSecondVariance",
                                         "blendFuncSource",
                                         "blendFuncDestination",
                                         "textureFileName"};
    const pugi::xml_document doc = load("shineBright.plist");
    int keys = 0;
    // A plist dict is a flat run of siblings, each key followed by its value. The loop steps over
    // the values, and a key whose next sibling is another key has none.
    for (pugi::xml_node n = doc.child("plist").child("dict").first_child(); n; n = n.next_sibling()) {
        if (std::string(n.name()) != "key") continue;
        ++keys;
        EXPECT_TRUE(known.count(n.text().get())) << n.text().get();
        EXPECT_NE(std::string(n.next_sibling().name()), "key") << n.text().get() << " has no value";
    }
    // Guards against a dict that is empty or not found, for which the loop would check nothing.
    EXPECT_GT(keys, 20);
    // The key is picked by its text, and its value is the element that follows it.
    EXPECT_EQ(std::string(doc.select_node("plist/dict/key[.='textureFileName']").node().next_sibling().text().get()),
              "stars.png");
}

TEST_F(DataPackTest, EveryFontNameResolvesToAnInstalledFont) {
    const pugi::xml_document doc = load("FontAliases.xml");
    std::set<std::string> names;
    for (const pugi::xml_node font : doc.child("fontAliases").children()) {
        const std::string file = font.attribute("file").value();
        // The path is looked up on the machine that runs the test, so the fonts must be installed
        // there. The message names the package to install.
        EXPECT_TRUE(std::filesystem::exists(file)) << file << " (package " << font.attribute("package").value() << ")";
        if (std::string(font.name()) == "font") names.insert(font.attribute("name").value());
        // Fallback fonts are listed by language instead of name; the prefix keeps a code such as
        // 'ja' apart from font names in the same set.
        if (std::string(font.name()) == "system")
            names.insert(std::string("system:") + font.attribute("language").value());
    }
    for (const char* name : {"LuckiestGuy.ttf", "Trebuchet MS Bold.ttf", "Trebuchet MS.ttf", "ChalkboardSE.ttf",
                             "system:zh", "system:ja", "system:ko", "system:ru"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST_F(DataPackTest, AnUnchangedFileIsLeftAlone) {
    const auto stamp = std::filesystem::last_write_time(dir_.path() / "imageData.xml");
    // Set back by an hour so that a rewrite shows even where file times are coarse. A rewrite
    // within the same tick would otherwise look like no change.
    std::filesystem::last_write_time(dir_.path() / "imageData.xml", stamp - std::chrono::hours(1));
    // The opposite case in the same run: a file whose content differs has to be replaced.
    assettest::writeText(dir_.path() / "ArchMap.xml", "stale");
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(writeData(DataSources::inRepository(), fixtureLayouts(), dir_.str(), written, error)) << error;
    EXPECT_EQ(std::filesystem::last_write_time(dir_.path() / "imageData.xml"), stamp - std::chrono::hours(1));
    EXPECT_NE(assettest::readText(dir_.path() / "ArchMap.xml"), "stale");
    // Files left alone are still reported, so the list names the whole pack and not just what
    // changed.
    EXPECT_EQ(written.size(), written_.size());
}

TEST_F(DataPackTest, SameInputsGiveTheSameBytes) {
    // A second folder is needed because a repeat run into dir_ would leave matching files alone
    // and prove nothing. Anything that varies between runs, such as a time or the output path,
    // would show up as a difference.
    ScratchDir again;
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(writeData(DataSources::inRepository(), fixtureLayouts(), again.str(), written, error)) << error;
    for (const std::string& name : written)
        EXPECT_EQ(assettest::readText(again.path() / name), assettest::readText(dir_.path() / name)) << name;
}

// Each test starts from working copies of the sources and breaks one thing, either in layout_ in
// memory or in a copied file on disk.
class DataSourceFaults : public ::testing::Test {
protected:
    void SetUp() override {
        const DataSources repo = DataSources::inRepository();
        sources_ = {src_.path() / "layout.json", src_.path() / "fonts.json", src_.path() / "dinosaurs.json"};
        // Kept as parsed JSON so that a test can change a single value; write() puts it on disk.
        layout_ = json::parse(assettest::readText(repo.layout));
        std::filesystem::copy_file(repo.fonts, sources_.fonts);
        std::filesystem::copy_file(repo.dinosaurs, sources_.dinosaurs);
    }
    // Writes layout_ out afresh on every call, so layout faults must be made in layout_, as an
    // edit to layout.json would be overwritten. Faults in the fonts and dinosaurs files stay until
    // a test changes them again.
    bool write(const std::vector<DinoLayout>& layouts, std::string& error) {
        assettest::writeText(sources_.layout, layout_.dump());
        std::vector<std::string> written;
        return writeData(sources_, layouts, out_.str(), written, error);
    }

    ScratchDir src_, out_;
    DataSources sources_;
    json layout_;
};

TEST_F(DataSourceFaults, FewerThanTwelvePitsIsRefused) {
    // Removing one pit is enough only while the repository's layout holds exactly twelve. If more
    // are added there, more must be erased here.
    layout_["dig"]["pits"].erase(0);
    std::string error;
    EXPECT_FALSE(write(fixtureLayouts(), error));
    EXPECT_NE(error.find("at least twelve dig pits"), std::string::npos) << error;
}

TEST_F(DataSourceFaults, ADinosaurTheTableDoesNotKnowIsRefused) {
    std::vector<DinoLayout> layouts = fixtureLayouts();
    // The table covers keys 1 to 18, so 19 is the first key without an entry.
    layouts[1].key = 19;
    std::string error;
    EXPECT_FALSE(write(layouts, error));
    EXPECT_NE(error.find("no entry for dinosaur 19"), std::string::npos) << error;
}

TEST_F(DataSourceFaults, ADietWithoutFoodFamilyIsRefused) {
    // Only the Tyrannosaurus in the fixture eats meat, so the error must name dinosaur 1.
    layout_["food"]["alim_type"].erase("meat");
    std::string error;
    EXPECT_FALSE(write(fixtureLayouts(), error));
    EXPECT_NE(error.find("no food family for the diet 'meat' of dinosaur 1"), std::string::npos) << error;
}

TEST_F(DataSourceFaults, AValueOfTheWrongTypeIsReportedNotThrown) {
    // The JSON library throws when text is read as a number. The test expects writeData to turn
    // that into a false result and an error line; an exception that got out would fail the test.
    layout_["map"]["sites"][3]["x"] = "left";
    std::string error;
    EXPECT_FALSE(write(fixtureLayouts(), error));
    EXPECT_NE(error.find("a value has the wrong type"), std::string::npos) << error;
}

// Three stages of a broken fonts file: no file, valid JSON that is not an object, and an object
// without its lists. The error string is shared, but each stage looks for different words, so an
// earlier message cannot pass for a later one.
TEST_F(DataSourceFaults, MissingOrBrokenSourcesAreReported) {
    std::string error;
    std::filesystem::remove(sources_.fonts);
    EXPECT_FALSE(write(fixtureLayouts(), error));
    EXPECT_NE(error.find("fonts.json: missing or empty"), std::string::npos) << error;
    assettest::writeText(sources_.fonts, "[1, 2]");
    EXPECT_FALSE(write(fixtureLayouts(), error));
    EXPECT_NE(error.find("fonts.json: not a JSON object"), std::string::npos) << error;
    assettest::writeText(sources_.fonts, "{}");
    EXPECT_FALSE(write(fixtureLayouts(), error));
    EXPECT_NE(error.find("needs a 'fonts' and a 'system' list"), std::string::npos) << error;
}

}  // namespace
}  // namespace assetgen
