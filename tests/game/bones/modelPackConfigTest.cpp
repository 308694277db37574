/*
 * Loads one character of a bone pack from XML written into a search-path folder and checks which
 * categories and objects come out, with which defaults. The fixture keeps one folder and one
 * modelPackConfig, so write() has to come before loaded(), and a second load runs over whatever
 * the first one left. Tables of expected fields are compared with what object() and category()
 * find by id, and later tests cover the list of default objects. The last two tests check that a
 * failed load and an unload both leave no categories behind.
 */
#include "game/bones/modelPackConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/SearchPathFolder.h"

namespace {

// One dinosaur (character 7 of pack 10, configuration 1) exercising every default of the tables.
constexpr const char* kFixture = R"(<?xml version="1.0"?>
<configuration id="1"><pack id="10">
  <character id="7">
    <category id="3" level="4" x="100" y="50" fileicon="icon.png" difflevel="2" onlyone="false" type="dress">
      <object id="1" file1="a.png"/>
      <object id="2" file1="b.png" file2="b_back.png" level1="6" offsetx="12.7" offsety="-3" radius="9"
              idowner="1" default="true" free="yes" difflevel="3"/>
      <object id="3" file1="c.png" level1="5" level2="2"/>
    </category>
    <category id="1" type="Body"/>
    <category id="2" type="body" level="1">
      <object id="9" file1="frame_b.png"/>
      <object id="5" file1="frame_a.png" default="1"/>
      <object id="6" file1="extra.png" default="0"/>
    </category>
    <category id="4" type="background">
      <object id="1" file1="first.png" default="true"/>
      <object id="1" file1="repeated.png"/>
      <object file1="no_id.png"/>
    </category>
    <category id="5" type="body"/>
    <category id="6" type="dress"><object id="1" file1="x.png"/></category>
    <category id="6" type="body" level="3"><object id="2" file1="y.png"/></category>
  </character>
  <character id="8"><category id="1"><object id="1" file1="other.png"/></category></character>
</pack></configuration>
)";

class ModelPackConfigTest : public testing::Test {
protected:
    void write(const std::string& text) { folder_.write(modelPackConfig::FILE_NAME, text); }
    // Reloads and hands back the fixture's own config_, so a reference kept from an earlier call
    // shows the newest load. Pack 10 and configuration 1 are fixed here, and the XML texts in
    // these tests use the same two ids.
    modelPackConfig& loaded(int character = 7) {
        config_.loadCharacter(10, 1, character);
        return config_;
    }

    SearchPathFolder folder_{"config"};
    modelPackConfig config_;
};

// Category and id together form the lookup key, because object ids repeat between categories: id 1
// stands in categories 3, 4 and 6 of the fixture.
struct ObjectCase {
    const char* name;
    int category, id;
    const char* file1;
    const char* file2;
    int level1, level2, idowner, radius, difflevel;
    float offsetx, offsety;
    bool isDefault, free;
};

// GoogleTest finds this overload by argument-dependent lookup, so PrintToString shows the case's
// name in a failure instead of the raw bytes of the struct.
void PrintTo(const ObjectCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_F(ModelPackConfigTest, ObjectsReadWithTheirDefaults) {
    write(kFixture);
    const modelPackConfig& config = loaded();
    // Levels fall back in steps. Object 1 gives none and takes 4 from its category, object 2 gives
    // level1 6 and level2 follows it, and in category 4, where nobody gives a level, both are 1.
    // The difflevel is not inherited: object 1 has 1 although its category says 2. An offset of
    // 12.7 loses its fraction and reads as 12.
    const ObjectCase cases[] = {
        {"levels from the category", 3, 1, "a.png", "", 4, 4, -1, 3, 1, 0.f, 0.f, false, false},
        {"back level from level1, whole offsets", 3, 2, "b.png", "b_back.png", 6, 6, 1, 9, 3, 12.f, -3.f, true, true},
        {"both levels given", 3, 3, "c.png", "", 5, 2, -1, 3, 1, 0.f, 0.f, false, false},
        {"repeated id: the later one", 4, 1, "repeated.png", "", 1, 1, -1, 3, 1, 0.f, 0.f, false, false},
        {"no id reads as -1", 4, -1, "no_id.png", "", 1, 1, -1, 3, 1, 0.f, 0.f, false, false},
    };
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        const configObject* o = config.object(c.id, c.category);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->idCategory, c.category);
        EXPECT_EQ(o->file1, c.file1);
        EXPECT_EQ(o->file2, c.file2);
        EXPECT_EQ(o->level1, c.level1);
        EXPECT_EQ(o->level2, c.level2);
        EXPECT_EQ(o->idowner, c.idowner);
        EXPECT_EQ(o->radius, c.radius);
        EXPECT_EQ(o->difflevel, c.difflevel);
        EXPECT_EQ(o->offsetx, c.offsetx);
        EXPECT_EQ(o->offsety, c.offsety);
        EXPECT_EQ(o->default_, c.isDefault);
        EXPECT_EQ(o->free, c.free);
    }
}

// The objects field counts what is stored, not the elements read: category 4 lists three objects,
// two of them with id 1, and ends with 2.
struct CategoryCase {
    const char* name;
    int id, type, level, difflevel;
    float x, y;
    bool onlyone, deleteNotAllow;
    size_t objects;
};

