// Checks the pack the build generated (${OSSAVALE_BINARY_DIR}/assets, made by the `assets`
// target): everything the manifest lists is there, every data file parses and what it names
// is in the pack, the bone table agrees with the pictures, and every text key is in every
// language. Skipped, saying why, when the pack has not been generated in this build tree.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <set>

#include "assets/AssetTestSupport.h"
#include "support/PngHeader.h"
#include "tools/assetgen/data/Manifest.h"
#include "tools/assetgen/text/TextPack.h"

namespace assetgen {
namespace {

// Cross-checks the finished pack's files against one another and generates nothing itself. SetUp
// fixes the folder in pack_ and skips the test when imageData.xml is absent. The bodies then parse
// a data file, usually through load, follow the names it holds to pictures or sounds, and check
// those with inPack or pngSize. Each test parses what it needs itself and just reads the pack, so
// the tests can run in any order.
class GeneratedPack : public ::testing::Test {
protected:
    // A folder that has imageData.xml but lacks other files is not skipped, so its gaps show up as
    // failures. GTEST_SKIP in SetUp also keeps the test body from running.
    void SetUp() override {
        pack_ = assettest::generatedPack();
        if (!std::filesystem::exists(pack_ / "imageData.xml"))
            GTEST_SKIP() << "no generated pack in " << pack_ << " (build the 'assets' target)";
    }
    // A parse failure is recorded but does not stop the caller, since ASSERT_ macros cannot be
    // used in a function that returns a value. The caller goes on with whatever tree pugixml
    // built, possibly an empty one.
    pugi::xml_document load(const std::string& name) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_file((pack_ / name).c_str());
        EXPECT_TRUE(result) << name << ": " << result.description();
        return doc;
    }
    bool inPack(const std::string& name) const { return std::filesystem::exists(pack_ / name); }

    std::filesystem::path pack_;
};

TEST_F(GeneratedPack, HoldsEveryFileTheManifestLists) {
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load(Manifest::inRepository(), error)) << error;
    const std::vector<std::string> missing = manifest.missingFrom(pack_);
    // Joined into one string so that a single run reports every missing name at once.
    std::string list;
    for (const std::string& name : missing) list += " " + name;
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:" << list;
}

TEST_F(GeneratedPack, EveryXmlAndPlistParses) {
    int files = 0;
    // The iterator does not descend into subfolders, so just the files directly in the pack folder
    // are parsed and counted.
    for (const auto& entry : std::filesystem::directory_iterator(pack_)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".xml" && ext != ".plist") continue;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        ++files;
    }
    // Without a minimum, a folder holding no data files would pass, because the loop above would
    // have nothing to reject.
    EXPECT_GE(files, 18 + 8);
}

TEST_F(GeneratedPack, BonesAreEveryDigBoneAndLieInsideTheSkeletonSpace) {
    const pugi::xml_document doc = load("imageData.xml");
    for (int key = 1; key <= 18; ++key) {
        SCOPED_TRACE("dinosaur " + std::to_string(key));
        // The path stops at "category" so that each query can add its own predicate: id 1 for the
        // bones, type "body" for the frame.
        const std::string base =
            "configuration[@id='1']/pack[@id='10']/character[@id='" + std::to_string(key) + "']/category";
        const auto bones = doc.select_nodes((base + "[@id='1']/object").c_str());
        const auto frame = doc.select_node((base + "[@type='body']/object").c_str()).node();
        ASSERT_TRUE(frame);
        ASSERT_FALSE(bones.empty());
        const auto [fw, fh] = pngSize(pack_ / frame.attribute("file1").value());
        ASSERT_GT(fw, 0) << frame.attribute("file1").value();
        // Every bone the dig uncovers ("bone" + key + "_" + n) is a bone of the table, in order.
        int n = 0;
        for (const pugi::xpath_node& bone : bones) {
            ++n;
            const std::string file = bone.node().attribute("file1").value();
            EXPECT_EQ(file, "bone" + std::to_string(key) + "_" + std::to_string(n) + ".png");
            const auto [w, h] = pngSize(pack_ / file);
            ASSERT_GT(w, 0) << file;
            const int x = bone.node().attribute("offsetx").as_int(), y = bone.node().attribute("offsety").as_int();
            // The far edge may touch the limit: a picture 300 wide at x = 724 ends at 1024 and
            // passes, while at x = 725 it fails.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + int(w) <= 1024 && y + int(h) <= 768)
                << file << " at " << x << ", " << y;
        }
        // After the loop n is the number of bones in the table. With 12 bones for dinosaur 5,
        // bone5_13.png must not exist; if it did, the pictures would run past the table.
        EXPECT_FALSE(inPack("bone" + std::to_string(key) + "_" + std::to_string(n + 1) + ".png"))
            << "a dig bone the skeleton lacks";
    }
}

