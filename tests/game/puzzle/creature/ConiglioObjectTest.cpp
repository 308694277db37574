/*
 * Tests the creature's state machine, what entering a state plays, and the geometry of mouth and
 * pupil. The expected behaviour of the machine sits in two tables, kTransitions for inputs and
 * kEntries for entries, and kMakers turns their short names into fresh states. A typical test
 * starts the machine, swaps in a state with put(), clears what was recorded, then feeds an input,
 * taps or runs frames and compares. Chance is made predictable by seeding the shared source and
 * drawing the same numbers from a second generator with the same seed.
 */
#include "game/puzzle/creature/ConiglioObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "game/puzzle/creature/ConiglioChewKoState.h"
#include "game/puzzle/creature/ConiglioChewOkState.h"
#include "game/puzzle/creature/ConiglioCloseMouthState.h"
#include "game/puzzle/creature/ConiglioDownState.h"
#include "game/puzzle/creature/ConiglioEatKo1State.h"
#include "game/puzzle/creature/ConiglioEatKo2State.h"
#include "game/puzzle/creature/ConiglioEatOk1State.h"
#include "game/puzzle/creature/ConiglioEatOk2State.h"
#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioLookingState.h"
#include "game/puzzle/creature/ConiglioMouthBreathState.h"
#include "game/puzzle/creature/ConiglioOpenMouthState.h"
#include "game/puzzle/creature/ConiglioSniffingState.h"
#include "game/puzzle/creature/ConiglioUpState.h"
#include "game/puzzle/creature/CreatureStage.h"

