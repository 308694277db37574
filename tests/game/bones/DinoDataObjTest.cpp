/*
 * Checks that DinoDataObj::readForKey finds one key's entry in an XML file and turns its width and
 * height into usable numbers. Each case writes the file or leaves it out, reads key 1 and compares
 * the result. An unusable number costs that side alone, which becomes 0, while a missing entry,
 * another root or a file that cannot be parsed gives no object.
 */
#include "game/bones/DinoDataObj.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/SearchPathFolder.h"

namespace {

class DinoDataObjTest : public testing::Test {
protected:
    void write(const std::string& text) { folder_.write(DinoDataObj::FILE_NAME, text); }

    SearchPathFolder folder_{"dinodata"};
};

std::string entry(const std::string& id, const std::string& inside) {
    return "<key id=\"" + id + "\">" + inside + "</key>";
}
std::string file(const std::string& entries) {
    return "<?xml version=\"1.0\"?><dinoData>" + entries + "</dinoData>";
}

struct SizeCase {
    const char* name;
    std::optional<std::string> text;  // none: no file at all
    bool found;
    float width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_F(DinoDataObjTest, ReadsTheKeysSizeOrNothing) {
    // Ids must match as written, so neither 11 nor 01 counts as key 1. A number is taken from the
    // start of the text, which makes "4 m" a 4 and "long" a 0. 1e39 lies past the largest float,
    // about 3.4e38.
    const SizeCase cases[] = {
        {"the key's entry",
         file(entry("2", "<width>9</width><height>3</height>") + entry("1", "<width>12</width><height>0.5</height>")),
         true, 12.f, 0.5f},
        {"the last of a repeated key",
         file(entry("1", "<width>12</width><height>4</height>") + entry("1", "<width>7</width><height>2</height>")),
         true, 7.f, 2.f},
        {"absent numbers read as 0", file(entry("1", "<height>4</height>")), true, 0.f, 4.f},
        {"words read as 0", file(entry("1", "<width>long</width><height>4 m</height>")), true, 0.f, 4.f},
        // What the page prints as a length must be one: "nan m" or "-3 m" is no size at all.
        {"not a number reads as 0", file(entry("1", "<width>nan</width><height>4</height>")), true, 0.f, 4.f},
        {"infinite reads as 0", file(entry("1", "<width>12</width><height>-inf</height>")), true, 12.f, 0.f},
        {"beyond a float reads as 0", file(entry("1", "<width>1e39</width><height>4</height>")), true, 0.f, 4.f},
        {"below zero reads as 0", file(entry("1", "<width>-3</width><height>4</height>")), true, 0.f, 4.f},
        {"no entry of the key", file(entry("11", "<width>9</width>") + entry("01", "<width>9</width>")), false},
        {"another root", "<dinoDati>" + entry("1", "<width>9</width>") + "</dinoDati>", false},
        {"malformed", "<dinoData>" + entry("1", "<width>9</width>"), false},
        {"empty", "", false},
        {"missing", std::nullopt, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        // The rows share one folder, so the last file has to go first; otherwise the missing row
        // would read the empty file written just before it.
        folder_.remove(DinoDataObj::FILE_NAME);
        // An empty string still counts as a value and writes an empty file; nullopt writes none.
        if (c.text) write(*c.text);
        const std::unique_ptr<DinoDataObj> dino = DinoDataObj::readForKey(1);
        ASSERT_EQ(dino != nullptr, c.found);
        if (!dino) continue;
        EXPECT_EQ(dino->getKey(), 1);
        EXPECT_EQ(dino->getWidth(), c.width);
        EXPECT_EQ(dino->getHeight(), c.height);
    }
}

}  // namespace