void PrintTo(const CategoryCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_F(ModelPackConfigTest, CategoriesReadWithTheirDefaults) {
    write(kFixture);
    const modelPackConfig& config = loaded();
    // Character 7 has seven category elements, but id 6 occurs twice and is merged into one entry.
    // The category of character 8 is not loaded with them.
    EXPECT_EQ(config.getCategories().size(), 6u);
    // An unknown or missing type ends as Background, and "Body" with a capital counts as unknown.
    // For the repeated category 6 the later element decides type and level (body, 3).
    const CategoryCase cases[] = {
        // The last object (3) is no default, so the earlier default one gives no flag.
        {"every attribute", 3, configCategory::Dress, 4, 2, 100.f, 50.f, false, false, 3},
        {"type is case sensitive", 1, configCategory::Background, 1, 1, 0.f, 0.f, true, false, 0},
        {"body", 2, configCategory::Body, 1, 1, 0.f, 0.f, true, false, 3},
        {"flag from the last object read", 4, configCategory::Background, 1, 1, 0.f, 0.f, true, false, 2},
        {"a repeated category keeps both elements' objects", 6, configCategory::Body, 3, 1, 0.f, 0.f, true, false, 2},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        const configCategory* category = config.category(c.id);
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->type, c.type);
        EXPECT_EQ(category->level, c.level);
        EXPECT_EQ(category->difflevel, c.difflevel);
        EXPECT_EQ(category->x, c.x);
        EXPECT_EQ(category->y, c.y);
        EXPECT_EQ(category->onlyone, c.onlyone);
        EXPECT_EQ(category->deleteNotAllow, c.deleteNotAllow);
        EXPECT_EQ(category->objects.size(), c.objects);
    }
    EXPECT_EQ(config.category(3)->fileicon, "icon.png");
    EXPECT_EQ(config.getCurrentPackageId(), 10);
    EXPECT_EQ(config.getCurrentConfigurationId(), 1);
    EXPECT_EQ(config.getCurrentCharacterId(), 7);
}

// The flag is replaced by each object read, not gathered over them: category 2 has a default first
// and a plain object last, and ends without it.
TEST_F(ModelPackConfigTest, TheLastObjectsDefaultFlagsTheCategory) {
    write(R"(<configuration id="1"><pack id="10"><character id="1">
               <category id="1"><object id="2" default="1"/><object id="1" default="1"/></category>
               <category id="2"><object id="1" default="1"/><object id="2"/></category>
             </character></pack></configuration>)");
    const modelPackConfig& config = loaded(1);
    EXPECT_TRUE(config.category(1)->deleteNotAllow);
    EXPECT_FALSE(config.category(2)->deleteNotAllow);
}

TEST_F(ModelPackConfigTest, DefaultObjectsComeByCategoryBodyFirstAndTwiceWhenBoth) {
    write(kFixture);
    std::vector<const configObject*> list{nullptr};  // appended to, never cleared
    loaded().getDefaultObjects(list);
    std::vector<std::string> files;
    // Starts at 1 to step over the null put in front, which has no file1 to read.
    for (size_t i = 1; i < list.size(); ++i) files.push_back(list[i]->file1);
    EXPECT_EQ(list.front(), nullptr);
    // Category 1 and 5 are empty bodies: nothing. 2: lowest id (5), then its defaults (5 again).
    // 3: its default. 4: the default was replaced by a later object with the same id. 6: a body
    // holding the objects of both its elements, the lowest (from the first element).
    EXPECT_EQ(files, (std::vector<std::string>{"frame_a.png", "frame_a.png", "b.png", "x.png"}));
}

TEST_F(ModelPackConfigTest, BadFilesAndUnknownCharactersLeaveItEmpty) {
    const struct {
        const char* name;
        const char* text;  // null: no file at all
        int character;
    } cases[] = {
        {"missing file", nullptr, 7},
        {"empty file", "", 7},
        {"malformed file", "<configuration id=\"1\"><pack id=\"10\"><character id=\"7\"><category id=\"1\">", 7},
        {"unknown character", kFixture, 99},
        {"other root",
         "<config id=\"1\"><pack id=\"10\"><character id=\"7\"><category id=\"1\"/></character></pack></config>", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled first, so a failed load must also clear what was there.
        write(kFixture);
        // Fatal, since the emptiness checks below would prove nothing if the first load had not
        // filled the object.
        ASSERT_FALSE(loaded().getCategories().empty());
        folder_.remove(modelPackConfig::FILE_NAME);
        // A null text leaves the file removed, while an empty text writes a file of no bytes, so
        // the two cases take different routes.
        if (c.text) write(c.text);
        std::vector<const configObject*> defaults;
        loaded(c.character).getDefaultObjects(defaults);
        EXPECT_TRUE(config_.getCategories().empty());
        EXPECT_TRUE(defaults.empty());
        // The requested id is kept even when nothing was loaded for it, so the current character
        // id does not tell whether a load succeeded.
        EXPECT_EQ(config_.getCurrentCharacterId(), c.character);
    }
}

TEST_F(ModelPackConfigTest, UnloadEmptiesIt) {
    write(kFixture);
    loaded().unloadCharacter();
    EXPECT_TRUE(config_.getCategories().empty());
    // The fixture does hold object 1 in category 3, so a null here comes from the unload.
    EXPECT_EQ(config_.object(1, 3), nullptr);
}

}  // namespace