namespace {

using engine::RefPtr;
using testing::ElementsAre;
using testing::IsEmpty;

using Make = RefPtr<ConiglioState> (*)();
// Wraps the create() of a state class in the one signature that Make can store.
template <class State>
RefPtr<ConiglioState> make() {
    return State::create();
}

// Holds functions and not states, so each lookup can make a fresh state. Tests read it with at(),
// which throws on an unknown name, so a state added to the tables below needs an entry here too.
const std::map<std::string, Make> kMakers = {
    {"Idle", make<ConiglioIdleState>},
    {"Sniffing", make<ConiglioSniffingState>},
    {"Looking", make<ConiglioLookingState>},
    {"OpenMouth", make<ConiglioOpenMouthState>},
    {"MouthBreath", make<ConiglioMouthBreathState>},
    {"CloseMouth", make<ConiglioCloseMouthState>},
    {"ChewOk", make<ConiglioChewOkState>},
    {"ChewKo", make<ConiglioChewKoState>},
    {"EatOk1", make<ConiglioEatOk1State>},
    {"EatOk2", make<ConiglioEatOk2State>},
    {"EatKo1", make<ConiglioEatKo1State>},
    {"EatKo2", make<ConiglioEatKo2State>},
    {"Up", make<ConiglioUpState>},
    {"Down", make<ConiglioDownState>},
};

// full("Idle") gives "ConiglioIdleState", the form stateName() is compared with.
std::string full(const std::string& shortName) {
    return "Coniglio" + shortName + "State";
}

struct TransitionRow {
    std::string state;
    // input -> the states it may lead to (two for a coin toss); unlisted inputs are ignored.
    std::map<int, std::set<std::string>> next;
};

// A whole good meal runs Idle, 3 to OpenMouth, 5 to MouthBreath, 6 to ChewOk, 8 to EatOk1 or
// EatOk2, and 0 back to Idle. Input 7 is answered by MouthBreath but ignored while the mouth is
// still opening. The chewing states ignore 0, so they can be left only by their own end input, 8
// or 9.
const TransitionRow kTransitions[] = {
    {"Idle",
     {{1, {"Sniffing"}},
      {2, {"Looking"}},
      {3, {"OpenMouth"}},
      {6, {"EatOk1", "EatOk2"}},
      {10, {"Sniffing", "Looking"}},
      {11, {"Up"}},
      {12, {"Down"}}}},
    {"Sniffing", {{0, {"Idle"}}}},
    {"Looking", {{0, {"Idle"}}}},
    {"OpenMouth", {{4, {"CloseMouth"}}, {5, {"MouthBreath"}}, {6, {"ChewOk"}}}},
    {"MouthBreath", {{4, {"CloseMouth"}}, {6, {"ChewOk"}}, {7, {"ChewKo"}}}},
    {"CloseMouth", {{0, {"Idle"}}, {3, {"OpenMouth"}}}},
    {"ChewOk", {{8, {"EatOk1", "EatOk2"}}}},
    {"ChewKo", {{9, {"EatKo1", "EatKo2"}}}},
    {"EatOk1", {{0, {"Idle"}}}},
    {"EatOk2", {{0, {"Idle"}}}},
    {"EatKo1", {{0, {"Idle"}}}},
    {"EatKo2", {{0, {"Idle"}}}},
    {"Up", {{0, {"Idle"}}}},
    {"Down", {{0, {"Idle"}}}},
};

struct EntryRow {
    std::string state;
    bool hasFood;
    std::string animation;  // with " loop" when it loops
    std::string sound;      // played on entry, or empty
    int endInput;           // fed when the animation ends; -1 for none
    int chews;              // calls of the chew selector during the animation
};
// GoogleTest finds this by argument type and prints a readable row in failure messages instead of
// raw bytes.
void PrintTo(const EntryRow& row, std::ostream* os) {
    *os << row.state << (row.hasFood ? " with food" : "");
}

// Food changes the end input of two states. OpenMouth ends with 5 when there is food, which leads
// on to MouthBreath, and with 4 when there is none, which closes the mouth. CloseMouth ends with 3
// to open again, or with 0 to rest. Looping animations have no end, hence their -1.
const EntryRow kEntries[] = {
    {"Idle", false, "breath1 loop", "", -1, 0},
    {"Sniffing", false, "breath2", "s_breath2.wav", 0, 0},
    {"Looking", false, "breath3", "s_breath3.wav", 0, 0},
    {"OpenMouth", true, "eat_apertura", "", 5, 0},
    {"OpenMouth", false, "eat_apertura", "", 4, 0},
    {"MouthBreath", true, "eat_apertura_breath loop", "", -1, 0},
    {"CloseMouth", true, "eat_chiusura", "", 3, 0},
    {"CloseMouth", false, "eat_chiusura", "", 0, 0},
    {"ChewOk", true, "eat_masticazione", "", 8, 1},
    {"ChewKo", true, "eat_masticazione", "", 9, 1},
    {"EatOk1", false, "eat_good1", "s_good1.wav", 0, 0},
    {"EatOk2", false, "eat_good2", "s_good2.wav", 0, 0},
    {"EatKo1", false, "eat_bad1", "s_bad1.wav", 0, 0},
    {"EatKo2", false, "eat_bad2", "s_bad2.wav", 0, 0},
    {"Up", false, "up", "", 0, 0},
    {"Down", false, "down", "", 0, 0},
};

// The order matters, because a tap uses a draw modulo 5 as the index: a draw of 7 gives index 2,
// which is input 6.
constexpr ConiglioObject::ConiglioInput kIdleActions[] = {1, 2, 6, 11, 12};

class ConiglioObjectTest : public CreatureStage {};

// Runs 14 states against 13 inputs, 182 pairs, so an input missing from a row is checked to be
// ignored and not just left untested.
TEST_F(ConiglioObjectTest, EveryStateAnswersEveryInputAsTheTableSays) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->startFSM();
    for (const TransitionRow& row : kTransitions) {
        for (int input = 0; input <= 12; ++input) {
            // A fresh state for each input keeps the result of one pair from becoming the starting
            // point of the next.
            c->put(kMakers.at(row.state)());
            ConiglioState* before = c->getState();
            // put() has itself changed states, so the old state is noted after it; an ignored
            // input must leave this pointer alone.
            ConiglioState* leftBefore = c->getOldState();
            // Cleared after put(), whose own entry sets an animation that would otherwise be
            // counted.
            trace_.clearLines();
            c->handleInput(input);
            const auto found = row.next.find(input);
            if (found == row.next.end()) {
                EXPECT_EQ(c->getState(), before) << row.state << " + " << input;
                EXPECT_EQ(c->getOldState(), leftBefore) << row.state << " + " << input << ": no exit";
                EXPECT_THAT(animationsSet(), IsEmpty()) << row.state << " + " << input << ": no entry";
                continue;
            }
            // Either side of a coin toss is accepted here; which side a given draw picks is
            // checked in CoinTossesFollowTheSeededSource.
            std::set<std::string> allowed;
            for (const std::string& name : found->second) allowed.insert(full(name));
            EXPECT_TRUE(allowed.count(stateName(c))) << row.state << " + " << input << " gave " << stateName(c);
            EXPECT_EQ(c->getOldState(), before) << row.state << " + " << input;
            // Exactly one animation means the new state was entered once and no other state was
            // entered on the way.
            EXPECT_EQ(animationsSet().size(), 1u) << row.state << " + " << input;
        }
    }
}

