/*
 * Opens the map page over prepared progress files, settings and map files, and checks how it
 * repairs them, lays out its sites, restores its view and answers taps, drags and pinches. Files
 * and settings must be written before open(), because the page reads them as it starts; settle()
 * then runs the entrance out so that gestures meet a resting map. Touches go in through input_,
 * and the results are read from the map's position and scale, the stored settings and the recorded
 * events. The glide is static state shared by successive pages, so the fixture resets it before
 * each test.
 */
#include "game/map/ArchPageLayer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "KORVO/KORVO_TouchObject.h"
#include "engine/sprite/Sprite.h"
#include "game/DrawnBox.h"
#include "game/GamePageFixture.h"

namespace {

using engine::Vec2;

// A progress file with these (id, found) lines.
std::string progress(const std::vector<std::pair<int, int>>& entries) {
    std::string text = "<?xml version=\"1.0\"?>\n<dinosauri>\n";
    for (auto [id, found] : entries)
        text += "\t<dinosauro id=\"" + std::to_string(id) + "\" found=\"" + std::to_string(found) + "\" />\n";
    return text + "</dinosauri>\n";
}

// Ids 1 to `count`, the first `found` of them found.
std::vector<std::pair<int, int>> firstFound(int count, int found) {
    std::vector<std::pair<int, int>> entries;
    for (int id = 1; id <= count; ++id) entries.emplace_back(id, id <= found ? 1 : 0);
    return entries;
}

// Id -> found, as the file on disk says; empty when it does not parse.
std::map<int, int> foundFlags(const std::string& text) {
    // The result is keyed by id, so a file that lists one id twice comes back with an entry fewer
    // than it has lines.
    std::map<int, int> flags;
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) return flags;
    for (const pugi::xpath_node& node : doc.select_nodes("dinosauri/dinosauro"))
        flags[node.node().attribute("id").as_int()] = node.node().attribute("found").as_int();
    return flags;
}

class ArchPageLayerTest : public GamePageFixture {
protected:
    void SetUp() override {
        GamePageFixture::SetUp();
        // The shared glide outlives the page it came from; a speed left by an earlier test would
        // set the next map moving.
        ArchPageLayer::resetSharedGlide();
    }
    ArchPageLayer* open() { return map_ = startPage<ArchPageLayer>(GameManager::SceneArch); }
    engine::Settings& settings() { return engine::Settings::getInstance(); }
    void setPawn(int position) {
        settings().setInt("POS_PEDINA", position);
        settings().flush();
    }
    std::vector<std::string> mapEvents() const {
        std::vector<std::string> out;
        // The prefix has ten characters, so substr(10) leaves the bare label: "Error/Map/Read
        // found file error" becomes "Read found file error". Errors of the file readers have
        // another prefix and are left out.
        for (const std::string& event : analytics())
            if (event.rfind("Error/Map/", 0) == 0) out.push_back(event.substr(10));
        return out;
    }
    // The world point at the middle of a map object.
    static Vec2 middleOf(const engine::Node* node) {
        // A bounding box is given in the parent's space, so the parent has to do the conversion.
        // The node must therefore be attached to one.
        return node->getParent()->convertToWorldSpace(
            node->getBoundingBox().origin +
            Vec2{node->getBoundingBox().size.width / 2, node->getBoundingBox().size.height / 2});
    }
    // Until the entrance, the pop-in and the glide are over and the map rests.
    void settle() { step(7.0); }
    Vec2 mapAt() const { return map_->getCartina()->getPosition(); }
    float mapScale() const { return map_->getCartina()->getScale(); }
    size_t digSwitches() const {
        size_t count = 0;
        for (const auto& run : events("runScene")) count += run.value("to", -1) == GameManager::SceneDig;
        return count;
    }

    ArchPageLayer* map_ = nullptr;
};

// --- Start-up: the progress file and the pawn ---------------------------------------------------------

struct StartCase {
    const char* name;
    const char* file;                  // the progress file before; null: none
    int pawn;                          // "POS_PEDINA" before; -1: never set
    bool withoutMap;                   // "ArchMap.xml" missing
    std::map<int, int> expectedFlags;  // the file after; empty: not there or unchanged (see keepsFile)
    bool keepsFile;                    // the file's bytes are left as they were
    int expectedPawn;
    std::vector<std::string> expectedEvents;
    bool keepsBadCopy;
};
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

std::map<int, int> flagsFor(int found) {
    std::map<int, int> flags;
    for (int id = 1; id <= 18; ++id) flags[id] = id <= found ? 1 : 0;
    return flags;
}

