/*
 * Plays the dig page with simulated taps and clock steps and checks its pits, bones, progress bar,
 * sounds, hints and page switches. open() puts the dinosaur's key into GameManager and then starts
 * the page; after that the tests tap the middle of a pit's earth, let time pass, and read the
 * layer and the recorded events. The order of tap and step matters, because a tap during a pickaxe
 * swing is ignored. Layout, sizes and tap counts are random, so the tests check ranges or compare
 * a pit with its own earlier state. A parameterised suite at the end opens the page over good and
 * damaged position files.
 */
#include "game/dig/DigPageLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "KORVO/KORVO_Button.h"
#include "engine/events/EventKeyboard.h"
#include "engine/sprite/ProgressBar.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "game/GamePageFixture.h"
#include "game/dig/CunettaObj.h"

namespace {

using engine::Vec2;

// Dinosaurs made up for the tests, by their bone pictures.
constexpr int kThreeBones = 99;   // bone99_1 .. bone99_3
constexpr int kNoBones = 98;      // none at all
constexpr int kCorruptBone = 97;  // bone97_1 is not a picture, bone97_2 is

class DigPageLayerTest : public GamePageFixture {
protected:
    // The pictures have to be in place before open(), because the bones of a page follow from its
    // picture files: three for key 99, none for 98, and one usable out of two for 97.
    void SetUp() override {
        GamePageFixture::SetUp();
        for (int n = 1; n <= 3; ++n)
            copyAsset("bone1_" + std::to_string(n) + ".png", "bone99_" + std::to_string(n) + ".png");
        writeAsset("bone97_1.png", "not a picture at all");
        copyAsset("bone1_2.png", "bone97_2.png");
    }
    // Keeps the page in dig_, which the other helpers dereference, so callers assert the result
    // first.
    DigPageLayer* open(int key) {
        GameManager::sharedInstance()->setKey(key);
        return dig_ = startPage<DigPageLayer>(GameManager::SceneDig);
    }
    // Converts from the earth's own space, so the position and the random scale of the pit are
    // already in the point and a tap there lands on its middle.
    static Vec2 earthMiddle(const CunettaObj* pit) {
        const KORVO_TouchObject* earth = pit->getTerra();
        return earth->convertToWorldSpace({earth->getContentSize().width / 2, earth->getContentSize().height / 2});
    }
    void tap(const Vec2& at) {
        input_.touchDown(1, at);
        input_.touchUp(1, at);
    }
    // Taps the pit 0.35 s apart until it is dug out; the taps it took.
    int digOut(CunettaObj* pit) {
        const Vec2 at = earthMiddle(pit);
        // Eleven taps are the most a pit can need, so a twelfth without a lock means that digging
        // is stuck, and the result is -1.
        for (int taps = 1; taps <= 12; ++taps) {
            tap(at);
            step(0.35);
            if (pit->getLocked()) return taps;
        }
        return -1;
    }
    // Filters getAllPits(), which keeps dug-out pits, so an index into this list stays valid while
    // a test digs its way through it. getPits() drops a pit once it is dug out.
    std::vector<CunettaObj*> bonePits() const {
        std::vector<CunettaObj*> out;
        for (CunettaObj* pit : dig_->getAllPits())
            if (!pit->getEmpty()) out.push_back(pit);
        return out;
    }
    // Counts the two sounds of a hit; dig3.mp3 belongs to a miss and is left out.
    size_t digSounds() const { return countOf(soundsPlayed(), "dig1.mp3") + countOf(soundsPlayed(), "dig2.mp3"); }
    // Counts the bursts attached to the page at this moment, so compare two readings close in
    // time.
    size_t particleBursts() const {
        size_t count = 0;
        for (engine::Node* child : dig_->getChildren()) count += child->getDescription() == "ParticleExplosion";
        return count;
    }