class ConiglioEntryTest : public CreatureStage, public testing::WithParamInterface<EntryRow> {};

TEST_P(ConiglioEntryTest, PlaysItsAnimationAndSoundAndFeedsItsEndInput) {
    const EntryRow& row = GetParam();
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->startFSM();
    // Set before put(), so the food is already known both at the entry and when the animation
    // ends.
    c->setHasFood(row.hasFood);
    trace_.clearLines();
    c->inputs.clear();
    c->put(kMakers.at(row.state)());
    // The keyword is the animation name without " loop": "breath1 loop" gives "breath1". For a
    // name with no space, find() returns npos and substr() keeps the whole string.
    EXPECT_EQ(c->getState()->getKeyword(), row.animation.substr(0, row.animation.find(' ')));
    EXPECT_THAT(animationsSet(), ElementsAre(row.animation));
    if (row.sound.empty())
        EXPECT_THAT(sounds(), IsEmpty());
    else
        EXPECT_THAT(sounds(), ElementsAre(row.sound));

    // Runs just past the end of the animation: far enough for its end input to be fed, too short
    // for the state that follows to finish its own animation and add a second one.
    frames(creature_test::kAnimationSeconds + 0.05f);
    if (row.endInput < 0)
        EXPECT_THAT(c->inputs, IsEmpty());
    else
        EXPECT_THAT(c->inputs, ElementsAre(row.endInput));
    EXPECT_EQ(c->chews, row.chews) << "only the chewing's \"closing_mouth\" chews";
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(States, ConiglioEntryTest, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryRow>& entry) {
                             // Parameter names must be unique within the suite. OpenMouth and
                             // CloseMouth each have two rows, so the food flag goes into the name,
                             // as in "OpenMouthWithFood".
                             return entry.param.state + (entry.param.hasFood ? "WithFood" : "");
                         });

TEST_F(ConiglioObjectTest, CoinTossesFollowTheSeededSource) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->startFSM();
    const struct {
        std::string from;
        int input;
        std::string above, below;  // the draw above one half, and the other
    } tosses[] = {{"Idle", 6, "EatOk1", "EatOk2"},
                  {"Idle", 10, "Sniffing", "Looking"},
                  {"ChewOk", 8, "EatOk1", "EatOk2"},
                  {"ChewKo", 9, "EatKo1", "EatKo2"}};
    for (const auto& toss : tosses) {
        std::set<std::string> seen;
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            c->put(kMakers.at(toss.from)());
            // Seeded after put(), because entering Idle draws its rest length from the same source
            // and would use up the number meant for the toss.
            engine::Random::seedAll(seed);
            engine::Random probe(seed);
            // The probe repeats the first draw the toss will make. From Idle with input 6, a draw
            // of 0.7 expects EatOk1, while exactly 0.5 counts as the lower side and expects
            // EatOk2.
            const std::string expected = probe.nextFloat() > 0.5f ? toss.above : toss.below;
            c->handleInput(toss.input);
            EXPECT_EQ(stateName(c), full(expected)) << toss.from << " + " << toss.input << ", seed " << seed;
            seen.insert(stateName(c));
        }
        // Without this, a toss that came out the same for all 24 seeds could hide an untested
        // side.
        EXPECT_EQ(seen.size(), 2u) << toss.from << " + " << toss.input << ": both sides come up";
    }
}

TEST_F(ConiglioObjectTest, ATapInIdlePicksEachIdleActionFromTheSeededSource) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->startFSM();
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        c->put(ConiglioIdleState::create());
        c->inputs.clear();
        engine::Random::seedAll(seed);
        engine::Random probe(seed);
        // Predicts the tap's first draw only. If that picks input 6, a second draw tosses between
        // EatOk1 and EatOk2, which is why the check on the reached state accepts both.
        const int action = kIdleActions[probe.nextUInt32() % 5];
        tap(c->getPosition());
        // Exactly one input may be recorded per tap; a second would mean that the state reached
        // had already fed its own end.
        ASSERT_THAT(c->inputs, ElementsAre(action)) << "seed " << seed;
        seen.insert(action);
        const std::set<std::string> reached = {"ConiglioSniffingState", "ConiglioLookingState", "ConiglioEatOk1State",
                                               "ConiglioEatOk2State",   "ConiglioUpState",      "ConiglioDownState"};
        EXPECT_TRUE(reached.count(stateName(c))) << stateName(c);
    }
    // Comparing the sets shows that 40 seeds reach all five actions and nothing else.
    EXPECT_EQ(seen, std::set<int>(std::begin(kIdleActions), std::end(kIdleActions)));
}

