/*
 * Tests the particle description parser from three sides: the key table in the format document,
 * short property lists written by hand, and a valid list damaged at random. The table is read at
 * run time and turned back into property list text, so the document, the parser and ParticleDesc's
 * defaults are held to each other. Tests of faulty input capture the log, because a rejected file
 * has to produce exactly one line. The file tests go on to ParticleSystem::createWithFile, which
 * must give a null pointer for a missing or broken file.
 */
#include "engine/particles/ParticleDescFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/ScratchDirectory.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// One row of the key table in docs/particle-format.md.
struct DocumentedKey {
    std::string key, type, defaultValue;
};

// Returns an empty list when the document cannot be opened, since the first getline then fails.
// The caller has to check the size if an empty table matters.
std::vector<DocumentedKey> documentedKeys() {
    std::ifstream in(std::string(OSSAVALE_SOURCE_DIR) + "/docs/particle-format.md");
    std::vector<DocumentedKey> keys;
    // A row has to start at the first column with the key in backticks and one of four type words,
    // so the heading and ruler rows are passed over. For "| `speed` | real | 0 | ..." the groups
    // are speed, real and 0; the lazy third group stops before the space that precedes the bar.
    const std::regex row(R"(^\| `(\w+)` \| (real|integer|bool|string) \| ([^|]+?) \|)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, row)) keys.push_back({m[1], m[2], m[3]});
    }
    return keys;
}

std::string valueElement(const std::string& type, const std::string& value) {
    // Any text other than "true" becomes false, including a misspelt default.
    if (type == "bool") return value == "true" ? "<true/>" : "<false/>";
    // The table spells an empty string default as "(empty)", which must become an empty element
    // and not that word.
    if (type == "string") return "<string>" + (value == "(empty)" ? std::string() : value) + "</string>";
    return "<" + type + ">" + value + "</" + type + ">";
}

// A valid value different from the documented default.
std::string otherValue(const DocumentedKey& k) {
    if (k.type == "bool") return k.defaultValue == "true" ? "false" : "true";
    if (k.type == "string") return "other.png";
    const double d = std::stod(k.defaultValue);
    // Swaps 0 and 1 and adds one to anything else, so 250 gives 251. Turning 1 into 0 keeps keys
    // with few values in range: emitterType 2, for one, is rejected.
    if (k.type == "integer") return std::to_string(d == 0 ? 1 : d == 1 ? 0 : static_cast<int>(d) + 1);
    std::ostringstream out;
    // Adding 2.5 changes the number and gives it another fraction: 0 becomes 2.5 and -1 becomes
    // 1.5.
    out << d + 2.5;
    return out.str();
}

class ParticleDescFileTest : public testing::Test {
protected:
    // GoogleTest calls this even when a failed ASSERT ended the test early.
    void TearDown() override { Director::reset(); }
};

TEST_F(ParticleDescFileTest, DocumentedDefaultsAreTheDefaultsAndEveryDocumentedKeyIsRead) {
    const auto keys = documentedKeys();
    // Without this floor a missing document or a changed table layout would leave the loops below
    // with nothing to check.
    ASSERT_GE(keys.size(), 50u) << "the key table of docs/particle-format.md was not found";

    std::string body;
    // Puts every key into one file at its documented default. A key the parser ignored would still
    // pass this comparison, which is why the loop further down changes the keys one at a time.
    for (const auto& k : keys) body += "<key>" + k.key + "</key>" + valueElement(k.type, k.defaultValue);
    const auto all = ParticleDescFile::parse(plist(body), "defaults.plist");
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, ParticleDesc{}) << "a default in the table differs from ParticleDesc's";

    for (const auto& k : keys) {
        const auto one = ParticleDescFile::parse(
            plist("<key>" + k.key + "</key>" + valueElement(k.type, otherValue(k))), "one.plist");
        ASSERT_TRUE(one.has_value()) << k.key;
        EXPECT_NE(*one, ParticleDesc{}) << "documented key '" << k.key << "' has no effect";
    }
}

