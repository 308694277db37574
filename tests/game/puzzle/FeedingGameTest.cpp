/*
 * Plays the feeding game with simulated touches and frames, from its set-up through a food's fall,
 * its pick-up and its drag to the mouth, to the chew or the throw. A small page passes its touches
 * and frames on to the game and keeps it alive. The food that falls first is random, so tests that
 * need a certain one seed the generator with a value found by trying seeds. Results are read from
 * the game's getters, the creature's keyword, the sounds in the trace and the named children of
 * the page.
 */
#include "game/puzzle/FeedingGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "KORVO/KORVO_Layer.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/sprite/Sprite.h"
#include "game/puzzle/FoodCatalog.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "game/puzzle/creature/CreatureStage.h"

namespace {

using engine::Vec2;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kKey = 7;
const engine::Size kScreen{1024.f, 768.f};

// The page's part in feeding: it hands the game its touches and, once solved, its frames.
class FeedingPage : public KORVO_Layer {
public:
    static FeedingPage* create() { return engine::createAutoreleased<FeedingPage>(); }
    bool init() override {
        if (!KORVO_Layer::init()) return false;
        setScreenSize(kScreen);
        setnotPassThrough(false);
        enableSingleTouch(DispatchByNode);
        scheduleUpdate();
        return true;
    }
    // The page claims a touch only when a food was really picked up. With no game, or with nothing
    // to lift, the touch is not taken.
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override { return game && game->pickUpFood(touch); }
    void onTouchMoved(engine::Touch* touch, engine::Event*) override {
        if (game) game->dragFood(touch);
    }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override {
        if (game) game->releaseFood(touch);
    }
    // A cancelled touch releases the food just like a lifted finger; otherwise the food would stay
    // held with no finger on it.
    void onTouchCancelled(engine::Touch* touch, engine::Event*) override {
        if (game) game->releaseFood(touch);
    }
    void update(float dt) override {
        // The page runs its updates from the moment it is created, while the game is attached
        // later or, if it could not be made, not at all.
        if (game) game->update(dt);
    }

    // Holds a reference that keeps the game alive, so the plain pointers used in the tests stay
    // valid as long as the page does. It is null until build sets it.
    engine::RefPtr<FeedingGame> game;
};

// A seed whose first draws (the creature's first rest, then the food's family and index) put
// `tag` on the plate first.
uint64_t seedForFirstFood(int type, int tag) {
    // Tries seeds in turn and replays the draws in the same order as the game: one float, one
    // number for the family, one for the index. If the game's order of draws changes, this has to
    // change with it.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        engine::Random probe(seed);
        probe.nextFloat();
        // The remainder runs from 0 to 99, and 70 to 99 mean a bad food: 30 cases in 100.
        const bool bad = probe.nextUInt32() % 100 > 69;
        const std::vector<int> family = bad ? FoodCatalog::badTags(type) : FoodCatalog::goodTags(type);
        // The family is tested for being empty first, since the remainder by a size of 0 is
        // undefined.
        if (!family.empty() && family[probe.nextUInt32() % family.size()] == tag) return seed;
    }
    // Seeds start at 1, so 0 can only mean that none was found. The check in startWith then shows
    // whether the wrong food came.
    return 0;
}