TEST_F(ConiglioObjectTest, BeforeStartNothingAnswersAndNoChanceIsDrawn) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    trace_.clearLines();
    // Seeded after the creature is made, so draws during its creation cannot disturb the
    // comparison at the end.
    engine::Random::seedAll(5);
    tap(c->getPosition());
    for (int input = 0; input <= 12; ++input) c->handleInput(input);
    frames(1.f);
    EXPECT_EQ(c->getState(), nullptr);
    EXPECT_EQ(c->getOldState(), nullptr);
    EXPECT_THAT(animationsSet(), IsEmpty());
    // Both sides take the first value after seed 5. Had the tap, the inputs or the second of
    // frames drawn even one number, the shared source would be ahead and the values would differ.
    EXPECT_EQ(engine::Random::shared().nextBits(), engine::Random(5).nextBits());
}

TEST_F(ConiglioObjectTest, ATapThatDrawsGoodFoodWhileTheMouthOpensChewsAndReachesThePage) {
    // The search stops at the first seed whose first draw modulo 5 is 2, the index of input 6 in
    // kIdleActions.
    uint64_t seed = 1;
    while (kIdleActions[engine::Random(seed).nextUInt32() % 5] != ConiglioObject::InputGoodFood) ++seed;
    for (const char* open : {"OpenMouth", "MouthBreath"}) {
        RecordingCreature* c = creature();
        ASSERT_NE(c, nullptr);
        c->startFSM();
        c->put(kMakers.at(open)());
        // The seed is set after put() and right before the tap, so the tap gets the draw that was
        // searched for.
        engine::Random::seedAll(seed);
        tap(c->getPosition());
        EXPECT_EQ(stateName(c), "ConiglioChewOkState") << open;
        // Waits just past the chew event, not for the whole animation, so the chew must come from
        // the event.
        frames(creature_test::kChewEventSeconds + 0.05f);
        EXPECT_EQ(c->chews, 1) << open;
        // Takes this creature off the stage before the next round adds another, so the next tap
        // meets one creature.
        c->removeFromParent();
    }
}

// Sniffing answers only 0, and 0 is not among the five idle actions, so whatever the tap draws is
// ignored.
TEST_F(ConiglioObjectTest, ATapInAStateThatIgnoresTheDrawChangesNothing) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->startFSM();
    c->put(ConiglioSniffingState::create());
    ConiglioState* sniffing = c->getState();
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::seedAll(seed);
        tap(c->getPosition());
    }
    // Comparing pointers also rules out a change to another, newly made Sniffing state.
    EXPECT_EQ(c->getState(), sniffing);
}

// A state that logs its visits and its end, and moves on to a new one at input 0.
class RecordingState : public ConiglioState {
public:
    using Log = std::shared_ptr<std::vector<std::string>>;
    RecordingState(std::string name, Log log) : name_(std::move(name)), log_(std::move(log)) {}
    // Logging from the destructor makes the moment of release visible in the same sequence as the
    // enter and exit calls.
    ~RecordingState() override { log_->push_back("gone " + name_); }
    RefPtr<ConiglioState> handleInput(ConiglioObject*, int input) override {
        if (input != 0) return nullptr;
        // Each change adds an apostrophe, so A leads to A' and then A'', and the log tells the
        // generations apart.
        return adopt(new RecordingState(name_ + "'", log_));
    }
    void enter(ConiglioObject* creature) override {
        // Looks at track 0 at the moment of entry: a loop left running by the previous state shows
        // up in the log line.
        const skeleton::TrackEntry* current = creature->getSkeleton()->getCurrent(0);
        log_->push_back("enter " + name_ + (current && current->getLoop() ? " (still looping)" : ""));
    }
    void exit(ConiglioObject*) override { log_->push_back("exit " + name_); }
    std::string getKeyword() const override { return "recording"; }
    std::string getDescription() const override { return "RecordingState"; }