std::vector<StartCase> startCases() {
    // The texts are static because StartCase keeps bare c_str() pointers, which GoogleTest still
    // uses after this function has returned.
    static const std::string good = progress(firstFound(18, 3));
    static const std::string seventeen = progress(firstFound(17, 2));
    static const std::string unparsable = "<dinosauri><dinosauro id=\"1\" found=\"1\" /><dinosauro id=";
    static std::string duplicated = [] {
        auto entries = firstFound(18, 0);
        entries[5].first = 5;  // id 6 missing, 5 twice: the count still says 18
        return progress(entries);
    }();
    static const std::string all = progress(firstFound(18, 18));
    // Two repairs run in opposite directions. A missing or faulty file is rebuilt from the pawn:
    // pawn 2 gives ids 1 and 2 found. A good file corrects the pawn: 9 with three found becomes 3,
    // and 100 with eighteen found becomes 18. Without the map file neither is touched, so pawn 5
    // stays 5 and no file appears.
    return {
        {"None", nullptr, -1, false, flagsFor(0), false, 0, {}, false},
        {"Good", good.c_str(), 3, false, {}, true, 3, {}, false},
        {"SeventeenEntries", seventeen.c_str(), 2, false, flagsFor(2), false, 2, {"Read found file error"}, false},
        {"Unparsable", unparsable.c_str(), 1, false, flagsFor(1), false, 1, {"Read found file error"}, true},
        {"DuplicatedId", duplicated.c_str(), 0, false, flagsFor(0), false, 0, {"Read found file error"}, false},
        {"PawnNineThreeFound", good.c_str(), 9, false, {}, true, 3, {"Pos pedina uncorrected"}, false},
        {"PawnHundredAllFound", all.c_str(), 100, false, {}, true, 18, {"Pos pedina uncorrected"}, false},
        {"NoMapKeepsTheFile", good.c_str(), 3, true, {}, true, 3, {}, false},
        {"NoMapNoFileWritesNothing", nullptr, 5, true, {}, false, 5, {}, false},
    };
}

class ArchStartUp : public ArchPageLayerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ArchStartUp, ReconcilesTheFoundFileWithThePawn) {
    const StartCase& c = GetParam();
    if (c.file) writeData(GameManager::PROGRESS_FILE, c.file);
    // A negative pawn leaves the setting unwritten, as on a first start, and the page then stores
    // 0 itself.
    if (c.pawn >= 0) setPawn(c.pawn);
    if (c.withoutMap) usePackWithout({GameManager::MAP_FILE});
    // Clears what the preparation recorded, so the events checked below come from opening the
    // page.
    trace_.clearLines();
    ASSERT_NE(open(), nullptr);

    const std::string after = readData(GameManager::PROGRESS_FILE);
    if (c.keepsFile) {
        EXPECT_EQ(after, c.file);
    }
    if (!c.expectedFlags.empty()) {
        EXPECT_EQ(foundFlags(after), c.expectedFlags) << after;
    }
    if (!c.file && c.withoutMap) {
        EXPECT_FALSE(dataExists(GameManager::PROGRESS_FILE)) << "nothing to write from";
    }
    // The pawn must agree in two places: the stored setting, which the next start reads, and the
    // page that is open now.
    EXPECT_EQ(settings().getInt("POS_PEDINA", -1), c.expectedPawn);
    EXPECT_EQ(map_->getPosPedina(), c.expectedPawn);
    EXPECT_EQ(mapEvents(), c.expectedEvents);
    // A copy is kept when the file cannot be parsed. One that parses but has wrong ids or a wrong
    // count is rewritten without a copy.
    EXPECT_EQ(dataExists(std::string(GameManager::PROGRESS_FILE) + ".bad"), c.keepsBadCopy);
    if (c.keepsBadCopy) {
        EXPECT_EQ(readData(std::string(GameManager::PROGRESS_FILE) + ".bad"), c.file);
    }
    if (c.withoutMap) {
        EXPECT_TRUE(map_->getCunette().empty()) << "an empty map";
        EXPECT_EQ(countOf(analytics(), "Error/ArchMap.xml/missing or empty"), 1u) << "the reader says why";
    } else {
        EXPECT_EQ(map_->getCunette().size(), 18u);
    }
}

INSTANTIATE_TEST_SUITE_P(DataFolders, ArchStartUp, ::testing::ValuesIn(startCases()),
                         [](const ::testing::TestParamInfo<StartCase>& c) { return std::string(c.param.name); });

// --- Laying out the sites -----------------------------------------------------------------------------

TEST_F(ArchPageLayerTest, SitesBeforeThePawnShowThumbnailsLaterOnesAreLocked) {
    writeData(GameManager::PROGRESS_FILE, progress(firstFound(18, 3)));
    setPawn(3);
    ASSERT_NE(open(), nullptr);
    const auto& heaps = map_->getCunette();
    ASSERT_EQ(heaps.size(), 18u);
    for (size_t i = 0; i < heaps.size(); ++i) {
        SCOPED_TRACE(i);
        // With pawn 3, indices 0 to 2 are found, index 3 is the open site under the pawn, and
        // locking begins at index 4. Tags and marker names count from 1.
        const bool found = i < 3;
        EXPECT_EQ(heaps[i]->getTag(), static_cast<int>(i) + 1);
        EXPECT_EQ(heaps[i]->isVisible(), !found) << "a thumbnail replaces the heap";
        EXPECT_EQ(heaps[i]->getLocked(), i > 3);
        const auto* marker =
            dynamic_cast<KORVO_TouchObject*>(map_->getCartina()->getChildByName("marker" + std::to_string(i + 1)));
        // The cast gives null for a missing child as well as for one of another type, so this
        // assertion covers both.
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getfilename(),
                  found ? "thumb" + std::to_string(i + 1) + ".png" : "map_puntointerrogativo.png");
        EXPECT_EQ(marker->getTag(), ArchPageLayer::MARKER_TAG);
        EXPECT_EQ(marker->getPosition(), heaps[i]->getPosition());
    }
    ASSERT_NE(map_->getPedina(), nullptr);
    EXPECT_EQ(map_->getPedina()->getPosition(), heaps[3]->getPosition());
    EXPECT_FALSE(map_->getPedina()->getEnabled());
    EXPECT_FALSE(map_->getPedina()->getNotPassThrough()) << "taps go through the pawn to its heap";
    // Heap, marker, then the pawn on its own site.
    const auto& objects = map_->getMapObjects();
    // Eighteen heaps, eighteen markers and one pawn make 37. Site i takes slots 2i and 2i + 1, so
    // heap 3 is at 6, its marker at 7 and the pawn at 8; the sites after it move up by one.
    ASSERT_EQ(objects.size(), 37u);
    EXPECT_EQ(objects[6], heaps[3]);
    EXPECT_EQ(objects[8], map_->getPedina());
    // The map's y runs from the top of the picture, the node's from the bottom.
    const float height = map_->getCartina()->getContentSize().height;
    EXPECT_FLOAT_EQ(heaps[0]->getPositionY(), height - map_->getPositions()[0]->getPosition().y);
}