class FeedingGameTest : public CreatureStage {
protected:
    // Writes every picture, sound and data file the game is to load, so it has to be done before
    // build. A test may remove a file again to make the set-up fail.
    void SetUp() override {
        CreatureStage::SetUp();
        creature_test::writeCreature(dir_, "7_skeleton");
        picture("piatto.png", 200, 120, {240, 240, 250, 255});
        // The red value is 20 times the tag: 240 for tag 12, which still fits into the byte.
        for (const FoodCatalog::Food& food : FoodCatalog::foods())
            picture(food.file, 300, 256, {uint8_t(20 * food.tag), 100, 50, 255});
        for (int k = 0; k < 3; ++k)
            picture("pezzo_" + std::to_string(k) + "_FeedPage.png", 20 + 10 * k, 20, {255, 255, 255, 255});
        sound("crunch1.mp3");
        for (const char* moment : {"breath2", "breath3", "good1", "good2", "bad1", "bad2"})
            sound(std::to_string(kKey) + "_" + moment + ".mp3");
        // Key 6 comes first and has a different file name, so taking the first key instead of the
        // one asked for would be noticed.
        std::ofstream(dir_ / "AudioData.xml") << R"(<?xml version="1.0"?>
<AudioData>
  <key id="6"><good1>6_good1.mp3</good1></key>
  <key id="7"><breath2>7_breath2.mp3</breath2><breath3>7_breath3.mp3</breath3><good1>7_good1.mp3</good1>
    <good2>7_good2.mp3</good2><bad1>7_bad1.mp3</bad1><bad2>7_bad2.mp3</bad2></key>
</AudioData>)";
    }

    // The page with the dinosaur's picture at the centre and the feeding set up over it.
    FeedingGame* build(float alimType, float toFlip = 0.f) {
        page_ = FeedingPage::create();
        scene_->addChild(page_);
        engine::Sprite* picture = engine::Sprite::create("piatto.png");
        picture->setPosition(kScreen.width / 2.f, kScreen.height / 2.f);
        page_->addChild(picture);
        // The game gets the picture as well as the page, since the creature takes its place. If
        // creation fails, the page's reference stays null and so does the result.
        page_->game = FeedingGame::create(page_, kScreen,
                                          {.key = kKey, .picture = picture, .alimType = alimType, .toFlip = toFlip});
        return page_->game.get();
    }
    // Feeding started with `tag` falling first, and landed.
    FeedingGame* startWith(int type, int tag) {
        FeedingGame* game = build(float(type));
        if (!game) return nullptr;
        // Seeded after the set-up and right before the start, so that no number drawn while
        // building can shift the order seedForFirstFood counted on.
        engine::Random::seedAll(seedForFirstFood(type, tag));
        game->runBreathingAnimation();
        EXPECT_EQ(game->getPlateFood()->getTag(), tag);
        frames(1.45f);  // the fall, the squash and the spring back
        return game;
    }
    // The finger moves to `to` in `steps` moves, one a frame.
    void drag(Vec2 from, Vec2 to, int steps = 10) {
        // Counting from 1 skips the starting point, where the finger already is, and lets the last
        // step, 10 / 10, end on the target.
        for (int i = 1; i <= steps; ++i) {
            input_.touchMove(1, from + (to - from) * (float(i) / float(steps)));
            frames(1.f / 60.f);
        }
    }
    std::string keyword() const { return page_->game->keyword(); }
    int crunches() const {
        const std::vector<std::string> played = sounds();
        return int(std::count(played.begin(), played.end(), "crunch1.mp3"));
    }
    std::vector<std::string> set() const { return animationsSet(); }
    // Looks only at the page's direct children, which is where the game puts the creature, the
    // plate, the foods and the crumbs.
    std::vector<engine::Node*> named(const std::string& name) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : page_->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    }

    FeedingPage* page_ = nullptr;
};

// One way of feeding: who eats what, where and when the finger lifts, and what should come of it.
struct FeedingCase {
    const char* name;
    int type, tag;
    bool sniffing;           // the creature sniffs when the food is lifted
    bool toMouth;            // where the food goes; far away otherwise
    int holdFrames;          // frames the finger stays down there before it lifts
    const char* releasedIn;  // the creature's keyword as the finger lifts
    bool eaten;
    // The answer is picked at random from two sounds, so either one is accepted. Empty when
    // nothing is eaten.
    std::set<std::string> reaction;  // the sounds the creature may answer with
};
void PrintTo(const FeedingCase& c, std::ostream* os) {
    *os << c.name;
}

// A hold of 40 frames is about 0.67 s, after which the creature is already chewing when the finger
// lifts. With 0 frames the mouth is still opening, and food dropped at the mouth is eaten all the
// same; a creature that is sniffing does not take it.
const FeedingCase kFeedingCases[] = {
    {"FishForAFishEater", 1, 11, false, true, 40, "eat_masticazione", true, {"7_good1.mp3", "7_good2.mp3"}},
    {"MeatForAFishEater", 1, 2, false, true, 40, "eat_masticazione", true, {"7_bad1.mp3", "7_bad2.mp3"}},
    {"LeafForAPlantEater", 3, 6, false, true, 40, "eat_masticazione", true, {"7_good1.mp3", "7_good2.mp3"}},
    {"DroppedAtTheMouthWhileSniffing", 3, 5, true, true, 0, "breath2", false, {}},
    {"DroppedAtTheMouthWhileItOpens", 3, 5, false, true, 0, "eat_apertura", true, {"7_good1.mp3", "7_good2.mp3"}},
    {"DroppedFarAway", 2, 9, false, false, 0, "eat_apertura", false, {}},
};