    DigPageLayer* dig_ = nullptr;
};

TEST_F(DigPageLayerTest, EachStepNeedsOneOrTwoTapsTheFirstFromTheBackExactlyOne) {
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 6; ++i)
        frames.push_back(engine::SpriteFrame::create("dig1_" + std::to_string(i) + ".png", {0, 0, 256, 256}));
    std::set<std::vector<int>> kinds;
    std::map<size_t, std::set<int>> valuesAt;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::seedAll(seed);
        CunettaObj* pit = CunettaObj::create(frames, "bone1_1.png");
        ASSERT_NE(pit, nullptr);
        ASSERT_EQ(pit->tapsPerStep.size(), 6u);
        // The list is used from its end, so the back entry belongs to the first dig step, which
        // takes a single tap.
        EXPECT_EQ(pit->tapsPerStep.back(), 1);
        for (size_t i = 0; i < 5; ++i) valuesAt[i].insert(pit->tapsPerStep[i]);
        const int taps = std::accumulate(pit->tapsPerStep.begin(), pit->tapsPerStep.end(), 0);
        // Five steps of one or two taps and one fixed single tap give 5 + 1 = 6 at least and 10 +
        // 1 = 11 at most.
        EXPECT_GE(taps, 6);
        EXPECT_LE(taps, 11);
        // Counting starts at 1, not 0, so an untouched pit has tapCount 1 and stepIndex 0. Later
        // tests use that to recognise a hit.
        EXPECT_EQ(pit->tapCount, 1);
        EXPECT_EQ(pit->stepIndex, 0);
        kinds.insert(pit->tapsPerStep);
    }
    for (const auto& [i, values] : valuesAt) EXPECT_EQ(values, (std::set<int>{1, 2})) << "step " << i;
    // Five steps with two values each allow 2^5 = 32 patterns, so more than 20 of them shows that
    // the steps vary independently.
    EXPECT_GT(kinds.size(), 20u);
    EXPECT_EQ(CunettaObj::create({}, "bone1_1.png"), nullptr) << "no earth";
    EXPECT_EQ(CunettaObj::create(frames, "no_such_bone.png"), nullptr);
}

TEST_F(DigPageLayerTest, TheBonesLieUnderAsManyPitsAndThePitsDiffer) {
    std::set<std::set<size_t>> layouts;
    for (uint64_t seed : {1u, 2u, 3u}) {
        // Seeded before the page opens, because the bones, sizes and tap counts are drawn while it
        // is built.
        engine::Random::seedAll(seed);
        ASSERT_NE(open(1), nullptr);
        ASSERT_EQ(dig_->getAllPits().size(), 12u);
        std::set<std::string> bones;
        std::set<size_t> where;
        std::set<std::vector<int>> taps;
        std::set<float> sizes;
        for (size_t j = 0; j < dig_->getAllPits().size(); ++j) {
            CunettaObj* pit = dig_->getAllPits()[j];
            taps.insert(pit->tapsPerStep);
            sizes.insert(pit->getScale());
            EXPECT_EQ(pit->getPosition(), dig_->getPositions()[j].getPosition());
            if (pit->getEmpty()) {
                EXPECT_EQ(pit->getFileNameOggetto(), "bone_empty.png");
                // Empty pits share one placeholder picture, so they are skipped to leave just the
                // bone pictures and their pits in the two sets.
                continue;
            }
            bones.insert(pit->getFileNameOggetto());
            where.insert(j);
        }
        EXPECT_EQ(bones, (std::set<std::string>{"bone1_1.png", "bone1_2.png", "bone1_3.png", "bone1_4.png",
                                                "bone1_5.png", "bone1_6.png"}));
        EXPECT_EQ(dig_->getBonesLeft(), 6);
        EXPECT_GT(taps.size(), 1u) << "the pits need different taps";
        EXPECT_GT(sizes.size(), 1u) << "and come in different sizes";
        layouts.insert(where);
        // Ends this page so that the next seed lays out a new one. What is compared afterwards are
        // indices, not pointers to pits.
        engine::Director::reset();
    }
    EXPECT_GT(layouts.size(), 1u) << "different pits on each visit";
}