TEST_F(ArchPageLayerTest, SitesOfEqualOrderKeepTheirFileOrder) {
    // Three keys share order 1 and are written as 7, 9, 4, neither rising nor falling, so sorting
    // them by key in either direction would fail as surely as an unstable sort that swaps them.
    writeAsset(GameManager::MAP_FILE,
               "<archPositions>"
               "<key id=\"7\"><order>1</order><xValue>500</xValue><yValue>500</yValue></key>"
               "<key id=\"3\"><order>0</order><xValue>600</xValue><yValue>600</yValue></key>"
               "<key id=\"9\"><order>1</order><xValue>700</xValue><yValue>700</yValue></key>"
               "<key id=\"4\"><order>1</order><xValue>800</xValue><yValue>800</yValue></key>"
               "</archPositions>");
    ASSERT_NE(open(), nullptr);
    std::vector<int> keys;
    for (const auto& site : map_->getPositions()) keys.push_back(site->getKey());
    EXPECT_EQ(keys, (std::vector<int>{3, 7, 9, 4}));
}

TEST_F(ArchPageLayerTest, APathCompleteGivesTheIguanodonsCornerToTheSign) {
    writeData(GameManager::PROGRESS_FILE, progress(firstFound(18, 18)));
    // The last site has index 17, so pawn 18 stands on none of them. That is why no pawn is
    // created.
    setPawn(18);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(map_->getPedina(), nullptr) << "the pawn is past the last site";
    ASSERT_NE(map_->getIguanodon(), nullptr);
    EXPECT_FALSE(map_->getIguanodon()->isVisible());
    EXPECT_NE(map_->getCartina()->getChildByName("advSign"), nullptr);
    auto* adv = map_->getCartina()->getChildByName("advButton");
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv->getPosition(), (Vec2{1324.f, 100.f}));
    map_->btnAdvPressed(adv);
    bool recorded = false;
    for (const auto& call : events("periphery")) recorded |= call.value("call", "") == "crossPromotion.openStore";
    EXPECT_TRUE(recorded);
}

// --- Entrance and view --------------------------------------------------------------------------------

TEST_F(ArchPageLayerTest, AFreshViewPopsTheSitesInOneByOneAndGlidesToThePawn) {
    // No file, pawn or view is stored here, so this is a first start with the pawn on the first
    // site.
    ASSERT_NE(open(), nullptr);
    EXPECT_FLOAT_EQ(mapScale(), map_->getZoomBase());
    // The map is placed by its top-left corner, so this puts that corner in the top-left corner of
    // a screen 1024 by 768.
    EXPECT_EQ(mapAt(), (Vec2{0.f, 768.f}));
    // The map's width fitted to the screen, then enlarged by 1.7. A picture 2048 wide gives 1024 /
    // 2048 * 1.7 = 0.85.
    EXPECT_FLOAT_EQ(map_->getZoomBase(), static_cast<float>(1024.0 / map_->getCartina()->getContentSize().width * 1.7));
    const auto& objects = map_->getMapObjects();
    for (auto* object : objects) EXPECT_EQ(object->getScale(), 0.f);

    // Object i starts growing 1.5 + 0.1 i seconds in; each marker thuds as it starts.
    step(1.5 + 0.1 * 4 - 0.04);
    // The clock stands at 1.86 s: object 3 started at 1.8 s, and object 4 is due at 1.9 s.
    EXPECT_GT(objects[3]->getScale(), 0.f);
    EXPECT_EQ(objects[4]->getScale(), 0.f);
    EXPECT_EQ(soundsStartingWith("cunetta_up_"), 1u) << "heap, marker, pawn, heap: one marker so far";
    settle();
    EXPECT_EQ(soundsStartingWith("cunetta_up_"), 18u);
    for (auto* object : objects) EXPECT_FLOAT_EQ(object->getScale(), 1.f);
    for (const std::string& file : soundsPlayed())
        if (file.rfind("cunetta_up_", 0) == 0) {
            // The names differ in one digit, so comparing them as text is the same as checking
            // that the digit lies between 0 and 3.
            EXPECT_TRUE(file >= "cunetta_up_0.mp3" && file <= "cunetta_up_3.mp3");
        }

    // The pawn is as near the middle as the map allows, and the map covers the screen.
    const Vec2 pawn = middleOf(map_->getPedina());
    const engine::Rect box = map_->getCartina()->getBoundingBox();
    EXPECT_LE(box.getMinX(), 0.f);
    EXPECT_GE(box.getMaxX(), 1024.f);
    EXPECT_LE(box.getMinY(), 0.f);
    EXPECT_GE(box.getMaxY(), 768.f);
    EXPECT_GT(pawn.x, 200.f);
    EXPECT_GT(pawn.y, 200.f);
}