    // The handle takes its own reference before the creator's is released, so the count never
    // falls to zero in between. Without the release the state would never be destroyed and "gone"
    // would never be logged.
    static RefPtr<ConiglioState> adopt(ConiglioState* fresh) {
        RefPtr<ConiglioState> held(fresh);
        fresh->release();
        return held;
    }

private:
    std::string name_;
    Log log_;  // shared: the last state outlives the test's body
};

TEST_F(ConiglioObjectTest, TheOldStateExitsBeforeTheNewEntersAndLivesUntilTheNextChange) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    auto shared = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& log = *shared;
    c->startFSM();
    c->put(RecordingState::adopt(new RecordingState("A", shared)));
    // A raw pointer is enough here: A stays alive as the old state after the first change, and the
    // pointer is not used after the second.
    ConiglioState* a = c->getState();
    EXPECT_THAT(log, ElementsAre("enter A")) << "Idle stopped looping before A entered";
    log.clear();

    c->handleInput(0);
    EXPECT_THAT(log, ElementsAre("exit A", "enter A'"));
    EXPECT_EQ(c->getOldState(), a) << "callers still see the state left";
    log.clear();

    c->handleInput(0);
    // A is dropped before A' exits, so a pointer to the old state must not be kept across the next
    // change.
    EXPECT_THAT(log, ElementsAre("gone A", "exit A'", "enter A''")) << "A goes at the following change";
    log.clear();
    // The recording state returns null for 7, which must cause neither an exit nor an entry.
    c->handleInput(7);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(ConiglioObjectTest, EachRestLastsExactlyItsOwnFrames) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    std::set<int> lengths;
    for (uint64_t seed : {3u, 4u, 5u}) {
        engine::Random::seedAll(seed);
        // A draw from 0 to 1 becomes a rest of 200 to 300 frames; 0.25 gives 225. The probe works
        // because the rest is the first number drawn after seeding.
        const float rest = engine::Random(seed).nextFloat() * 100.f + 200.f;
        c->put(ConiglioIdleState::create());
        // The old state is null only in the first round, when no state has been left yet, so the
        // machine is started once and later rounds reuse it.
        if (!c->getOldState()) c->startFSM();
        EXPECT_FLOAT_EQ(static_cast<ConiglioIdleState*>(c->getState())->getRestCounter(), rest);
        c->inputs.clear();
        int frame = 0;
        // The limit of 400 lies above the longest rest of 300, so a rest that never ends fails the
        // check below instead of looping forever.
        while (c->inputs.empty() && frame < 400) {
            frames(1.f / 60.f);
            ++frame;
        }
        // The input comes on the first whole frame that covers the rest: 225.4 ends on frame 226,
        // and exactly 225 on frame 225.
        EXPECT_EQ(frame, int(std::ceil(rest))) << "seed " << seed;
        lengths.insert(frame);
    }
    EXPECT_EQ(lengths.size(), 3u) << "every rest draws its own length";
}

TEST_F(ConiglioObjectTest, AReplacedEntryNeverFeedsALaterState) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->startFSM();
    c->setHasFood(true);
    c->put(ConiglioOpenMouthState::create());
    // Copies the listener, so it can still be called after the opening's track entry has been
    // replaced by the chewing's.
    const skeleton::TrackEntry::Listener stale = c->getSkeleton()->getCurrent(0)->onComplete;
    ASSERT_TRUE(stale);
    frames(0.25f);
    c->inputs.clear();
    c->handleInput(ConiglioObject::InputGoodFood);
    ASSERT_EQ(stateName(c), "ConiglioChewOkState");

    // The opening's completion, arriving late, is not the chewing's.
    stale(*c->getSkeleton()->getCurrent(0));
    // Checks the recorded inputs and not the state, because ChewOk ignores the opening's end input
    // and would look the same had it been fed.
    EXPECT_THAT(c->inputs, ElementsAre(ConiglioObject::InputGoodFood));
    // The chewing's own completion must still arrive once, so turning away the late one has not
    // disabled the real one.
    frames(creature_test::kAnimationSeconds + 0.05f);
    EXPECT_THAT(c->inputs, ElementsAre(ConiglioObject::InputGoodFood, ConiglioObject::InputChewedGood));
}