TEST_F(DigPageLayerTest, TheEarthIsAFifthOfTheScreenTimesOneToOnePointThree) {
    ASSERT_NE(open(1), nullptr);
    for (CunettaObj* pit : dig_->getAllPits()) {
        // The bounding box holds the earth's own scale and the pit adds a second one; the product
        // is the height on screen, 153.6 to 199.68 on a screen 768 high.
        const float side = pit->getTerra()->getBoundingBox().size.height * pit->getScale();
        const float ratio = side / (768.f / 5);
        // Sizes come in tenths: a ratio of 1.2 gives 12 and passes, while 1.25 would give 12.5 and
        // miss the nearest whole number by half.
        EXPECT_NEAR(ratio * 10, std::round(ratio * 10), 1e-3f) << ratio;
        EXPECT_GE(ratio, 1.f - 1e-4f);
        EXPECT_LE(ratio, 1.3f + 1e-4f);
    }
}

TEST_F(DigPageLayerTest, ThreeBonesFillTheBarInThirdsThenTheForwardButtonPopsUp) {
    ASSERT_NE(open(kThreeBones), nullptr);
    ASSERT_EQ(bonePits().size(), 3u);
    EXPECT_FLOAT_EQ(dig_->getPercentPerBone(), 100.f / 3);
    const float expected[] = {33.33f, 66.67f, 100.f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CunettaObj* pit = bonePits()[i];
        const int taps = digOut(pit);
        EXPECT_GE(taps, 6);
        EXPECT_LE(taps, 11);
        // The cheer belongs to digging out the last bone and sounds at once; the applause waits
        // until that bone has landed.
        EXPECT_EQ(countOf(soundsPlayed(), "yeah.mp3"), i == 2 ? 1u : 0u);
        step(1.0);
        EXPECT_NEAR(dig_->getBarFill()->getPercentage(), expected[i], 0.01f);
        EXPECT_FALSE(pit->getTerra()->isVisible());
        EXPECT_EQ(pit->getLocalZOrder(), DigPageLayer::DUG_OUT_Z);
    }
    EXPECT_TRUE(dig_->getBarComplete()->isVisible());
    EXPECT_FALSE(dig_->isScheduled("countTickUpdate")) << "no hints once every bone is out";
    EXPECT_EQ(countOf(soundsPlayed(), "applausi.mp3"), 0u) << "the last bone is still flying";

    // In this time the last bone arrives, and only then does the count reach 0 and the end of the
    // dig get recorded. The forward button is still at scale 0, so its pop-up is a separate, later
    // stage.
    step(4.5);
    EXPECT_EQ(dig_->getBonesLeft(), 0);
    EXPECT_EQ(countOf(soundsPlayed(), "applausi.mp3"), 1u);
    EXPECT_EQ(countOf(analytics(), "End/Dig/99"), 1u);
    EXPECT_EQ(dig_->getOrangeButton()->getScale(), 0.f);
    step(2.05);
    EXPECT_EQ(countOf(soundsPlayed(), "boing.mp3"), 1u);
    step(1.0);
    EXPECT_FLOAT_EQ(dig_->getOrangeButton()->getScale(), dig_->getOrangeButtonScale());
    EXPECT_EQ(dig_->getBackButton()->getOpacity(), 0);

    // Further taps do nothing at all.
    const size_t sounds = soundsPlayed().size();
    tap({100.f, 40.f});  // beside the orange button
    EXPECT_EQ(soundsPlayed().size(), sounds);
}

TEST_F(DigPageLayerTest, TapsDuringTheSwingDoNothing) {
    ASSERT_NE(open(1), nullptr);
    step(0.5);
    CunettaObj* pit = dig_->getAllPits()[0];
    tap(earthMiddle(pit));
    // Read after the first hit instead of being assumed, so the comparison holds whatever the
    // random tap counts are.
    const int count = pit->tapCount, steps = pit->stepIndex;
    const size_t bursts = particleBursts();
    // At 0.1 s the pickaxe is still moving, and both a pit and bare ground are tried. The further
    // 0.25 s make 0.35 s, when the swing is over.
    step(0.1);
    tap(earthMiddle(pit));
    tap({1000.f, 300.f});
    EXPECT_EQ(pit->tapCount, count);
    EXPECT_EQ(pit->stepIndex, steps);
    EXPECT_EQ(particleBursts(), bursts) << "no dust, no debris";
    step(0.25);
    tap(earthMiddle(pit));
    // Depending on the taps drawn for this step, the hit either finishes it or is just counted, so
    // a change in one of the two counters is enough.
    EXPECT_TRUE(pit->tapCount != count || pit->stepIndex != steps) << "after the swing it digs again";
}

