/*
 * Feeds XML text to CunettePositionsReader::parse and checks the pit positions it produces, scaled
 * from the design size to a screen of 2048 by 1536, and the error labels it records. Small helpers
 * build the text from strings, and the fixture makes its own Trace the current one so that
 * errors() can read what parse reported. The return value, the number of positions and the label
 * are checked side by side, because a list that is too short is kept although parse returns false.
 */
#include "game/dig/CunettePositionsReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "tests/support/ErrorLabels.h"

namespace {

class CunettePositionsReaderTest : public testing::Test {
protected:
    void SetUp() override { engine::Trace::setCurrent(&trace_); }
    // The current trace points at a member that dies with the fixture, so it is taken back before
    // that.
    void TearDown() override { engine::Trace::setCurrent(nullptr); }
    std::vector<std::string> errors() const { return errorLabels(trace_, "Cunette4_3.xml"); }

    engine::Trace trace_;
};

// Takes text instead of numbers, so a case can pass an empty value, a word or a number too large
// for an int.
std::string pit(const std::string& x, const std::string& y) {
    return "<cunetta><xValue>" + x + "</xValue><yValue>" + y + "</yValue></cunetta>";
}
std::string pits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += pit(std::to_string(10 * i), "300");
    return text;
}
std::string file(const std::string& width, const std::string& height, const std::string& cunette) {
    return "<?xml version=\"1.0\"?><cunettePositions><sfondo><width>" + width + "</width><height>" + height +
           "</height></sfondo><cunette>" + cunette + "</cunette></cunettePositions>";
}

struct PitsCase {
    const char* name;
    std::string text;
    bool whole;
    size_t pits;
    const char* error;  // the start of the one error label; empty: none
};
void PrintTo(const PitsCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_F(CunettePositionsReaderTest, KeepsWhatItCanReadAndReportsOneFault) {
    // Twelve pits are the least that count as whole: 20 return true, 5 return false but stay in
    // the list. A design size with a side of zero or less keeps no pits at all, even with twelve
    // in the text, and a side given as a word reads as 0.
    const PitsCase cases[] = {
        {"twelve", file("1024", "768", pits(12)), true, 12, ""},
        {"more than twelve, all kept", file("1024", "768", pits(20)), true, 20, ""},
        {"too few, kept", file("1024", "768", pits(5)), false, 5, "5 pits of 12"},
        {"none", file("1024", "768", ""), false, 0, "0 pits of 12"},
        {"pits outside their list",
         "<cunettePositions><sfondo><width>1024</width><height>768</height></sfondo>" + pits(12) +
             "</cunettePositions>",
         false, 0, "0 pits of 12"},
        {"no width", file("", "768", pits(12)), false, 0, "design size 0x768"},
        {"width below zero", file("-1024", "768", pits(12)), false, 0, "design size -1024x768"},
        {"height in words", file("1024", "tall", pits(12)), false, 0, "design size 1024x0"},
        {"another root", "<pits>" + pits(12) + "</pits>", false, 0, "design size 0x0"},
        {"malformed", file("1024", "768", pits(12)).substr(0, 120), false, 0, "parse: "},
        {"empty", "", false, 0, "missing or empty"},
    };
    for (const PitsCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        // The cases share one trace, and a label left from the case before would be counted as
        // this one's.
        trace_.clearLines();
        // One stale position is put in first, so an expected size of 0 shows that parse empties
        // the list even when it fails.
        std::vector<CunettaPositionObj> positions{CunettaPositionObj(1, 1, {1.f, 1.f}, {1.f, 1.f})};
        EXPECT_EQ(CunettePositionsReader::parse(c.text, {2048.f, 1536.f}, positions), c.whole);
        EXPECT_EQ(positions.size(), c.pits);
        const std::vector<std::string> reported = errors();
        if (*c.error == '\0') {
            // The streamed text is evaluated only when the check fails, and then there is a front
            // element to show.
            EXPECT_TRUE(reported.empty()) << reported.front();
        } else {
            ASSERT_EQ(reported.size(), 1u);
            // Searching backwards from index 0 can match only at the start, so this is a prefix
            // test: "parse: " may be followed by any parser message.
            EXPECT_EQ(reported[0].rfind(c.error, 0), 0u) << reported[0];
        }
    }
}

struct PlaceCase {
    const char* name;
    std::string width, height, x, y;
    float screenX, screenY;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_F(CunettePositionsReaderTest, StretchesEachPitFromTheDesignToTheScreen) {
    // Each axis is scaled by itself: x 100 becomes 100 * 2048 / 1024 = 200, and y 300 becomes 300
    // * 1536 / 768 = 600. Neither axis is clamped to the screen or flipped.
    const PlaceCase cases[] = {
        {"twice the design", "1024", "768", "100", "300", 200.f, 600.f},
        {"missing numbers at the origin", "1024", "768", "", "x", 0.f, 0.f},
        {"off the background", "1024", "768", "-512", "1536", -1024.f, 3072.f},
        // Numbers past an int read as its limits: far away, but still a place.
        {"beyond an int", "1024", "768", "99999999999", "-99999999999", 2048.f * 2147483647.f / 1024.f,
         -1536.f * 2147483648.f / 768.f},
        {"a design of one pixel", "1", "1", "2147483647", "1", 2048.f * 2147483647.f, 1536.f},
        {"a huge design", "99999999999", "99999999999", "1024", "768", 2048.f * 1024.f / 2147483647.f,
         1536.f * 768.f / 2147483647.f},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        std::string cunette;
        // Twelve equal pits, because parse returns false for fewer and the assertion below would
        // stop the case.
        for (int i = 0; i < 12; ++i) cunette += pit(c.x, c.y);
        std::vector<CunettaPositionObj> positions;
        ASSERT_TRUE(CunettePositionsReader::parse(file(c.width, c.height, cunette), {2048.f, 1536.f}, positions));
        ASSERT_EQ(positions.size(), 12u);
        const engine::Vec2 at = positions.back().getPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        EXPECT_FLOAT_EQ(at.x, c.screenX);
        EXPECT_FLOAT_EQ(at.y, c.screenY);
    }
}

}  // namespace