class FeedingCaseTest : public FeedingGameTest, public testing::WithParamInterface<FeedingCase> {};

TEST_P(FeedingCaseTest, TheFoodIsEatenOrThrownAndANewOneComes) {
    const FeedingCase& test = GetParam();
    FeedingGame* game = startWith(test.type, test.tag);
    ASSERT_NE(game, nullptr);
    ConiglioObject* creature = game->getCreature();
    KORVO_TouchObject* first = game->getPlateFood();
    const Vec2 mouth = game->getMouthPoint();
    const Vec2 rest = game->getPupilRest();
    // Sent before the touch, so the creature is already busy when the food is lifted and does not
    // open its mouth for it.
    if (test.sniffing) creature->handleInput(ConiglioObject::InputSniff);
    trace_.clearLines();

    // Lifting a food brings in a separate object to drag. The one on the plate goes back to its
    // waiting place at the same moment, so the food is never seen twice.
    input_.touchDown(1, first->getPosition());
    ASSERT_NE(game->getDraggedFood(), nullptr);
    EXPECT_EQ(game->getDraggedFood()->getTag(), test.tag);
    EXPECT_EQ(first->getPosition(), game->getFoodWaitPoint()) << "the plate looks empty";
    const Vec2 target = test.toMouth ? mouth : Vec2{kScreen.width * 0.9f, kScreen.height * 0.1f};
    drag(game->getDraggedFood()->getPosition(), target);
    EXPECT_NE(creature->getPupilPosition(), rest) << "the eye follows the food";
    frames(test.holdFrames / 60.f);
    // Read before the finger lifts, because the release itself can change the creature's state.
    const std::string atRelease = keyword();
    EXPECT_EQ(atRelease, test.releasedIn);
    input_.touchUp(1, target);
    // Two seconds cover what follows the release as well as the fall of the next food, which takes
    // up to 1.45 s.
    frames(2.f);

    // The chew plays one crunch for each of its twelve crumbs, so any other number means that it
    // ran twice or not at all.
    EXPECT_EQ(crunches(), test.eaten ? 12 : 0) << "released in " << atRelease;
    EXPECT_EQ(game->getDraggedFood(), nullptr);
    EXPECT_EQ(game->getPlateFood()->getPosition(), game->getFoodRestPoint()) << "a new food lies on the plate";
    const std::vector<std::string> played = sounds();
    if (test.eaten) {
        EXPECT_NE(creature->getPupilPosition(), rest) << "the pupil stays where it last looked";
        ASSERT_FALSE(played.empty());
        // The answer comes after the crunches, so it is the last sound played.
        EXPECT_TRUE(test.reaction.count(played.back())) << "answered with " << played.back();
    } else {
        EXPECT_EQ(creature->getPupilPosition(), rest) << "the pupil goes back to rest";
        // A food that was not eaten must not be praised. Other sounds, such as the sniff's, are
        // allowed.
        for (const std::string& sound : played) EXPECT_EQ(sound.find("good"), std::string::npos) << sound;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Feeding, FeedingCaseTest, testing::ValuesIn(kFeedingCases),
                         [](const testing::TestParamInfo<FeedingCase>& c) { return std::string(c.param.name); });

// Checks the state right after the set-up, before breathing starts: everything is in place but out
// of sight, and the creature has no state yet.
TEST_F(FeedingGameTest, SetUpPlacesTheCreatureThePlateAndTheFoods) {
    FeedingGame* game = build(1.9f);
    ASSERT_NE(game, nullptr);
    ConiglioObject* creature = game->getCreature();
    EXPECT_EQ(creature->getName(), "creature");
    EXPECT_EQ(creature->getPosition(), Vec2(512.f, 384.f));
    EXPECT_EQ(creature->getSkeleton()->getOpacity(), 0) << "invisible until solved";
    // The type comes in as a float and its fraction is cut off, not rounded: 1.9 gives 1.
    EXPECT_EQ(creature->getAlimentationType(), 1) << "the integer part";
    EXPECT_EQ(creature->getAudioFile_good2(), "7_good2.mp3");
    EXPECT_EQ(creature->getState(), nullptr);
    ASSERT_NE(game->getPlate(), nullptr);
    EXPECT_FALSE(game->getPlate()->isVisible());
    EXPECT_NEAR(game->getPlate()->getBoundingBox().size.height, 0.2f * 768.f, 1e-3f);
    // The plate is 153.6 high on this screen and the food rests at three quarters of that, 115.2.
    EXPECT_NEAR(game->getFoodRestPoint().y, 0.75f * 0.2f * 768.f, 1e-3f);
    EXPECT_EQ(game->getFoodRestPoint().x, game->getPlate()->getBoundingBox().size.width / 2.f);
    EXPECT_EQ(named("food").size(), 12u);
    std::vector<int> good, bad;
    for (KORVO_TouchObject* food : game->getGoodFoods()) good.push_back(food->getTag());
    for (KORVO_TouchObject* food : game->getBadFoods()) bad.push_back(food->getTag());
    // Compares the order as well as the content, because the food is chosen by its index in these
    // lists.
    EXPECT_EQ(good, FoodCatalog::goodTags(1));
    EXPECT_EQ(bad, FoodCatalog::badTags(1));
    for (engine::Node* food : named("food")) {
        EXPECT_EQ(food->getPosition(), game->getFoodWaitPoint());
        EXPECT_NEAR(food->getBoundingBox().size.height, 0.15f * 768.f, 1e-3f);
    }
    // 1.4 times the height is 1075.2, while a food is 115.2 high, so a waiting food lies wholly
    // above the screen.
    EXPECT_EQ(game->getFoodWaitPoint().y, 1.4f * 768.f) << "out of sight above the screen";
}

TEST_F(FeedingGameTest, AFlippedCreatureFacesTheOtherWayWithItsMouthMirrored) {
    FeedingGame* game = build(2.f, 1.f);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getCreature()->getScaleX(), -1.f);
    frames(1.f / 60.f);
    game->runBreathingAnimation();
    // The mouth is 90 to the side of the creature and 20 above its position. Mirrored, that gives
    // 512 - 90 = 422 and 384 + 20 = 404, the same values the trace has to report.
    EXPECT_EQ(game->getMouthPoint(), Vec2(512.f - 90.f, 384.f + 20.f));
    const auto feeding = trace_.events("feeding");
    ASSERT_EQ(feeding.size(), 1u);
    EXPECT_EQ(feeding[0]["mouth"], nlohmann::json::array({422.f, 404.f}));
}