TEST_F(DigPageLayerTest, ThePickaxePointComesDownOnTheFinger) {
    ASSERT_NE(open(1), nullptr);
    step(0.5);
    const Vec2 finger{400.f, 300.f};
    tap(finger);
    step(0.15);  // the swing's far end
    engine::Sprite* pickaxe = dig_->getPiccone();
    EXPECT_FLOAT_EQ(pickaxe->getRotation(), -90.f);
    // Node space starts at the bottom left, so this is the top-left corner of the picture. The
    // conversion applies the quarter turn, which brings that corner to the finger.
    const Vec2 topLeft = pickaxe->convertToWorldSpace({0.f, pickaxe->getContentSize().height});
    EXPECT_NEAR(topLeft.x, finger.x, 1.f);
    EXPECT_NEAR(topLeft.y, finger.y, 1.f);
    step(0.2);
    EXPECT_FLOAT_EQ(pickaxe->getRotation(), 0.f);
}

TEST_F(DigPageLayerTest, TwoHitsLessThanTheSoundGapApartSoundOnceAndBothCount) {
    ASSERT_NE(open(1), nullptr);
    step(0.5);
    CunettaObj* first = dig_->getAllPits()[0];
    CunettaObj* second = dig_->getAllPits()[1];
    trace_.clearLines();
    tap(earthMiddle(first));
    // Long enough for the swing to end, so the second tap counts, yet too soon for another sound.
    step(0.33);
    tap(earthMiddle(second));
    EXPECT_EQ(digSounds(), 1u);
    for (CunettaObj* pit : {first, second}) EXPECT_TRUE(pit->tapCount > 1 || pit->stepIndex > 0);
    EXPECT_EQ(events("bridge").size(), 2u) << "each first step took one tap: one haptic impact each";
    // This makes 0.33 + 0.35 = 0.68 s since the last hit that sounded; the silent hit lies between
    // them.
    step(0.35);
    tap(earthMiddle(first));
    EXPECT_EQ(digSounds(), 2u) << "0.68 s after the first";
}

TEST_F(DigPageLayerTest, ADugOutPitIsAMiss) {
    ASSERT_NE(open(1), nullptr);
    step(0.5);
    CunettaObj* pit = dig_->getAllPits()[0];
    const Vec2 at = earthMiddle(pit);
    ASSERT_GT(digOut(pit), 0);
    EXPECT_EQ(std::count(dig_->getPits().begin(), dig_->getPits().end(), pit), 0);
    trace_.clearLines();
    tap(at);
    // The pit no longer catches the tap, which therefore counts as a blow on bare ground with the
    // sound of a miss.
    EXPECT_EQ(countOf(soundsPlayed(), "dig3.mp3"), 1u);
    EXPECT_EQ(digSounds(), 0u);
    EXPECT_TRUE(events("bridge").empty()) << "no dig step";
}

TEST_F(DigPageLayerTest, ADinosaurWithoutBonesDigsNothingAndShowsNoHint) {
    ASSERT_NE(open(kNoBones), nullptr);
    EXPECT_EQ(dig_->getBonesLeft(), 0);
    // With no bones the share is set to 0 instead of dividing 100 by zero.
    EXPECT_EQ(dig_->getPercentPerBone(), 0.f);
    EXPECT_EQ(bonePits().size(), 0u);
    EXPECT_EQ(dig_->getAllPits().size(), 12u) << "every pit empty";
    step(0.5);
    tap(earthMiddle(dig_->getAllPits()[0]));
    EXPECT_EQ(dig_->getPiccone()->getNumberOfRunningActions(), 0u);
    // Longer than the three seconds before a first hint and the six before a later one, so neither
    // kind may appear.
    step(10.0);
    EXPECT_EQ(dig_->getCrocetta()->getOpacity(), 0);
    EXPECT_EQ(dig_->getCrocetta()->getNumberOfRunningActions(), 0u);
}