TEST_F(ConiglioObjectTest, AMissingAnimationEndsAtTheNextFrameUnlessItsStateWasLeft) {
    RecordingCreature* c = creature({.withoutAnimation = "eat_apertura"});
    ASSERT_NE(c, nullptr);
    c->startFSM();
    trace_.clearLines();
    c->handleInput(ConiglioObject::InputFood);
    EXPECT_EQ(stateName(c), "ConiglioOpenMouthState");
    // The missing animation's end waits for the next frame; feeding it at once would change state
    // again while the first change was still under way.
    EXPECT_THAT(c->inputs, ElementsAre(ConiglioObject::InputFood)) << "nothing fed from inside the entry";
    frames(1.f / 60.f);
    // No food was set, so the opening ends with InputCloseMouth.
    EXPECT_THAT(c->inputs, ElementsAre(ConiglioObject::InputFood, ConiglioObject::InputCloseMouth));
    EXPECT_EQ(stateName(c), "ConiglioCloseMouthState");

    // Left before its next frame: the stand-in end goes with it.
    c->put(ConiglioIdleState::create());
    // Both inputs come with no frame between them, so OpenMouth is left while its substitute end
    // is still pending.
    c->handleInput(ConiglioObject::InputFood);
    c->handleInput(ConiglioObject::InputGoodFood);
    c->inputs.clear();
    frames(1.f / 60.f);
    EXPECT_THAT(c->inputs, IsEmpty());
    EXPECT_EQ(stateName(c), "ConiglioChewOkState");
    // The animation was missing at two openings since the trace was cleared, yet just one error
    // may appear.
    EXPECT_THAT(errors(), ElementsAre("no animation 'eat_apertura'")) << "reported once";
}

TEST_F(ConiglioObjectTest, ChewingWithoutItsEventOrItsAnimationStillChewsOnceBeforeItsEnd) {
    const struct {
        creature_test::CreatureOptions options;
        float seconds;  // until the end input
        const char* error;
    } cases[] = {
        {{.chewEvent = false},
         creature_test::kAnimationSeconds + 0.05f,
         "no 'closing_mouth' event in 'eat_masticazione'"},
        {{.withoutAnimation = "eat_masticazione"}, 1.f / 60.f, "no animation 'eat_masticazione'"},
    };
    int n = 0;
    for (const auto& test : cases) {
        // The two cases need different skeletons, so each gets its own name, chewer0 and chewer1.
        RecordingCreature* c = creature(test.options, "chewer" + std::to_string(n++));
        ASSERT_NE(c, nullptr);
        c->startFSM();
        trace_.clearLines();
        c->put(ConiglioChewKoState::create());
        frames(test.seconds);
        // The page relies on one chew per mouthful: it must be made up for when the event or the
        // whole animation is missing, and not be doubled.
        EXPECT_EQ(c->chews, 1) << test.error;
        EXPECT_EQ(c->inputs.back(), ConiglioObject::InputChewedBad) << test.error;
        EXPECT_THAT(errors(), ElementsAre(test.error));
        c->removeFromParent();
    }
}

TEST_F(ConiglioObjectTest, ACreatureThatCannotBeMadeIsNone) {
    EXPECT_EQ(ConiglioObject::create("missing.json", "missing.atlas"), nullptr);
    // With the skeleton now written, the second attempt fails on the atlas alone.
    creature_test::writeCreature(dir_, "dino");
    EXPECT_EQ(ConiglioObject::create("dino.json", "missing.atlas"), nullptr);
}

// --- Geometry ------------------------------------------------------------------------------------------