TEST_F(ParticleDescFileTest, MissingKeysKeepTheirDefaults) {
    // The unknown key carries a dict, a value that is refused for a known number key. An unknown
    // key has to be skipped together with its value, whatever kind that is.
    const auto desc = ParticleDescFile::parse(plist("<key>maxParticles</key><integer>30</integer>"
                                                    "<key>particleLifespan</key><real>1.5</real>"
                                                    "<key>textureFileName</key><string>stars.png</string>"
                                                    "<key>unknownToolKey</key><dict/>"),
                                              "shineBright.plist");
    ASSERT_TRUE(desc.has_value());
    // Fields not named in the initializer keep their defaults, so this also shows that nothing
    // else was changed.
    EXPECT_EQ(*desc, (ParticleDesc{.totalParticles = 30, .life = 1.5f, .textureFile = "stars.png"}));
}

TEST_F(ParticleDescFileTest, ValuesInEveryAcceptedForm) {
    // Numbers may come as strings with spaces around them, as integers for real fields, with a
    // leading plus, or as a real for an integer field when the value is whole.
    const auto desc = ParticleDescFile::parse(plist("<key>speed</key><string> 12.5 </string>"
                                                    "<key>gravityy</key><integer>-30</integer>"
                                                    "<key>angle</key><real>+45</real>"
                                                    "<key>rotationIsDir</key><true/>"
                                                    "<key>emitterType</key><real>1</real>"
                                                    "<key>duration</key><real>-7</real>"
                                                    "<key>blendFuncSource</key><integer>770</integer>"
                                                    "<key>blendFuncDestination</key><integer>1</integer>"),
                                              "forms.plist");
    ASSERT_TRUE(desc.has_value());
    EXPECT_FLOAT_EQ(desc->speed, 12.5f);
    EXPECT_FLOAT_EQ(desc->gravity.y, -30.f);
    EXPECT_FLOAT_EQ(desc->angle, 45.f);
    EXPECT_TRUE(desc->rotationIsDir);
    EXPECT_EQ(desc->emitterMode, EmitterMode::Radius);
    // The -7 is not kept: a negative duration comes back as the endless one.
    EXPECT_EQ(desc->duration, ParticleDesc::DURATION_INFINITY);
    // Straight-alpha additive blending, read for premultiplied textures.
    EXPECT_EQ(desc->blend, BlendFunc::additive());
}