TEST_F(ArchPageLayerTest, AStoredViewComesBackExactlyWithoutPopInOrGlide) {
    // ARCHMAP_EXIST marks the three values below as a view to restore. Leaving through the back
    // button sets it to false, and the next visit starts afresh.
    settings().setBool("ARCHMAP_EXIST", true);
    settings().setFloat("ARCHMAP_ZOOM", 1.2f);
    settings().setFloat("ARCHMAP_POSX", -400.f);
    settings().setFloat("ARCHMAP_POSY", 1200.f);
    GameManager::sharedInstance()->setNextPosPedina(1);  // the dig found nothing new: the pawn stays at 0
    ASSERT_NE(open(), nullptr);
    for (auto* object : map_->getMapObjects()) EXPECT_EQ(object->getScale(), 1.f);
    settle();
    EXPECT_FLOAT_EQ(mapScale(), 1.2f);
    EXPECT_EQ(mapAt(), (Vec2{-400.f, 1200.f}));
    EXPECT_EQ(soundsStartingWith("cunetta_up_"), 0u);
}

// A stored zoom the pinch could never have left: a damaged or edited settings file.
struct StoredZoomCase {
    const char* name;
    float zoom;
    // What becomes of the stored view: dropped together with its position, raised to the smallest
    // zoom, lowered to twice the first zoom, or taken over with its position.
    enum class View { Fresh, Smallest, Largest, AsStored } view;
};
void PrintTo(const StoredZoomCase& c, std::ostream* out) {
    *out << c.name;
}

class ArchStoredZoom : public ArchPageLayerTest, public ::testing::WithParamInterface<StoredZoomCase> {};

TEST_P(ArchStoredZoom, IsKeptWithinThePinchLimitsOrTheViewStartsAfresh) {
    const StoredZoomCase& c = GetParam();
    settings().setBool("ARCHMAP_EXIST", true);
    settings().setFloat("ARCHMAP_ZOOM", c.zoom);
    settings().setFloat("ARCHMAP_POSX", -400.f);
    settings().setFloat("ARCHMAP_POSY", 1200.f);
    GameManager::sharedInstance()->setNextPosPedina(1);
    ASSERT_NE(open(), nullptr);
    const float base = map_->getZoomBase();
    using View = StoredZoomCase::View;
    // Where the zoom is clamped, the stored position belongs to another scale, so it is not
    // compared; the covering check after settle() takes care of it.
    switch (c.view) {
        case View::Fresh:
            EXPECT_FLOAT_EQ(mapScale(), base);
            EXPECT_EQ(mapAt(), (Vec2{0.f, 768.f}));
            break;
        case View::Smallest:
            EXPECT_FLOAT_EQ(mapScale(), map_->getMinimumZoom());
            break;
        case View::Largest:
            EXPECT_FLOAT_EQ(mapScale(), 2.f * base);
            break;
        case View::AsStored:
            EXPECT_FLOAT_EQ(mapScale(), c.zoom);
            EXPECT_EQ(mapAt(), (Vec2{-400.f, 1200.f}));
            break;
    }
    settle();
    EXPECT_EQ(soundsStartingWith("cunetta_up_") > 0, c.view == View::Fresh) << "only a fresh view pops the sites in";
    // Whatever was stored, the map covers the screen once it rests.
    const engine::Rect box = map_->getCartina()->getBoundingBox();
    EXPECT_LE(box.getMinX(), 0.f);
    EXPECT_GE(box.getMaxX(), 1024.f);
    EXPECT_LE(box.getMinY(), 0.f);
    EXPECT_GE(box.getMaxY(), 768.f);
}

// With a first zoom of 0.85 the limits are about 0.52 and 1.7, so 1.6 is kept, 0.01 is raised and
// 1e30 is lowered. Values that are no usable scale at all, such as zero, a negative number, NaN or
// infinity, give a fresh view instead of a clamped one.
INSTANTIATE_TEST_SUITE_P(Zooms, ArchStoredZoom,
                         ::testing::Values(StoredZoomCase{"Zero", 0.f, StoredZoomCase::View::Fresh},
                                           StoredZoomCase{"Negative", -1.2f, StoredZoomCase::View::Fresh},
                                           StoredZoomCase{"NotANumber", std::nanf(""), StoredZoomCase::View::Fresh},
                                           StoredZoomCase{"Infinite", INFINITY, StoredZoomCase::View::Fresh},
                                           StoredZoomCase{"Tiny", 0.01f, StoredZoomCase::View::Smallest},
                                           StoredZoomCase{"Huge", 1e30f, StoredZoomCase::View::Largest},
                                           StoredZoomCase{"JustInside", 1.6f, StoredZoomCase::View::AsStored}),
                         [](const ::testing::TestParamInfo<StoredZoomCase>& zoom) {
                             return std::string(zoom.param.name);
                         });