TEST_F(DigPageLayerTest, ABonePictureThatWillNotLoadGivesAnEmptyPit) {
    ASSERT_NE(open(kCorruptBone), nullptr);
    EXPECT_EQ(dig_->getAllPits().size(), 12u);
    EXPECT_EQ(dig_->getBonesLeft(), 1);
    ASSERT_EQ(bonePits().size(), 1u);
    EXPECT_EQ(bonePits()[0]->getFileNameOggetto(), "bone97_2.png");
    // The share follows the bones that loaded, not the files present: 100 / 1, although there are
    // two files.
    EXPECT_FLOAT_EQ(dig_->getPercentPerBone(), 100.f);
}

TEST_F(DigPageLayerTest, HintsComeThreeSecondsInThenSixSecondsAfterTheLastHit) {
    ASSERT_NE(open(1), nullptr);
    // A running action on the cross is taken as the sign of a hint. The lambda reads the page anew
    // at each call.
    auto hinting = [this] { return dig_->getCrocetta()->getNumberOfRunningActions() > 0; };
    step(2.9);
    EXPECT_FALSE(hinting());
    step(0.2);
    ASSERT_TRUE(hinting());
    // The cross marks a bone pit, the ghost pickaxe swings beside it.
    bool onABone = false;
    // The pit is chosen at random among those with bones, so the cross may match any one of them.
    for (CunettaObj* pit : bonePits()) onABone |= pit->getPosition() == dig_->getCrocetta()->getPosition();
    EXPECT_TRUE(onABone);
    EXPECT_GT(dig_->getPickaxeGhost()->getNumberOfRunningActions(), 0u);
    step(3.0);
    EXPECT_FALSE(hinting());
    // A hit at 5 s hides any hint and restarts the six seconds: the next at 11 s, not 9 s.
    step(1.9);
    CunettaObj* pit = dig_->getPits()[0];
    tap(earthMiddle(pit));
    // Counted from the hit, 5.8 s bring no hint and 6.2 s do, which places the delay between the
    // two.
    step(5.8);
    EXPECT_FALSE(hinting());
    step(0.4);
    EXPECT_TRUE(hinting());
}

TEST_F(DigPageLayerTest, TheBigForwardButtonPressesFromItsRestScale) {
    ASSERT_NE(open(kThreeBones), nullptr);
    for (CunettaObj* pit : bonePits()) digOut(pit);
    // In the test with three bones above, the button is at rest 1 + 4.5 + 2.05 + 1 = 8.55 s after
    // the last dig, so 9 s leave a little room.
    step(9.0);
    KORVO_Button* button = dig_->getOrangeButton();
    ASSERT_FLOAT_EQ(button->getScale(), dig_->getOrangeButtonScale());
    const Vec2 middle =
        button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
    input_.touchDown(1, middle);
    step(0.3);
    // The pressed size is the rest scale times getPercScale(). The button was created at scale 0,
    // and a press measured from there would make it vanish.
    EXPECT_NEAR(button->getScale(), dig_->getOrangeButtonScale() * button->getPercScale(), 0.02f)
        << "it shrinks a little from where it rests, not from nothing";
    // Cleared between press and release, because the release is what switches the page.
    trace_.clearLines();
    input_.touchUp(1, middle);
    const auto switches = events("runScene");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["to"], GameManager::SceneBones);
    EXPECT_EQ(switches[0]["transition"], KORVO_PageLayer::TransitionCurtain);
}

