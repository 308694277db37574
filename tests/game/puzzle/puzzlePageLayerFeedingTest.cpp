// The puzzle page's feeding: its dinosaur waits, invisible, where the picture is, and comes alive
// once the last piece is in; the page hands the feeding game the touches no piece takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "KORVO/KORVO_TouchObject.h"
#include "engine/sprite/Sprite.h"
#include "game/puzzle/FeedingGame.h"
#include "game/puzzle/FoodCatalog.h"
#include "game/puzzle/PuzzlePageFixture.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "game/puzzle/creature/CreatureFixture.h"
#include "skeleton/SkeletonNode.h"

namespace {

using engine::Vec2;

// The files the page loads have to lie in dir_ before it is built, so SetUp writes them and each
// test calls build() or buildReady() afterwards. A test can change the set in between, as the
// second one does by removing the skeleton's json.
class PuzzlePageFeedingTest : public PuzzlePageFixture {
protected:
    void SetUp() override {
        PuzzlePageFixture::SetUp();
        creature_test::writeCreature(dir_, "1_skeleton");
        picture("piatto.png", 300, 100, {240, 240, 250, 255});
        for (const FoodCatalog::Food& food : FoodCatalog::foods()) picture(food.file, 200, 200, {200, 90, 60, 255});
        for (int k = 0; k < 3; ++k)
            picture("pezzo_" + std::to_string(k) + "_FeedPage.png", 64, 64, {255, 255, 255, 255});
        sound("crunch1.mp3");
        // The four voices named here are the files the loop below registers, and played() looks
        // them up by the same names, so a rename has to be made in all three places.
        std::ofstream(dir_ / "AudioData.xml") << R"(<AudioData><key id="1"><good1>1_good1.mp3</good1>
            <good2>1_good2.mp3</good2><bad1>1_bad1.mp3</bad1><bad2>1_bad2.mp3</bad2></key></AudioData>)";
        for (const char* voice : {"1_good1.mp3", "1_good2.mp3", "1_bad1.mp3", "1_bad2.mp3"}) sound(voice);
    }
    // The skeleton cache is emptied after each test, since a skeleton kept from one could stand in
    // for the json another has removed.
    void TearDown() override {
        skeleton::SkeletonNode::purgeCache();
        PuzzlePageFixture::TearDown();
    }
    void solve() {
        // The list is copied, so the loop does not lean on the page's own while pieces are
        // dropped. dragPiece counts from 1 and the list from 0: piece 3 goes to the final position
        // of pieces[2].
        const std::vector<KORVO_TouchObjectShadow*> pieces = page_->getPieces();
        for (int k = 1; k <= int(pieces.size()); ++k) dragPiece(k, pieces[size_t(k - 1)]->getFinalPosition());
    }
    int played(const std::string& file) const { return int(soundTimes(file).size()); }
};

TEST_F(PuzzlePageFeedingTest, TheDinosaurWaitsUnseenAndComesAliveWithTheLastPiece) {
    ASSERT_NE(buildReady(), nullptr);
    ConiglioObject* creature = page_->getCreature();
    ASSERT_NE(creature, nullptr);
    FeedingGame* feeding = page_->getFeeding();
    EXPECT_EQ(creature->getParent(), page_);
    EXPECT_EQ(creature->getPosition(), page_->getDinoImage()->getPosition());
    EXPECT_EQ(creature->getScaleX(), page_->getDinoImage()->getScaleX());
    EXPECT_EQ(creature->getSkeleton()->getOpacity(), 0);
    EXPECT_EQ(creature->getAlimentationType(), 1) << "from the layout's custom parameters";
    EXPECT_FALSE(feeding->getPlate()->isVisible());

    // A tap on the dinosaur before the solve: nothing.
    const Vec2 head = creature->getMouthPoint();
    press(head);
    release(head);
    EXPECT_EQ(creature->getState(), nullptr);

    solve();
    ASSERT_TRUE(page_->getPuzzleSolved());
    EXPECT_TRUE(trace_.events("feeding").empty()) << "not before the picture gives way";
    frames(0.3f);
    EXPECT_EQ(creature->getSkeleton()->getOpacity(), 255);
    // Exactly one event, since a second would mean that the feeding had started twice.
    ASSERT_EQ(trace_.events("feeding").size(), 1u);
    EXPECT_TRUE(feeding->getPlate()->isVisible());
    EXPECT_EQ(feeding->keyword(), "breath1");

    frames(1.5f);
    KORVO_TouchObject* food = feeding->getPlateFood();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getPosition(), feeding->getFoodRestPoint());
    press(food->getPosition());
    ASSERT_NE(feeding->getDraggedFood(), nullptr) << "the page handed the touch to the feeding game";
    EXPECT_EQ(feeding->keyword(), "eat_apertura");
    EXPECT_EQ(food->getPosition(), feeding->getFoodWaitPoint()) << "the plate looks empty";
    // Read from the dragged food and not from `food`, which the press has just sent to the wait
    // point.
    const Vec2 from = feeding->getDraggedFood()->getPosition();
    // Ten even moves, the last of which (10 / 10) lands on the mouth point itself; the food is
    // then held there for a second before the release.
    for (int i = 1; i <= 10; ++i) moveTo(from + (feeding->getMouthPoint() - from) * (float(i) / 10.f));
    frames(1.f);
    EXPECT_EQ(played("crunch1.mp3"), 12);
    release(feeding->getMouthPoint());
    frames(1.f);
    // The test takes whichever food is on the plate and lets its tag decide: tag 9 wants one good
    // voice and no bad one, tag 8 the reverse. The sums leave open which of the two voices of a
    // kind is heard.
    const bool good = food->getTag() >= 9;
    EXPECT_EQ(played("1_good1.mp3") + played("1_good2.mp3"), good ? 1 : 0);
    EXPECT_EQ(played("1_bad1.mp3") + played("1_bad2.mp3"), good ? 0 : 1);
    EXPECT_TRUE(analytics("Error").empty());
}

TEST_F(PuzzlePageFeedingTest, WithoutItsCreatureThePageIsAPuzzleAlone) {
    std::filesystem::remove(dir_ / "1_skeleton.json");
    ASSERT_NE(build(), nullptr);
    frames(1.6f);
    EXPECT_EQ(page_->getFeeding(), nullptr);
    EXPECT_EQ(page_->getChildByName("plate"), nullptr);
    EXPECT_EQ(page_->getChildByName("food"), nullptr);
    const auto errors = analytics("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["label"], "no creature for dinosaur 1");
    solve();
    frames(2.f);
    EXPECT_TRUE(page_->getPuzzleSolved());
    EXPECT_TRUE(trace_.events("feeding").empty());
    // With no feeding game to hand the touch to, the page still has to take a press that hits no
    // piece.
    press({100.f, 50.f});
    EXPECT_EQ(page_->getDraggedPiece(), nullptr) << "the touch finds nothing to take";
    release({100.f, 50.f});
}

}  // namespace