TEST_F(ArchPageLayerTest, AStoredViewGlidesToAPawnThatHasJustMovedOn) {
    writeData(GameManager::PROGRESS_FILE, progress(firstFound(18, 9)));
    setPawn(9);
    settings().setBool("ARCHMAP_EXIST", true);
    settings().setFloat("ARCHMAP_ZOOM", 1.f);
    settings().setFloat("ARCHMAP_POSX", -100.f);
    settings().setFloat("ARCHMAP_POSY", 900.f);
    // The next position equals the pawn's 9, and the map glides. In the stored-view test above it
    // is 1 against a pawn at 0, and the map stays where it was.
    GameManager::sharedInstance()->setNextPosPedina(9);
    ASSERT_NE(open(), nullptr);
    step(0.35);
    EXPECT_EQ(mapAt(), (Vec2{-100.f, 900.f})) << "the glide waits 0.4 s";
    step(1.2);
    const Vec2 pawn = middleOf(map_->getPedina());
    // This site lies far enough from the map's edges to reach the exact middle of the screen, so a
    // pixel of tolerance is enough, unlike on a fresh view.
    EXPECT_NEAR(pawn.x, 512.f, 1.f);
    EXPECT_NEAR(pawn.y, 384.f, 1.f);
}

// --- Opening a site -------------------------------------------------------------------------------------

TEST_F(ArchPageLayerTest, ALockedHeapOnlyClicksAnOpenOneStoresTheViewAndOpensItsDig) {
    writeData(GameManager::PROGRESS_FILE, progress(firstFound(18, 2)));
    setPawn(2);
    ASSERT_NE(open(), nullptr);
    settle();
    trace_.clearLines();
    // Index 5 lies beyond the pawn's 2 and is locked. The click sounds, but neither the page nor
    // the stored view changes.
    map_->cunettaClick(map_->getCunette()[5]);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"tap2_fase1.mp3"}));
    EXPECT_EQ(digSwitches(), 0u);
    EXPECT_FALSE(settings().getBool("ARCHMAP_EXIST", false));

    map_->cunettaClick(map_->getCunette()[0]);  // found before: the dig may be skipped
    EXPECT_EQ(digSwitches(), 1u);
    GameManager* manager = GameManager::sharedInstance();
    EXPECT_EQ(manager->getKey(), 1);
    EXPECT_TRUE(manager->getDinoFounded());
    // One past the pawn's 2, although the site opened is the first: the next position follows from
    // the pawn, not from the heap clicked.
    EXPECT_EQ(manager->getNextPosPedina(), 3);
    EXPECT_TRUE(settings().getBool("ARCHMAP_EXIST", false));
    // The fallbacks here are values a resting map cannot have: scale 0, a left edge at 1, a top
    // edge at 0. A setting that was never written would therefore fail.
    EXPECT_FLOAT_EQ(settings().getFloat("ARCHMAP_ZOOM", 0.f), mapScale());
    EXPECT_FLOAT_EQ(settings().getFloat("ARCHMAP_POSX", 1.f), mapAt().x);
    EXPECT_FLOAT_EQ(settings().getFloat("ARCHMAP_POSY", 0.f), mapAt().y);
}