// The name becomes part of the GoogleTest test name, so it must be unique and made of letters,
// digits or underscores. The fault is a piece of the expected log line, not the whole of it.
struct BadCase {
    const char* name;
    std::string text;
    const char* fault;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ParticleDescFileBadInputTest : public ParticleDescFileTest, public testing::WithParamInterface<BadCase> {};

TEST_P(ParticleDescFileBadInputTest, IsRejectedWithOneLineNamingTheFault) {
    // Has to exist before the parse, or the line would be logged before anything captures it.
    Log::Capture log;
    EXPECT_FALSE(ParticleDescFile::parse(GetParam().text, "bad.plist").has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("bad.plist"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().fault), std::string::npos) << log.lines()[0];
}

// The cases go from broken XML through wrong structure and wrong value types to numbers out of
// range. A blend factor of -1 is reported as 4294967295, its value as an unsigned 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleDescFileBadInputTest,
    testing::Values(
        BadCase{"Empty", "", "empty file"},
        BadCase{"Truncated", "<plist version=\"1.0\"><dict><key>speed</key><real>1", "malformed XML"},
        BadCase{"NotAPlist", "<root><dict/></root>", "no <plist><dict>"},
        BadCase{"KeyWithoutValue", plist("<key>speed</key>"), "key 'speed' has no value"},
        BadCase{"KeyFollowedByKey", plist("<key>speed</key><key>angle</key><real>1</real>"),
                "key 'speed' has no value"},
        BadCase{"ValueWithoutKey", plist("<real>1</real>"), "where a <key> was expected"},
        BadCase{"TextForANumber", plist("<key>speed</key><string>fast</string>"), "'fast' is not a number"},
        BadCase{"NotANumberAtAll", plist("<key>speed</key><real>nan</real>"), "'nan' is not a number"},
        BadCase{"BooleanForANumber", plist("<key>speed</key><true/>"), "needs a number"},
        BadCase{"NestedDictForANumber", plist("<key>speed</key><dict/>"), "unsupported <dict>"},
        BadCase{"FractionForAnInteger", plist("<key>maxParticles</key><real>2.5</real>"), "not a whole number"},
        BadCase{"NoParticles", plist("<key>maxParticles</key><integer>0</integer>"), "maxParticles 0 is outside"},
        BadCase{"TooManyParticles", plist("<key>maxParticles</key><integer>100001</integer>"), "is outside"},
        BadCase{"UnknownEmitterType", plist("<key>emitterType</key><integer>2</integer>"), "emitterType 2"},
        BadCase{"UnknownPositionType", plist("<key>positionType</key><integer>3</integer>"), "positionType 3"},
        BadCase{"NegativeLife", plist("<key>particleLifespan</key><real>-1</real>"), "particleLifespan is negative"},
        BadCase{"NegativeFinishSize", plist("<key>finishParticleSize</key><real>-2</real>"), "finishParticleSize"},
        BadCase{"NegativeRate", plist("<key>emissionRate</key><real>-3</real>"), "emissionRate"},
        BadCase{"BadBlendFactor", plist("<key>blendFuncSource</key><integer>5</integer>"), "not a GL blend factor"},
        BadCase{"NegativeBlendFactor", plist("<key>blendFuncDestination</key><integer>-1</integer>"),
                "blendFuncDestination 4294967295 is not a GL blend factor"},
        BadCase{"NumberForTexture", plist("<key>textureFileName</key><real>1</real>"), "needs a <string>"}),
    [](const testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

TEST_F(ParticleDescFileTest, MissingFileIsReportedAndGivesNoSystem) {
    Log::Capture log;
    EXPECT_FALSE(ParticleDescFile::load("no/such/effect.plist").has_value());
    EXPECT_TRUE(log.contains("no/such/effect.plist"));
    EXPECT_TRUE(log.contains("file not found"));
    // Clearing here makes the count below cover createWithFile alone, which must not add a second
    // report of its own.
    log.clear();
    EXPECT_EQ(ParticleSystem::createWithFile("no/such/effect.plist"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ParticleDescFileTest, FileOnDiskMakesASystemWithItsDescription) {
    test::ScratchDirectory dir;
    ASSERT_TRUE(dir.valid());
    test::ScratchDirectory::write(dir / "glitter.plist", plist("<key>maxParticles</key><integer>7</integer>"
                                                               "<key>duration</key><real>3</real>"));
    ParticleSystem* system = ParticleSystem::createWithFile(dir / "glitter.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 7);
    EXPECT_FLOAT_EQ(system->getDuration(), 3.f);

    // The text ends inside a key element, so the file exists and can be read but is not
    // well-formed.
    test::ScratchDirectory::write(dir / "broken.plist", "<plist><dict><key>speed");
    Log::Capture log;
    EXPECT_EQ(ParticleSystem::createWithFile(dir / "broken.plist"), nullptr);
    EXPECT_TRUE(log.contains("malformed XML"));
}

// Seeded mutations of a valid file (bytes flipped, dropped, duplicated, the end cut off): every
// result is either a description, with nothing logged, or no description with exactly one line.
TEST_F(ParticleDescFileTest, MutatedFilesNeverCrashAndAlwaysReportOnce) {
    std::string valid;
    for (const auto& k : documentedKeys()) valid += "<key>" + k.key + "</key>" + valueElement(k.type, k.defaultValue);
    valid = plist(valid);
    // A local generator with a fixed seed gives the same 3000 texts on every run, so a failing
    // round can be repeated.
    Random random(2024);
    int accepted = 0, rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random.nextUInt32() % 4);
        // An earlier edit may have removed everything, and the remainder by text.size() below must
        // not divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random.nextUInt32() % text.size();
            switch (random.nextUInt32() % 4) {
                case 0:
                    text[at] = static_cast<char>(random.nextUInt32() & 0xFF);
                    break;
                case 1:
                    // Drops 1 to 8 bytes; erase stops at the end of the text, so a position near
                    // the end is fine.
                    text.erase(at, 1 + random.nextUInt32() % 8);
                    break;
                case 2:
                    // substr makes a copy first, so the insertion does not read from the string it
                    // is changing.
                    text.insert(at, text.substr(at, 1 + random.nextUInt32() % 8));
                    break;
                case 3:
                    // The position is below the size, so this only shortens; position 0 leaves an
                    // empty text.
                    text.resize(at);
                    break;
            }
        }
        // A new capture each round keeps the count to this one parse.
        Log::Capture log;
        if (ParticleDescFile::parse(text, "mutated.plist")) {
            ++accepted;
            EXPECT_TRUE(log.lines().empty()) << text;
        } else {
            ++rejected;
            EXPECT_EQ(log.lines().size(), 1u) << text;
        }
    }
    // If all rounds ended the same way, one of the two branches above would never have been
    // checked.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
}

}  // namespace
}  // namespace engine
