/*
 * Checks how a dinosaur's six sound names are read from an XML text by key, and what comes back
 * when the key, its children or the text itself is missing or broken. Every case compares all six
 * names, in one fixed order, and the errors reported in the trace.
 */
#include "game/puzzle/AudioDataObj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "tests/support/ErrorLabels.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AudioDataObjTest : public testing::Test {
protected:
    void SetUp() override { engine::Trace::setCurrent(&trace_); }
    // The trace is a member of the fixture, so it must not stay current once the fixture is gone.
    void TearDown() override { engine::Trace::setCurrent(nullptr); }
    std::vector<std::string> errors() const { return errorLabels(trace_); }
    static std::vector<std::string> names(const AudioDataObj& s) {
        return {s.breath2, s.breath3, s.good1, s.good2, s.bad1, s.bad2};
    }

    engine::Trace trace_;
};

// Key 13 has only two of the six children. Its id also contains that of key 3, so a loose
// comparison of ids would show.
constexpr const char* kFile = R"(<?xml version="1.0" encoding="utf-8"?>
<AudioData>
  <key id="3"><breath2>3_b2.mp3</breath2><breath3>3_b3.mp3</breath3><good1>3_g1.mp3</good1>
    <good2>3_g2.mp3</good2><bad1>3_k1.mp3</bad1><bad2>3_k2.mp3</bad2></key>
  <key id="13"><good1>13_g1.mp3</good1><bad2>13_k2.mp3</bad2></key>
</AudioData>)";

TEST_F(AudioDataObjTest, TheDinosaursKeyGivesItsSixSounds) {
    EXPECT_THAT(names(AudioDataObj::parse(kFile, 3)),
                ElementsAre("3_b2.mp3", "3_b3.mp3", "3_g1.mp3", "3_g2.mp3", "3_k1.mp3", "3_k2.mp3"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(AudioDataObjTest, AMissingChildIsAnEmptyName) {
    EXPECT_THAT(names(AudioDataObj::parse(kFile, 13)), ElementsAre("", "", "13_g1.mp3", "", "", "13_k2.mp3"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(AudioDataObjTest, NoKeyOrNoFileGivesEmptyNamesAndOneError) {
    const struct {
        const char* text;
        int key;
        const char* error;
    } cases[] = {
        {kFile, 1, "no key 1"},
        {kFile, 31, "no key 31"},
        {"", 3, "missing or empty"},
        {"<AudioData><key id=\"3\">", 3, "parse: "},
        {"<Other><key id=\"3\"><good1>x.mp3</good1></key></Other>", 3, "no key 3"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one error belongs to this case alone.
        trace_.clearLines();
        EXPECT_THAT(names(AudioDataObj::parse(c.text, c.key)), ElementsAre("", "", "", "", "", "")) << c.error;
        const std::vector<std::string> reported = errors();
        ASSERT_EQ(reported.size(), 1u) << c.error;
        // Searching from position 0 only makes this a test of the beginning, as the text after
        // "parse: " comes from the parser.
        EXPECT_EQ(reported[0].rfind(c.error, 0), 0u) << reported[0];
    }
}

}  // namespace