TEST_F(ArchPageLayerTest, TapsOnTheMap) {
    struct TapCase {
        const char* name;
        float moveFraction;  // of H, along x, between down and up
        bool secondFinger;
        bool opens;
    };
    const TapCase cases[] = {
        {"still", 0.f, false, true},
        {"moved half a percent", 0.005f, false, true},
        {"moved two percent", 0.02f, false, false},
        {"two fingers", 0.f, true, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left for the dig page, so each case opens a new map. The shared
        // glide survives that reset and needs its own.
        engine::Director::reset();
        ArchPageLayer::resetSharedGlide();
        ASSERT_NE(open(), nullptr);
        settle();
        const Vec2 at = middleOf(map_->getCunette()[0]);
        trace_.clearLines();
        input_.touchDown(1, at);
        if (c.secondFinger) input_.touchDown(2, at + Vec2{200.f, 0.f});
        // On a height of 768, half a percent is 3.84 pixels and still a tap, while two percent is
        // 15.36 pixels and a drag. The limit lies somewhere between them.
        const Vec2 end = at + Vec2{768.f * c.moveFraction, 0.f};
        if (c.moveFraction > 0.f) input_.touchMove(1, end);
        input_.touchUp(1, end);
        // The first finger lifts while the second is still down, and even after both are up no
        // site may open.
        if (c.secondFinger) input_.touchUp(2, at + Vec2{200.f, 0.f});
        EXPECT_EQ(digSwitches(), c.opens ? 1u : 0u);
    }
}

TEST_F(ArchPageLayerTest, AFoundSitesHiddenHeapStillTakesTheTapThroughItsThumbnail) {
    writeData(GameManager::PROGRESS_FILE, progress(firstFound(18, 1)));
    setPawn(1);
    ASSERT_NE(open(), nullptr);
    settle();
    // Confirms the situation under test: the heap is hidden, so the tap has to find it by its box
    // and not by what is drawn.
    ASSERT_FALSE(map_->getCunette()[0]->isVisible());
    const Vec2 at = middleOf(map_->getCunette()[0]);
    input_.touchDown(1, at);
    input_.touchUp(1, at);
    EXPECT_EQ(digSwitches(), 1u);
    EXPECT_EQ(GameManager::sharedInstance()->getKey(), 1);
}

TEST_F(ArchPageLayerTest, AHeapStillPoppingInTakesNoTap) {
    ASSERT_NE(open(), nullptr);
    KORVO_TouchObject* heap = map_->getCunette()[0];
    ASSERT_EQ(heap->getScale(), 0.f);
    // The heap's position is given in the map's space, so the map converts it to the screen point
    // that getCunettaAt() expects.
    EXPECT_EQ(map_->getCunettaAt(map_->getCartina()->convertToWorldSpace(heap->getPosition())), nullptr)
        << "an empty box holds no point, not even its own corner";
}

// --- Pan and zoom -----------------------------------------------------------------------------------------

TEST_F(ArchPageLayerTest, NewPositionsKeepToTheBandsAndTheHardLimits) {
    ASSERT_NE(open(), nullptr);
    settle();
    // A glide or spring still running would move the map between setting a position and reading
    // it.
    map_->getCartina()->stopAllActions();
    map_->getCartina()->setScale(1.f);
    const engine::Size box = map_->getCartina()->getBoundingBox().size;
    // At scale 1 the border m is 50 pixels wide; W and H are the screen's size.
    const float W = 1024.f, H = 768.f, m = 50.f;
    // A resting position: the border just off screen on the left and at the top.
    const Vec2 rest{-m - 100.f, H + m + 100.f};
    struct Case {
        const char* name;
        Vec2 wanted;
        Vec2 result;
        Vec2 overflow;
    };
    // The overflow is the move that takes the border off screen again. With the left edge at -20
    // it is -30, since -20 - 30 = -50. Inside a band the wanted position is kept; beyond the limit
    // the map stops at the screen's edge and the overflow stays at 50 in size, as when a wanted 10
    // becomes 0 with -50.
    const Case cases[] = {
        {"at rest", rest, rest, {0.f, 0.f}},
        {"left band", {-20.f, rest.y}, {-20.f, rest.y}, {-30.f, 0.f}},
        {"left limit", {10.f, rest.y}, {0.f, rest.y}, {-m, 0.f}},
        {"top band", {rest.x, H + 30.f}, {rest.x, H + 30.f}, {0.f, 20.f}},
        {"top limit", {rest.x, H - 10.f}, {rest.x, H}, {0.f, m}},
        {"right band", {W - box.width + 20.f, rest.y}, {W - box.width + 20.f, rest.y}, {30.f, 0.f}},
        {"right limit", {W - box.width - 10.f, rest.y}, {W - box.width, rest.y}, {m, 0.f}},
        {"bottom band", {rest.x, box.height - 20.f}, {rest.x, box.height - 20.f}, {0.f, -30.f}},
        {"bottom limit", {rest.x, box.height + 10.f}, {rest.x, box.height}, {0.f, -m}},
        {"left overrides right", {-10.f, rest.y}, {-10.f, rest.y}, {-40.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map_->setNewPositionCartina(c.wanted);
        EXPECT_NEAR(mapAt().x, c.result.x, 1e-3f);
        EXPECT_NEAR(mapAt().y, c.result.y, 1e-3f);
        EXPECT_NEAR(map_->getOverflow().x, c.overflow.x, 1e-3f);
        EXPECT_NEAR(map_->getOverflow().y, c.overflow.y, 1e-3f);
    }
    // From the limit the map springs back until its border is off screen again.
    map_->setNewPositionCartina({10.f, H - 10.f});
    step(3.0);
    EXPECT_LE(mapAt().x, -m + 0.5f);
    EXPECT_GE(mapAt().y, H + m - 0.5f);
    EXPECT_NEAR(map_->getOverflow().length(), 0.f, 0.5f);
}

TEST_F(ArchPageLayerTest, PinchZoomsWithinItsLimitsAndPullsWithoutSwinging) {
    ASSERT_NE(open(), nullptr);
    settle();
    const float W = 1024.f;
    const float smallest = map_->getMinimumZoom();
    EXPECT_NEAR(smallest, 0.52f, 0.01f) << "1024x768 on the 2048x1536 map less its border";
    const Vec2 middle{512.f, 384.f};
    // Both fingers go into one event, so the page sees the distance change once and not in two
    // halves.
    auto pinch = [this](Vec2 a, Vec2 b, Vec2 a2, Vec2 b2) {
        input_.handleTouchesBegin({{1, a}, {2, b}});
        input_.handleTouchesMove({{1, a2}, {2, b2}});
    };
    auto lift = [this](Vec2 a, Vec2 b) { input_.handleTouchesEnd({{1, a}, {2, b}}); };

    // A step that would pass twice the first zoom is dropped, not clamped.
    map_->getCartina()->setScale(map_->getZoomBase() * 2 - 0.01f);
    const float before = mapScale();
    // The fingers spread from 200 to 300 apart, far more than the 0.01 left below the limit
    // allows, and the scale stays where it was.
    pinch(middle - Vec2{100, 0}, middle + Vec2{100, 0}, middle - Vec2{150, 0}, middle + Vec2{150, 0});
    EXPECT_FLOAT_EQ(mapScale(), before);
    lift(middle - Vec2{150, 0}, middle + Vec2{150, 0});

    // Zooming out stops at the smallest scale.
    map_->getCartina()->setScale(smallest + 0.01f);
    // The fingers close from 400 to 240 apart. The lower limit works the other way: the step is
    // cut to land exactly on it.
    pinch(middle - Vec2{200, 0}, middle + Vec2{200, 0}, middle - Vec2{120, 0}, middle + Vec2{120, 0});
    EXPECT_FLOAT_EQ(mapScale(), smallest);
    lift(middle - Vec2{120, 0}, middle + Vec2{120, 0});

    // A jump of a fifth of the width or more in one event does not zoom.
    map_->getCartina()->setScale(1.f);
    // Each finger moves by a tenth of the width, so the distance grows by a fifth, 204.8 pixels,
    // which is just enough to be ignored.
    pinch(middle - Vec2{50, 0}, middle + Vec2{50, 0}, middle - Vec2{50 + W / 10, 0}, middle + Vec2{50 + W / 10, 0});
    EXPECT_FLOAT_EQ(mapScale(), 1.f);
    lift(middle - Vec2{50 + W / 10, 0}, middle + Vec2{50 + W / 10, 0});

    // The pull brings the point under the fingers back under them, and never overshoots it.
    for (float scale : {0.55f, 0.8f, 1.5f}) {
        SCOPED_TRACE(scale);
        map_->getCartina()->setScale(scale);
        const engine::Size box = map_->getCartina()->getBoundingBox().size;
        // Centres the map so that the small shift below does not reach its edges. At scale 0.55
        // the picture measures 1126.4 by 844.8 and overhangs the screen by 51.2 and 38.4 pixels on
        // each side.
        map_->setNewPositionCartina({(W - box.width) / 2, 768.f + (box.height - 768.f) / 2});
        const Vec2 a{400.f, 384.f}, b{600.f, 384.f};
        input_.handleTouchesBegin({{1, a}, {2, b}});
        const Vec2 shift{10.f, 6.f};
        // The map point under the middle of the two fingers before they move. Later errors are
        // distances from it in the map's own units, whatever the scale.
        const Vec2 under = map_->getCartina()->convertToNodeSpace((a + b) / 2);
        Vec2 firstError;
        for (int i = 1; i <= 12; ++i) {
            // Both fingers slide together a little, then hold their place: the same distance apart.
            const Vec2 offset = shift * std::min(1.f, i / 4.f);
            input_.handleTouchesMove({{1, a + offset}, {2, b + offset}});
            const Vec2 error = map_->getCartina()->convertToNodeSpace((a + b) / 2 + offset) - under;
            ASSERT_TRUE(std::isfinite(error.x) && std::isfinite(error.y));
            if (i == 1) firstError = error;
            // Never past the point: the error keeps its direction while it shrinks.
            EXPECT_GE(error.x * firstError.x + error.y * firstError.y, -1e-3f) << "event " << i << " overshoots";
            // Four events after the fingers stopped, less than one map unit may be left.
            if (i >= 8) {
                EXPECT_LT(error.length(), 1.f) << "event " << i;
            }
        }
        input_.handleTouchesEnd({{1, a + shift}, {2, b + shift}});
    }
}

TEST_F(ArchPageLayerTest, AHeldFingerMissingFromAMoveCountsAsStill) {
    ASSERT_NE(open(), nullptr);
    settle();
    map_->getCartina()->setScale(1.f);
    const Vec2 a{400.f, 384.f}, b{600.f, 384.f};
    input_.handleTouchesBegin({{1, a}, {2, b}});
    input_.handleTouchesMove({{1, a - Vec2{40, 0}}, {2, b + Vec2{40, 0}}});  // both apart: zooms in
    // Measured instead of calculated, so the check below depends on the second step alone.
    const float zoomed = mapScale();
    EXPECT_GT(zoomed, 1.f);
    // Only the second finger moves now, back by 40: the distance shrinks by 40, not by 80.
    input_.handleTouchesMove({{2, b}});
    // The distance changes by -40 over a reference of 1024 / 1.5 = 682.67 pixels, so the scale is
    // divided by about 1.0586. Counting the absent finger as moving too would give about 1.117.
    const double expected = zoomed / (1 - (-40.0 / (1024.0 / 1.5)));
    EXPECT_NEAR(mapScale(), expected, 1e-4);
    input_.handleTouchesEnd({{1, a - Vec2{40, 0}}, {2, b}});
}

TEST_F(ArchPageLayerTest, LiftingOnePinchFingerEndsThePinchAndNoTapFollows) {
    ASSERT_NE(open(), nullptr);
    settle();
    const Vec2 heap = middleOf(map_->getCunette()[0]);
    input_.handleTouchesBegin({{1, heap}, {2, heap + Vec2{150, 0}}});
    input_.touchUp(2, heap + Vec2{150, 0});
    EXPECT_FALSE(map_->getIsPinching());
    // Taken after the second finger has lifted, so the 30 pixels are measured from where the pinch
    // left the map.
    const Vec2 before = mapAt();
    input_.touchMove(1, heap + Vec2{30, 0});
    EXPECT_NEAR(mapAt().x - before.x, 30.f, 1e-3f) << "the remaining finger drags on";
    // Returns to the heap, so the place of release alone would pass for a tap; the touch has been
    // a pinch and must open nothing.
    input_.touchMove(1, heap);
    input_.touchUp(1, heap);
    EXPECT_EQ(digSwitches(), 0u);
}

TEST_F(ArchPageLayerTest, AReleasedDragGlidesAndAFrameWithoutTimeMeasuresNothing) {
    ASSERT_NE(open(), nullptr);
    settle();
    const Vec2 start{600.f, 400.f};
    input_.touchDown(1, start);
    for (int i = 1; i <= 5; ++i) {
        input_.touchMove(1, start - Vec2{10.f * i, 0.f});
        // Speed is distance over frame time, and the third frame has none: 10 / 0 would give an
        // infinite speed, which the glide would then carry into the map's position.
        frame(i == 3 ? 0.0 : kFrame);  // one frame of no time, as after coming back to the foreground
        EXPECT_TRUE(std::isfinite(ArchPageLayer::sharedGlide().speed));
    }
    input_.touchUp(1, start - Vec2{50.f, 0.f});
    const Vec2 released = mapAt();
    step(2.0);
    EXPECT_TRUE(std::isfinite(mapAt().x) && std::isfinite(mapAt().y));
    // The last moves went left, so a glide lowers x. Twenty pixels rule out a mere rounding
    // difference.
    EXPECT_LT(mapAt().x, released.x - 20.f) << "it glides on to the left";
    const Vec2 rested = mapAt();
    step(1.0);
    EXPECT_NEAR((mapAt() - rested).length(), 0.f, 0.5f) << "and stops";

    // A drag released after the finger stood still does not glide.
    input_.touchDown(1, start);
    input_.touchMove(1, start + Vec2{30.f, 0.f});
    // The finger rests for 0.2 s before it lifts, which uses up the speed of the move.
    step(0.2);
    input_.touchUp(1, start + Vec2{30.f, 0.f});
    const Vec2 still = mapAt();
    step(1.0);
    EXPECT_NEAR((mapAt() - still).length(), 0.f, 0.5f);
}

TEST_F(ArchPageLayerTest, LeavingSlidesTheMapHomeAndLeavesNoGlideForTheNextVisit) {
    ASSERT_NE(open(), nullptr);
    settle();
    // Moves the map away from its starting place, so there is a way home for the slide to cover.
    map_->setNewPositionCartina({-500.f, 1200.f});
    step(1.0);
    trace_.clearLines();
    map_->buttonIndietroClick(nullptr);
    map_->buttonIndietroClick(nullptr);  // the key as well: still one switch
    EXPECT_TRUE(map_->getIsTouching());
    // The fallback is true, so a false result shows that the flag was really written.
    EXPECT_FALSE(settings().getBool("ARCHMAP_EXIST", true));
    step(0.45);
    EXPECT_EQ(mapAt(), (Vec2{0.f, 768.f}));
    const auto switches = events("runScene");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["to"], GameManager::SceneGameSelector);
    EXPECT_EQ(switches[0]["transition"], KORVO_PageLayer::TransitionSlideFromTop);
    EXPECT_EQ(ArchPageLayer::sharedGlide().speed, 0.f);

    // The next visit: a fresh view at the top-left, and after the glide to the pawn no drift.
    engine::Director::reset();
    // The shared glide is deliberately not reset here, so a speed left over from the first visit
    // would show up as drift below.
    ASSERT_NE(open(), nullptr);
    settle();
    const Vec2 rested = mapAt();
    step(2.0);
    // Compared without tolerance: a map at rest may not move at all.
    EXPECT_EQ(mapAt(), rested);
}

// --- What the child sees once the map rests -----------------------------------------------------------

struct ScreenShape {
    const char* name;
    float width, height;
};
void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

class ArchFirstView : public ArchPageLayerTest, public ::testing::WithParamInterface<ScreenShape> {};

// The title, the professor, the iguanodon and the back button stay on screen over the map: where the
// map comes to rest on a first visit, none of them may hide a site.
TEST_P(ArchFirstView, NoDecorationHidesASite) {
    // Set before the page opens, because the layout is worked out from the screen's size.
    engine::Director::getInstance()->setWinSize({GetParam().width, GetParam().height});
    ASSERT_NE(open(), nullptr);
    // Eighty steps of 0.1 s make 8 s, one second more than settle() allows.
    for (int i = 0; i < 80; ++i) frame(0.1);  // the entrance, the pop-in and the glide are over
    std::vector<std::pair<std::string, engine::Rect>> decorations;
    for (const char* name : {"title", "subtitle", "professor", "iguanodon", "backButton"}) {
        // A missing child and one that is not a Sprite both give null, and the assertion then
        // names the decoration.
        const auto* sprite = dynamic_cast<const engine::Sprite*>(map_->getChildByName(name));
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_TRUE(sprite->isVisible()) << name;
        decorations.emplace_back(name, drawnBox(*sprite));
    }
    size_t onScreen = 0;
    const engine::Rect screen{0.f, 0.f, GetParam().width, GetParam().height};
    for (const KORVO_TouchObject* object : map_->getMapObjects()) {
        if (!object->isVisible()) continue;
        const engine::Rect box = drawnBox(*object);
        // Adds 1 for each object that touches the screen; the bool converts to a number.
        onScreen += screen.intersectsRect(box);
        for (const auto& [name, decoration] : decorations)
            EXPECT_FALSE(decoration.intersectsRect(box))
                << name << " " << ::testing::PrintToString(decoration) << " hides " << object->getName() << " "
                << ::testing::PrintToString(box);
    }
    // Without this count the test would also pass with every site off screen, where no decoration
    // could overlap one.
    EXPECT_GE(onScreen, 4u) << "the first sites are in view";
}

// The shapes run from 1.33 to 2 times as wide as high. The visible part of the map differs with
// each, so a place that is free on one shape may be covered on another.
INSTANTIATE_TEST_SUITE_P(Shapes, ArchFirstView,
                         ::testing::Values(ScreenShape{"4_3", 1024.f, 768.f}, ScreenShape{"16_10", 1280.f, 800.f},
                                           ScreenShape{"16_9", 1920.f, 1080.f}, ScreenShape{"18_9", 2160.f, 1080.f}),
                         [](const ::testing::TestParamInfo<ScreenShape>& c) { return std::string(c.param.name); });

}  // namespace