// The bones page fits the skeleton to the body's first object and offers the bones of category
// 1: that picture must span every object's place, and the bones must be placeable one by one.
TEST_F(GeneratedPack, TheBodyPictureSpansEveryPieceAndTheBoneTableIsPlayable) {
    const pugi::xml_document doc = load("imageData.xml");
    // Summed over all the dinosaurs, because a single one may have no two-part bone, no owned bone
    // or no extra body piece.
    int twoPart = 0, owned = 0, placedFromStart = 0;
    for (int key = 1; key <= 18; ++key) {
        SCOPED_TRACE("dinosaur " + std::to_string(key));
        const std::string character =
            "configuration[@id='1']/pack[@id='10']/character[@id='" + std::to_string(key) + "']";
        const pugi::xml_node bones = doc.select_node((character + "/category[@id='1']").c_str()).node();
        const pugi::xml_node body = doc.select_node((character + "/category[@type='body']").c_str()).node();
        ASSERT_TRUE(bones && body);
        EXPECT_EQ(std::string(bones.attribute("type").value()), "dress");
        // The fallback of true makes a missing attribute fail, so the table has to say onlyone is
        // false explicitly.
        EXPECT_FALSE(bones.attribute("onlyone").as_bool(true));
        EXPECT_EQ(body.attribute("id").as_int(), 2);
        // The body is selected by type above; this makes sure that selecting by id 2 finds one
        // category and not several.
        EXPECT_EQ(doc.select_nodes((character + "/category[@id='2']").c_str()).size(), 1u);
        const pugi::xml_node frame = body.child("object");
        EXPECT_EQ(frame.attribute("id").as_int(), 1);
        const auto [fw, fh] = pngSize(pack_ / frame.attribute("file1").value());
        const int fx = frame.attribute("offsetx").as_int(), fy = frame.attribute("offsety").as_int();
        // startIds is filled by the body loop and read by the bones loop, so the body has to be
        // walked first.
        std::set<int> startIds, ids;
        std::set<std::string> files;
        // Edges are compared in the frame's own coordinates: a frame at x = 100 that is 800 wide
        // lets a piece end at 900 at most. The ASSERT leaves just this lambda, so after an
        // unreadable picture the remaining objects are still checked.
        auto inside = [&](const pugi::xml_node& object, const char* attribute) {
            const std::string file = object.attribute(attribute).value();
            const auto [w, h] = pngSize(pack_ / file);
            ASSERT_GT(w, 0) << file;
            const int x = object.attribute("offsetx").as_int(), y = object.attribute("offsety").as_int();
            EXPECT_TRUE(x >= fx && y >= fy && x + int(w) <= fx + int(fw) && y + int(h) <= fy + int(fh))
                << file << " at " << x << ", " << y << " lies outside the body picture";
        };
        for (const pugi::xml_node object : body.children("object")) {
            inside(object, "file1");
            // The frame is not counted as a placed piece and its id stays out of startIds, so a
            // bone cannot name the frame as its owner.
            if (object != frame) {
                EXPECT_TRUE(object.attribute("default").as_bool(false));
                startIds.insert(object.attribute("id").as_int());
                ++placedFromStart;
            }
        }
        for (const pugi::xml_node object : bones.children("object")) {
            const int id = object.attribute("id").as_int(-1);
            EXPECT_GE(id, 1);
            EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
            EXPECT_TRUE(files.insert(object.attribute("file1").value()).second) << "one file per bone";
            EXPECT_FALSE(object.attribute("default").as_bool(false));
            inside(object, "file1");
            // file2 is optional. It has no offsets of its own, so the second picture is measured
            // from the same corner as the first.
            if (object.attribute("file2")) {
                inside(object, "file2");
                ++twoPart;
            }
            // A missing idowner reads as -1, and values below 1 mean the bone hangs on nothing.
            if (const int owner = object.attribute("idowner").as_int(-1); owner >= 1) {
                EXPECT_TRUE(startIds.count(owner)) << "a bone hanging on a piece that is not there from the start";
                ++owned;
            }
        }
    }
    EXPECT_GE(twoPart, 1);
    EXPECT_GE(owned, 1);
    EXPECT_GE(placedFromStart, 1);
}