TEST_F(FeedingGameTest, AFallingFoodCannotBePickedUp) {
    FeedingGame* game = build(3.f);
    ASSERT_NE(game, nullptr);
    game->runBreathingAnimation();
    // Well inside the fall. Together with the 0.85 s further down this makes the 1.45 s after
    // which the food has landed.
    frames(0.6f);
    KORVO_TouchObject* falling = game->getPlateFood();
    ASSERT_GT(falling->getNumberOfRunningActions(), 0u);
    // A copy of the generator taken before the call. Both then give their next bits, which are
    // equal only if the call drew no number.
    engine::Random before = engine::Random::shared();
    game->fallingFood();
    EXPECT_EQ(game->getPlateFood(), falling) << "one food falls at a time";
    EXPECT_EQ(engine::Random::shared().nextBits(), before.nextBits()) << "nothing drawn";
    input_.touchDown(1, falling->getPosition());
    EXPECT_EQ(game->getDraggedFood(), nullptr);
    input_.touchUp(1, falling->getPosition());
    frames(0.85f);
    // The same food at the same finger can be lifted now, which shows that the fall was what
    // prevented it before.
    input_.touchDown(1, falling->getPosition());
    EXPECT_NE(game->getDraggedFood(), nullptr) << "once it has landed";
    EXPECT_EQ(keyword(), "eat_apertura");
    EXPECT_EQ(falling->getPosition(), game->getFoodWaitPoint()) << "the plate looks empty";
}

