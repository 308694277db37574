/*
 * Feeds small JSON texts to SkeletonJson and checks both outcomes: a bad file gives null and a log
 * line with the file name, the path of the field and the fault, and a good one gives filled-in
 * defaults and scaled lengths. The helpers wrap a fragment in a small document, so the expected
 * paths follow from the wrapper used. Log lines are read through a Capture that has to be alive
 * while the loader runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SkeletonFixtures.h"
#include "skeleton/Atlas.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {

// Completes a document around two valid bones, root at index 0 and a at index 1. The rest is
// pasted in straight after the bones array, so it has to start with a comma or be empty; the
// closing brace is added here.
std::string bones(const std::string& rest) {
    return R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}])" + rest + "}";
}

// Places one attachment as m on slot s of the default skin, so a fault inside it is reported under
// skins[0].attachments["s"]["m"]. The argument is the whole attachment object, braces included.
std::string meshSkin(const std::string& mesh) {
    return bones(R"(, "slots": [{"name": "s", "bone": "a"}], "skins": [{"name": "default", "attachments": {"s": {"m": )" +
                 mesh + "}}}]");
}

// Takes the complete key array, brackets included, so a timeline without keys can be written as
// []. Key n is reported as rotate[n].
std::string rotateKeys(const std::string& keys) {
    return bones(R"(, "animations": {"run": {"bones": {"a": {"rotate": )" + keys + "}}}}");
}

// Hangs the other bones directly on b0, so the parent order is valid at whatever length. With 1001
// bones the count is one above the limit of 1000.
std::string manyBones(int count) {
    std::string text = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < count; ++i) text += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b0"})";
    return text + "]}";
}

// One row of the table: a text that has to be refused, and the message it has to give.
struct BadFile {
    const char* what;
    std::string text;
    std::string error;  // the whole log line after "skeleton bad.json: "
};

// The exact wording is under test, so changing a message in the loader means changing its row. A
// cycle and a wrong order share one message, because a parent has to come earlier in the array: in
// the cycle row, a at index 1 names b at index 2.
TEST(JsonLoader, MalformedFilesReportWhereAndWhat) {
    // Some rows sit right at a limit. The truncated text is 23 bytes long, so byte 24 is the first
    // one past its end. 1e39 fits in a double but not in a float (about 3.4e38), so it is reported
    // with a field path, while 1e999 overflows a double and already fails in the JSON parser,
    // before there is a field to name. The nine influences add up to 1, so it is their number that
    // is refused and not their sum.
    const BadFile cases[] = {
        {"empty", "", "empty file"},
        {"truncated", R"({"bones": [{"name": "ro)", "byte 24: not valid JSON"},
        {"not an object", "[1, 2]", "document: the document is not an object"},
        {"no bones", "{}", "bones: missing"},
        {"bones of the wrong type", R"({"bones": {"name": "root"}})", "bones: expected an array"},
        {"no bone at all", R"({"bones": []})", "bones: a skeleton needs at least one bone"},
        {"too many bones", manyBones(1001), "bones: too many entries (at most 1000)"},
        {"nameless bone", R"({"bones": [{"x": 1}]})", "bones[0].name: missing"},
        {"number as text", R"({"bones": [{"name": "root", "x": "ten"}]})", "bones[0].x: expected a number"},
        {"number beyond float", R"({"bones": [{"name": "root", "rotation": 1e39}]})", "bones[0].rotation: number out of range"},
        {"number beyond double", R"({"bones": [{"name": "root", "rotation": 1e999}]})",
         "not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e999')"},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "c", "parent": "hip"}]})",
         "bones[2].parent: unknown bone \"hip\""},
        {"cycle", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
         "bones[1].parent: parent \"b\" must come before its child (a cycle or wrong order)"},
        {"own parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "a"}]})",
         "bones[1].parent: parent \"a\" must come before its child (a cycle or wrong order)"},
        {"two roots", R"({"bones": [{"name": "root"}, {"name": "a"}]})", "bones[1].parent: missing (only the first bone is a root)"},
        {"duplicate bone", R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})", "bones[1].name: duplicate bone \"root\""},
        {"bad inherit", R"({"bones": [{"name": "root", "inherit": "some"}]})", "bones[0].inherit: unknown inherit \"some\""},
        {"slot on unknown bone", bones(R"(, "slots": [{"name": "s", "bone": "tail"}])"), "slots[0].bone: unknown bone \"tail\""},
        {"bad colour", bones(R"(, "slots": [{"name": "s", "bone": "a", "color": "FFGG00"}])"), "slots[0].color: colour must be hexadecimal"},
        {"setup attachment nowhere", bones(R"(, "slots": [{"name": "s", "bone": "a", "attachment": "x"}])"),
         "slots: slot \"s\": attachment \"x\" is in no skin"},
        {"triangle index out of range", meshSkin(R"({"type": "mesh", "uvs": [0,0, 1,0, 0,1], "vertices": [0,0, 1,0, 0,1], "triangles": [0, 1, 3]})"),
         "skins[0].attachments[\"s\"][\"m\"].triangles[2]: integer out of range (0 to 2)"},
        {"uvs short", meshSkin(R"({"type": "mesh", "uvs": [0,0, 1,0], "vertices": [0,0, 1,0, 0,1], "triangles": [0, 1, 2]})"),
         "skins[0].attachments[\"s\"][\"m\"].uvs: uvs do not match the vertex count"},
        {"hull too long", meshSkin(R"({"type": "mesh", "uvs": [0,0, 1,0, 0,1], "vertices": [0,0, 1,0, 0,1], "triangles": [0, 1, 2], "hull": 4})"),
         "skins[0].attachments[\"s\"][\"m\"].hull: integer out of range (3 to 3)"},
        {"weights not summing to 1", meshSkin(R"({"type": "boundingbox", "weights": [[["a", 0, 0, 0.5]], [["a", 1, 0, 1]], [["root", 0, 1, 1]]]})"),
         "skins[0].attachments[\"s\"][\"m\"]: weights of vertex 0 do not sum to 1"},
        {"weight on unknown bone", meshSkin(R"({"type": "boundingbox", "weights": [[[7, 0, 0, 1]], [["a", 1, 0, 1]], [["root", 0, 1, 1]]]})"),
         "skins[0].attachments[\"s\"][\"m\"].weights[0][0][0]: integer out of range (0 to 1)"},
        {"too many influences", meshSkin(R"({"type": "boundingbox", "weights": [[["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.1],["a",0,0,0.2]]]})"),
         "skins[0].attachments[\"s\"][\"m\"].weights[0]: too many entries (at most 8)"},
        {"both vertex forms", meshSkin(R"({"type": "boundingbox", "vertices": [0,0, 1,0, 0,1], "weights": []})"),
         "skins[0].attachments[\"s\"][\"m\"]: give either vertices or weights"},
        {"too few polygon vertices", meshSkin(R"({"type": "boundingbox", "vertices": [0,0, 1,0]})"),
         "skins[0].attachments[\"s\"][\"m\"]: a bounding box needs at least 3 vertices"},
        {"sizeless region", meshSkin(R"({"width": 0, "height": 3})"),
         "skins[0].attachments[\"s\"][\"m\"]: a region needs a width and a height above 0"},
        {"unknown attachment type", meshSkin(R"({"type": "sprite"})"), "skins[0].attachments[\"s\"][\"m\"].type: unknown attachment type \"sprite\""},
        {"skin for unknown slot", bones(R"(, "skins": [{"name": "default", "attachments": {"tail": {}}}])"),
         "skins[0].attachments[\"tail\"]: unknown slot \"tail\""},
        {"keys out of order", rotateKeys(R"([{"time": 0.5, "value": 1}, {"time": 0.5, "value": 2}])"),
         "animations[\"run\"].bones[\"a\"].rotate[1].time: key times must increase"},
        {"negative time", rotateKeys(R"([{"time": -1, "value": 1}])"), "animations[\"run\"].bones[\"a\"].rotate[0].time: negative time"},
        {"no keys", rotateKeys("[]"), "animations[\"run\"].bones[\"a\"].rotate: a timeline needs at least one key"},
        {"curve out of range", rotateKeys(R"([{"time": 0, "curve": [1.5, 0, 0.5, 1]}])"),
         "animations[\"run\"].bones[\"a\"].rotate[0].curve: curve x control values must lie in [0, 1]"},
        {"unknown curve", rotateKeys(R"([{"time": 0, "curve": "bouncy"}])"), "animations[\"run\"].bones[\"a\"].rotate[0].curve: unknown curve \"bouncy\""},
        {"unknown timeline", bones(R"(, "animations": {"run": {"bones": {"a": {"spin": []}}}})"),
         "animations[\"run\"].bones[\"a\"].spin: unknown bone timeline \"spin\""},
        {"animation of unknown bone", bones(R"(, "animations": {"run": {"bones": {"leg": {}}}})"),
         "animations[\"run\"].bones[\"leg\"]: unknown bone \"leg\""},
        {"unknown event", bones(R"(, "animations": {"run": {"events": [{"time": 0, "name": "roar"}]}})"),
         "animations[\"run\"].events[0].name: unknown event \"roar\""},
        {"event int too big", bones(R"(, "events": {"roar": {"int": 3000000000}})"),
         "events[\"roar\"].int: integer out of range (-2147483648 to 2147483647)"},
        {"partial draw order", bones(R"(, "slots": [{"name": "s", "bone": "a"}, {"name": "t", "bone": "a"}], "animations": {"run": {"drawOrder": [{"time": 0, "order": ["s"]}]}})"),
         "animations[\"run\"].drawOrder[0].order: must list every slot once"},
        {"deform of a region", bones(R"(, "slots": [{"name": "s", "bone": "a"}], "skins": [{"name": "default", "attachments": {"s": {"r": {"width": 1, "height": 1}}}}], "animations": {"run": {"deform": {"default": {"s": {"r": [{"time": 0}]}}}}})"),
         "animations[\"run\"].deform[\"default\"][\"s\"][\"r\"]: only meshes and bounding boxes deform"},
        {"wrong format", R"({"skeleton": {"format": "other"}, "bones": [{"name": "root"}]})", "skeleton.format: not an ossavale skeleton"},
        {"future version", R"({"skeleton": {"version": 2}, "bones": [{"name": "root"}]})", "skeleton.version: unsupported version"},
    };
    for (const BadFile& c : cases) {
        // A fresh capture for each row keeps the count at one; a shared one would add up the lines
        // of earlier rows.
        engine::Log::Capture log;
        EXPECT_EQ(SkeletonJson::parse(c.text, "bad.json"), nullptr) << c.what;
        // A silent refusal fails here, and so does one that logs a follow-up error. It is an
        // ASSERT because the message below reads lines()[0], which needs a line to exist.
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains("skeleton bad.json: " + c.error)) << c.what << "\n  got: " << log.lines()[0]
                                                                     << "\n  want: " << c.error;
    }
}

// The atlas argument is what makes this an error: the skin tests load the same fixture without
// one. With an atlas given, a region name that is not found in it makes the whole result null.
TEST(JsonLoader, MissingRegionInTheAtlasIsAnError) {
    auto atlas = Atlas::parse(test::readFixture("dino.atlas"), "dino.atlas");
    ASSERT_TRUE(atlas);
    engine::Log::Capture log;
    EXPECT_EQ(SkeletonJson::parse(test::readFixture("skins.json"), "skins.json", atlas.get()), nullptr);
    EXPECT_TRUE(log.contains("skeleton skins.json: skins[0].attachments[\"eye\"][\"open\"]: region \"open\" is not in the atlas"))
        << (log.lines().empty() ? "" : log.lines()[0]);
}

// Leaves out optional fields to pin their defaults and loads at scale 2 to show what the scale
// touches: positions, bone lengths, mesh vertices and translate keys double, while scale factors
// and key times stay as written.
TEST(JsonLoader, DefaultsAndScale) {
    const std::string text = R"({"bones": [{"name": "root", "x": 2, "y": 3, "length": 4}],
        "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "uvs": [0,0, 1,0, 0,1],
                   "vertices": [0,0, 1,0, 0,1], "triangles": [0, 1, 2]}}}}],
        "animations": {"move": {"bones": {"root": {"translate": [{"time": 0, "x": 1}], "scale": [{"time": 2}]}}}}})";
    auto data = SkeletonJson::parse(text, "scaled.json", nullptr, 2.f);
    ASSERT_TRUE(data);
    const BoneData& root = data->bones[0];
    EXPECT_EQ(root.x, 4.f);
    EXPECT_EQ(root.y, 6.f);
    EXPECT_EQ(root.length, 8.f);
    EXPECT_EQ(root.scaleX, 1.f);
    EXPECT_EQ(root.inherit, Inherit::Normal);
    EXPECT_EQ(data->slots[0].color, engine::Color4F{});
    EXPECT_EQ(data->slots[0].blendMode, BlendMode::Normal);
    // The cast is unchecked and relies on the type given in the text above. A null from the lookup
    // stays null through it.
    const auto* mesh = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(0, "m"));
    ASSERT_TRUE(mesh);
    // Counted in floats, not vertices: 3 vertices with x and y give 6. The hull field in the JSON
    // counts vertices instead.
    EXPECT_EQ(mesh->hullLength, 6);  // every vertex by default
    EXPECT_EQ(mesh->vertices[2], 2.f);
    EXPECT_EQ(mesh->path, "m");
    const Animation* move = data->findAnimation("move");
    ASSERT_TRUE(move);
    // Set by the latest key over both timelines, here the scale key at 2.
    EXPECT_EQ(move->duration(), 2.f);
    for (const Timeline& timeline : move->timelines()) {
        if (timeline.type == TimelineType::Translate)
            EXPECT_EQ(timeline.values, (std::vector<float>{2.f, 0.f}));  // scaled, y defaults to 0
        else
            EXPECT_EQ(timeline.values, (std::vector<float>{1.f, 1.f}));  // scale defaults to 1
    }
}

// Goes through load, which reads the file itself, where the other tests hand text to parse. The
// log names the path as passed in.
TEST(JsonLoader, LoadThroughFileUtilsReportsMissingFiles) {
    engine::Log::Capture log;
    EXPECT_EQ(SkeletonJson::load("/nonexistent/dino.json"), nullptr);
    EXPECT_TRUE(log.contains("skeleton /nonexistent/dino.json: missing or empty"));
    EXPECT_TRUE(SkeletonJson::load(test::fixturePath("chain.json")));
}

}  // namespace
}  // namespace skeleton

namespace skeleton {
namespace {

// The format description carries a complete file; it must stay loadable as the loader changes.
TEST(JsonLoader, TheDocumentedExampleLoadsAndPlays) {
    // If the file cannot be opened, the text stays empty and the marker check below fails.
    std::ifstream in(std::string(OSSAVALE_SOURCE_DIR) + "/docs/skeleton-format.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string text = doc.str();
    size_t marker = text.find("<!-- complete example -->");
    ASSERT_NE(marker, std::string::npos);
    size_t start = text.find("```json\n", marker);
    // 8 is the length of the opening fence with its newline, so the search starts at the JSON and
    // does not find the opening fence again. If start is npos, the sum wraps round to 7, which
    // does no harm, and the check on start then ends the test.
    size_t end = text.find("```", start + 8);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    engine::Log::Capture log;
    std::shared_ptr<SkeletonData> data = SkeletonJson::parse(text.substr(start + 8, end - start - 8), "skeleton-format.md");
    ASSERT_TRUE(data) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->skins.size(), 2u);
    const Animation* chew = data->findAnimation("eat_masticazione");
    ASSERT_TRUE(chew);
    EXPECT_FLOAT_EQ(chew->duration(), 1.3f);
    ASSERT_EQ(chew->events().size(), 1u);
    EXPECT_EQ(chew->events()[0].data->name, "closing_mouth");
}

}  // namespace
}  // namespace skeleton