TEST_F(GeneratedPack, PuzzleLayoutsNameEveryPieceAndPiecesFitThePicture) {
    for (int key = 1; key <= 18; ++key) {
        SCOPED_TRACE("dinosaur " + std::to_string(key));
        const std::string id = std::to_string(key);
        const pugi::xml_document doc = load(id + "-ipad-normal.xml");
        // Gives a flat list in which x and y alternate, two integers to a piece: piece 3 (i = 2)
        // reads entries 4 and 5. An odd count would mean a broken pair.
        const auto integers = doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer");
        ASSERT_EQ(integers.size() % 2, 0u);
        const std::size_t pieces = integers.size() / 2;
        ASSERT_GT(pieces, 1u);
        EXPECT_FALSE(inPack(id + "_" + std::to_string(pieces + 1) + ".png")) << "a piece the layout leaves out";
        const auto [pw, ph] = pngSize(pack_ / (id + ".png"));
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string file = id + "_" + std::to_string(i + 1) + ".png";
            const auto [w, h] = pngSize(pack_ / file);
            ASSERT_GT(w, 0) << file;
            const int x = integers[2 * i].node().text().as_int(), y = integers[2 * i + 1].node().text().as_int();
            // One pixel of overhang is accepted on the right and at the bottom: in a picture 400
            // wide, a piece may end at 401 but not at 402.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= pw + 1 && y + h <= ph + 1) << file;
        }
    }
}

TEST_F(GeneratedPack, FeedingSoundsAndParticleTextureAreInThePack) {
    const pugi::xml_document audio = load("AudioData.xml");
    EXPECT_EQ(audio.select_nodes("AudioData/key").size(), 18u);
    for (const pugi::xpath_node& key : audio.select_nodes("AudioData/key"))
        for (const pugi::xml_node sound : key.node().children())
            EXPECT_TRUE(inPack(sound.text().get())) << sound.text().get();
    const pugi::xml_document glitter = load("shineBright.plist");
    // A plist dictionary stores a value as the element after its key, hence the step to the next
    // sibling.
    EXPECT_TRUE(inPack(glitter.select_node("plist/dict/key[.='textureFileName']").node().next_sibling().text().get()));
    const pugi::xml_document frames = load("pirates_animazioni.plist");
    // Here the name sits one level deeper: the sibling of "metadata" is a dictionary, and the
    // second query is relative to it.
    EXPECT_TRUE(inPack(frames.select_node("plist/dict/key[.='metadata']")
                           .node()
                           .next_sibling()
                           .select_node("key[.='textureFileName']")
                           .node()
                           .next_sibling()
                           .text()
                           .get()));
}

TEST_F(GeneratedPack, EveryTextKeyIsInEveryLanguage) {
    std::map<std::string, std::set<std::string>> keys;
    for (const std::string& language : textLanguages()) {
        const auto table = assettest::readLocalized(assettest::readText(pack_ / ("Localized_" + language)));
        for (const auto& [key, value] : table) keys[language].insert(key);
    }
    // Whole sets are compared, so a key that English lacks fails just as a missing one does. A
    // language file that cannot be read gives an empty set and fails here too.
    for (const std::string& language : textLanguages()) EXPECT_EQ(keys[language], keys["en"]) << language;
    // Guards against the case where every table is empty and all the sets would therefore be
    // equal.
    EXPECT_GT(keys["en"].size(), 40u);
}

}  // namespace
}  // namespace assetgen