TEST_F(FeedingGameTest, TheHeldFoodShrinksNearTheMouthNeverBelowHalf) {
    FeedingGame* game = startWith(1, 10);
    ASSERT_NE(game, nullptr);
    const Vec2 start = game->getPlateFood()->getPosition();
    input_.touchDown(1, start);
    KORVO_TouchObject* held = game->getDraggedFood();
    ASSERT_NE(held, nullptr);
    const float full = game->getDragFoodScale();
    EXPECT_NEAR(held->getBoundingBox().size.height, 0.18f * 768.f, 1e-3f);
    const Vec2 mouth = game->getMouthPoint();
    const float H = kScreen.height;
    // The scale follows 2 * distance / H and is kept between half and full size. The pictures are
    // 256 high, so full is 138.24 / 256 = 0.54: the food starts to shrink about 207 from the mouth
    // and reaches its smallest size at about 104.
    const struct {
        float distance, scale;
    } cases[] = {{0.6f * H, full},
                 {H * full / 2.f * 0.8f, 0.8f * full},
                 {H * full / 2.f * 0.55f, 0.55f * full},
                 {H * full / 8.f, full / 2.f},
                 {0.f, full / 2.f}};
    for (const auto& c : cases) {
        // The finger stays level with the mouth, so the offset in x is the whole distance.
        input_.touchMove(1, mouth - Vec2{c.distance, 0.f});
        EXPECT_NEAR(held->getScaleX(), c.scale, 1e-4f) << "at " << c.distance;
    }
    // Both coordinates are limited separately: x from -500 to 0 and y from 5000 to the screen's
    // height, 768.
    input_.touchMove(1, {-500.f, 5000.f});
    EXPECT_EQ(held->getPosition(), Vec2(0.f, H)) << "kept on the screen";
}

// Calls the chew directly with a food in hand, without waiting for the creature to open its mouth,
// so the crumbs can be checked at the moment they appear.
TEST_F(FeedingGameTest, TheChewThrowsTwelveColouredCrumbsThatAreGoneWithinASecond) {
    FeedingGame* game = startWith(2, 3);
    ASSERT_NE(game, nullptr);
    input_.touchDown(1, game->getPlateFood()->getPosition());
    trace_.clearLines();
    game->masticazione(game->getCreature());
    const std::vector<engine::Node*> crumbs = named("crumb");
    ASSERT_EQ(crumbs.size(), 12u);
    EXPECT_EQ(crunches(), 12);
    for (size_t i = 0; i < crumbs.size(); ++i) {
        // The colours repeat every three crumbs, so crumbs 0, 3, 6 and 9 share the first one. Each
        // crumb's three specks have the colour of their crumb.
        const engine::Color3B expected = FoodCatalog::crumbColor(3, int(i % 3));
        EXPECT_EQ(crumbs[i]->getColor(), expected) << "crumb " << i;
        ASSERT_EQ(crumbs[i]->getChildrenCount(), 3u);
        for (engine::Node* speck : crumbs[i]->getChildren()) EXPECT_EQ(speck->getColor(), expected);
        EXPECT_EQ(crumbs[i]->getPosition(), game->getMouthPoint());
        // Measured from content size and scale: 0.03 * 768 = 23.04, whichever of the piece
        // pictures, all of different width, was used.
        EXPECT_NEAR(crumbs[i]->getContentSize().height * crumbs[i]->getScaleY(), 0.03f * 768.f, 1e-3f);
    }
    frames(0.5f);
    for (engine::Node* crumb : named("crumb")) {
        EXPECT_GE(crumb->getPositionX(), game->getMouthPoint().x) << "to the right of the mouth";
        EXPECT_GE(crumb->getPositionY(), game->getMouthPoint().y) << "and up";
    }
    // Together with the half second before, this is 1.01 s, just past the second in which the
    // crumbs have to be gone.
    frames(0.51f);
    EXPECT_THAT(named("crumb"), IsEmpty());
    EXPECT_EQ(game->getDraggedFood(), nullptr) << "swallowed";
    EXPECT_FALSE(game->getCreature()->getHasFood());
}