TEST_F(DigPageLayerTest, ButtonsAndTheBackKey) {
    ASSERT_NE(open(1), nullptr);
    EXPECT_FALSE(dig_->getForwardButton()->isVisible()) << "a new dinosaur must be dug";
    EXPECT_EQ(countOf(analytics(), "Start/Dig/1"), 1u);
    EXPECT_EQ(countOf(analytics(), "screen/Dig Page"), 1u);
    // Ends the first page before the flag is set, so the second page is built with the dinosaur
    // already found and shows its forward button.
    engine::Director::reset();
    GameManager::sharedInstance()->setDinoFounded(true);
    ASSERT_NE(open(1), nullptr);
    EXPECT_TRUE(dig_->getForwardButton()->isVisible());

    engine::EventKeyboard released(engine::KeyCode::Back, false);
    // The key acts on release and opens the pause panel; the page itself is left from the panel's
    // back button, checked below.
    dig_->onKeyReleased(engine::KeyCode::Back, &released);
    EXPECT_EQ(events("showPausePanel").size(), 1u);
    trace_.clearLines();
    dig_->pauseBtnBackClick(nullptr);
    const auto switches = events("runScene");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["to"], GameManager::SceneArch);
}

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores.
struct PitFileCase {
    const char* name;
    std::string file;  // empty: no file
    size_t pits;
    std::string error;
};
void PrintTo(const PitFileCase& c, std::ostream* out) {
    *out << c.name;
}

// The x values run 100, 160, 220 and so on; with twenty pits the last is at 1240, beyond a design
// width of 1024.
std::string pitFile(int width, int height, int count) {
    std::string text = "<cunettePositions><sfondo><width>" + std::to_string(width) + "</width><height>" +
                       std::to_string(height) + "</height></sfondo><cunette>";
    for (int i = 0; i < count; ++i)
        text += "<cunetta><xValue>" + std::to_string(100 + 60 * i) + "</xValue><yValue>300</yValue></cunetta>";
    return text + "</cunette></cunettePositions>";
}

class DigPitFile : public DigPageLayerTest, public ::testing::WithParamInterface<PitFileCase> {};

TEST_P(DigPitFile, LaysOutWhatItCanAndSaysWhatIsWrong) {
    const PitFileCase& c = GetParam();
    // The file is replaced or taken out of the pack before open(), since the page reads it while
    // it is being built.
    if (c.file.empty())
        usePackWithout({DigPageLayer::POSITIONS_FILE});
    else
        writeAsset(DigPageLayer::POSITIONS_FILE, c.file);
    ASSERT_NE(open(1), nullptr);
    EXPECT_EQ(dig_->getAllPits().size(), c.pits);
    std::vector<std::string> errors;
    // Opening a page records other events as well, such as the screen and the start of the dig, so
    // just the errors are kept.
    for (const std::string& event : analytics())
        if (event.rfind("Error/", 0) == 0) errors.push_back(event);
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    for (CunettaObj* pit : dig_->getAllPits()) {
        EXPECT_TRUE(std::isfinite(pit->getPositionX()) && std::isfinite(pit->getPositionY()));
    }
}

// The page uses at most twelve pits: twenty in the file give 12 and no error. Five are laid out
// and reported, and a file without a usable size or structure gives an empty page with one error
// instead of a failed start.
INSTANTIATE_TEST_SUITE_P(
    Files, DigPitFile,
    ::testing::Values(PitFileCase{"Twelve", pitFile(1024, 768, 12), 12, ""},
                      PitFileCase{"Twenty", pitFile(1024, 768, 20), 12, ""},
                      PitFileCase{"Five", pitFile(1024, 768, 5), 5, "Error/Cunette4_3.xml/5 pits of 12"},
                      PitFileCase{"NoWidth", pitFile(0, 768, 12), 0, "Error/Cunette4_3.xml/design size 0x768"},
                      PitFileCase{"Missing", "", 0, "Error/Cunette4_3.xml/missing or empty"},
                      PitFileCase{"NotXml", "<cunettePositions><sfondo>", 0,
                                  "Error/Cunette4_3.xml/parse: Start-end tags mismatch"}),
    [](const ::testing::TestParamInfo<PitFileCase>& c) { return std::string(c.param.name); });

}  // namespace