TEST_F(ConiglioObjectTest, TheMouthGoesThroughTheCreaturesTransformMirroredWhenFlipped) {
    RecordingCreature* c = creature();
    ASSERT_NE(c, nullptr);
    c->setScale(2.f, 1.5f);
    // The offset fits a mouth at (90, 20) in the creature's own space: scaled by 2 and 1.5 it
    // becomes (180, 30), which added to (512, 384) gives (692, 414). A negative x scale mirrors it
    // to (332, 414).
    EXPECT_EQ(c->getMouthPoint(), engine::Vec2(512.f + 180.f, 384.f + 30.f));
    c->setScaleX(-2.f);
    EXPECT_EQ(c->getMouthPoint(), engine::Vec2(512.f - 180.f, 384.f + 30.f));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(ConiglioObjectTest, ThePupilStaysWithinItsReachOfRestAndLooksTowardTheFood) {
    const engine::Size screen{1024.f, 768.f};
    const float reach = 0.02f * screen.height;
    // For a height of 768 the reach is 15.36 and a fifth of it is 3.072 per axis. With both axes
    // at their limit the distance is 3.072 times the root of 2, about 4.34; the small term allows
    // for float rounding.
    const float bound = 0.2f * reach * std::sqrt(2.f) + 1e-3f;
    for (float flip : {1.f, -1.f}) {
        RecordingCreature* c = creature({}, flip > 0 ? "looker" : "flipped");
        ASSERT_NE(c, nullptr);
        c->setScale(1.5f * flip, 0.8f);
        frames(1.f / 60.f);
        const engine::Vec2 rest = c->getPupilPosition();
        // Directions are compared on the page, because in a flipped creature the local x axis runs
        // the other way.
        const engine::Vec2 restOnPage = c->pupilPointInParent(rest);
        // The origin of the pupil's parent space marks the eye, so food placed relative to it lies
        // on a known side.
        const engine::Vec2 eye = c->pupilPointInParent({0.f, 0.f});

        // Food to the right and above the eye: the pupil moves right and up on the page.
        c->lookToward(eye + engine::Vec2{300.f, 200.f}, screen, rest);
        engine::Vec2 moved = c->pupilPointInParent(c->getPupilPosition()) - restOnPage;
        EXPECT_GT(moved.x, 0.f) << "flip " << flip;
        EXPECT_GT(moved.y, 0.f) << "flip " << flip;
        EXPECT_LE(std::hypot(moved.x, moved.y), bound) << "the very first move, flip " << flip;
        c->lookToward(eye - engine::Vec2{300.f, 200.f}, screen, rest);
        moved = c->pupilPointInParent(c->getPupilPosition()) - restOnPage;
        EXPECT_LT(moved.x, 0.f) << "flip " << flip;
        EXPECT_LT(moved.y, 0.f) << "flip " << flip;

        engine::Random chance(11);
        float farthest = 0.f;
        for (int i = 0; i < 1000; ++i) {
            // The range reaches well outside the 1024 x 768 screen, so distant food must not pull
            // the pupil past its bound either.
            const engine::Vec2 food{chance.range(-500.f, 1500.f), chance.range(-500.f, 1300.f)};
            c->lookToward(food, screen, rest);
            if (i % 10 == 0) frames(1.f / 60.f);  // the eye breathes on meanwhile
            // The rest point is mapped to the page again each time, since the frames run in
            // between move the eye and restOnPage would be out of date.
            const engine::Vec2 off = c->pupilPointInParent(c->getPupilPosition()) - c->pupilPointInParent(rest);
            farthest = std::max(farthest, std::hypot(off.x, off.y));
        }
        EXPECT_LE(farthest, bound) << "flip " << flip;
        // Guards against passing by standing still: the pupil must get beyond half the bound,
        // about 2.17.
        EXPECT_GT(farthest, 0.5f * bound) << "the pupil did move";
        c->removeFromParent();
    }
}

TEST_F(ConiglioObjectTest, MissingBonesLeaveTheMouthAtTheCreatureAndTheEyeStill) {
    // A missing mouth does not stop the eye from following, and a missing eye or pupil does not
    // affect the mouth.
    const struct {
        const char* bone;
        bool mouthAtCreature, eyeFollows;
    } cases[] = {{"mouth", true, true}, {"eye", false, false}, {"pupil", false, false}};
    for (const auto& test : cases) {
        RecordingCreature* c = creature({.withoutBone = test.bone}, std::string("no_") + test.bone);
        ASSERT_NE(c, nullptr);
        trace_.clearLines();
        c->startFSM();
        const engine::Vec2 mouth = c->getMouthPoint();
        EXPECT_EQ(mouth == c->getPosition(), test.mouthAtCreature) << test.bone;
        const engine::Vec2 rest = c->getPupilPosition();
        c->lookToward({0.f, 0.f}, {1024.f, 768.f}, rest);
        // Looks toward opposite sides of the screen, so a working pupil cannot end at rest merely
        // because the food lay straight ahead.
        c->lookToward({900.f, 700.f}, {1024.f, 768.f}, rest);
        EXPECT_EQ(c->getPupilPosition() != rest, test.eyeFollows) << test.bone;
        frames(1.f);
        // The bone is needed repeatedly, by the looks and during a second of frames, but the error
        // may be reported just once.
        EXPECT_THAT(errors(), ElementsAre(std::string("no bone '") + test.bone + "'")) << "once";
        c->removeFromParent();
    }
}

}  // namespace