TEST_F(FeedingGameTest, WithoutAHeldFoodTheChewDoesNothing) {
    FeedingGame* game = startWith(2, 3);
    ASSERT_NE(game, nullptr);
    trace_.clearLines();
    // With nothing held there is no food to take the crumb colours from, so the call has to return
    // without crumbs or sound.
    game->masticazione(game->getCreature());
    EXPECT_THAT(named("crumb"), IsEmpty());
    EXPECT_EQ(crunches(), 0);
}

TEST_F(FeedingGameTest, TheOpenMouthClosesOneSecondAfterTheLastPickUp) {
    FeedingGame* game = startWith(1, 12);
    ASSERT_NE(game, nullptr);
    const Vec2 start = game->getPlateFood()->getPosition();
    input_.touchDown(1, start);
    input_.touchUp(1, start);  // thrown at once: nothing near the mouth
    int frame = 0;
    // The limit of 200 frames ends the loop if the mouth never closes, and the check below then
    // fails instead of the test hanging.
    while (keyword() != "eat_chiusura" && frame < 200) {
        frames(1.f / 60.f);
        ++frame;
    }
    // The count begins at the pick-up, as both touches come before the first frame: 60 frames are
    // exactly 1 s.
    EXPECT_EQ(frame, 60) << "closing is allowed 1 s after the pick-up, and the open mouth closes then";
    EXPECT_FALSE(game->getCloseMouthEnabled() && keyword() == "eat_apertura_breath");
}

TEST_F(FeedingGameTest, AFoodHeldWhileTheCreatureIsBusyOpensTheMouthOnceItRests) {
    FeedingGame* game = startWith(1, 9);
    ASSERT_NE(game, nullptr);
    // Makes the creature busy with another animation before the food is lifted. The pick-up must
    // not cut that short; the mouth opens only when it has ended.
    game->getCreature()->handleInput(ConiglioObject::InputUp);
    input_.touchDown(1, game->getPlateFood()->getPosition());
    EXPECT_EQ(keyword(), "up");
    // The whole animation and two frames more, enough for the change to the next state to have
    // happened.
    frames(creature_test::kAnimationSeconds + 2.f / 60.f);
    EXPECT_EQ(keyword(), "eat_apertura");
}

TEST_F(FeedingGameTest, ADinosaurOfNoKnownDietGetsNoFoodAndLivesOn) {
    FeedingGame* game = build(4.f);
    ASSERT_NE(game, nullptr);
    EXPECT_THAT(game->getGoodFoods(), IsEmpty());
    EXPECT_THAT(game->getBadFoods(), IsEmpty());
    // Three rounds, yet the error is expected only once: the missing foods are reported a single
    // time and not at every attempt to drop one.
    for (int i = 0; i < 3; ++i) {
        game->runBreathingAnimation();
        game->fallingFood();
    }
    EXPECT_EQ(game->getPlateFood(), nullptr);
    EXPECT_THAT(errors(), ElementsAre("no foods for alimentation type 4"));
    // A touch where the food would lie finds no plate food, which must be no trouble for the page.
    input_.touchDown(1, game->getFoodRestPoint());
    input_.touchUp(1, game->getFoodRestPoint());
    frames(1.f);
    ConiglioObject* creature = game->getCreature();
    // A tap is answered at random, so a fixed seed makes the answer the same on each run.
    engine::Random::seedAll(1);
    tap(creature->getPosition());
    EXPECT_NE(creature->getState()->getDescription(), "ConiglioIdleState") << "it still answers a tap";
}

TEST_F(FeedingGameTest, ACreatureThatCannotBeMadeLeavesThePageWithoutFeeding) {
    // Without its atlas the creature cannot be loaded. The file has to go after SetUp wrote it and
    // before build reads it.
    std::filesystem::remove(dir_ / "7_skeleton.atlas");
    EXPECT_EQ(build(1.f), nullptr);
    // The failure leaves nothing half done on the page: neither plate nor foods are added when
    // there is no creature to feed.
    EXPECT_THAT(named("creature"), IsEmpty());
    EXPECT_THAT(named("plate"), IsEmpty());
    EXPECT_THAT(named("food"), IsEmpty());
    EXPECT_THAT(errors(), ElementsAre("no creature for dinosaur 7"));
}

}  // namespace
