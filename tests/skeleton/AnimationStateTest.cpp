/*
 * Plays fixture animations on tracks and checks two results: the listener calls that come out,
 * with their number and order, and the bone and slot values written into a skeleton.
 * setAnimation() replaces what a track plays and addAnimation() queues behind it. update() moves
 * time on and reports the events and completions it passes; listeners may change tracks while it
 * runs. apply() then poses the skeleton from the times reached, so pose tests call it after
 * update(). Mix durations belong to the AnimationStateData that a state is built on, and decide
 * whether a replacement is faded or immediate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixtures.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using test::loadFixture;

// Records every listener call of a state as "kind:animation[:event]".
struct Recorder {
    std::vector<std::string> calls;

    // The lambdas hold this recorder's address, so it must stay alive and in place while the state
    // makes calls. Attaching overwrites the state-wide listeners; those set on a single entry are
    // separate and run as well.
    void attach(AnimationState& state) {
        state.onStart = [this](TrackEntry& e) { calls.push_back("start:" + e.animation().name()); };
        state.onInterrupt = [this](TrackEntry& e) { calls.push_back("interrupt:" + e.animation().name()); };
        state.onEnd = [this](TrackEntry& e) { calls.push_back("end:" + e.animation().name()); };
        state.onComplete = [this](TrackEntry& e) { calls.push_back("complete:" + e.animation().name()); };
        state.onEvent = [this](TrackEntry& e, const Event& ev) {
            calls.push_back("event:" + e.animation().name() + ":" + ev.data->name);
        };
    }
    // Compares whole strings, so an event needs its full "event:walk:step" form.
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        events = loadFixture("events.json");
        chain = loadFixture("chain.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // fixtures without checking them again.
        ASSERT_TRUE(events && chain);
    }
    std::shared_ptr<SkeletonData> events, chain;
};

TEST_F(AnimationStateTest, OneLargeStepFiresEveryLoopsEventsAndCompletionsOnce) {
    struct Case {
        bool loop;
        std::vector<float> steps;
        // The expected counts over the steps of a case together. A looped 10 s holds ten loops
        // with two "step" events and one "roar" each. The "step" at exactly 10 s opens the next
        // loop and is left for the following update, which is why another 0.25 s makes 21. A
        // completion does not wait like that: two half seconds already report one. Without looping
        // the counts stay at a single pass, however much time is added.
        int steps0, roars, completes;
    };
    // "walk" lasts 1 s: "step" at 0 and 0.5, "roar" at 0.75.
    const Case cases[] = {
        {true, {10.f}, 20, 10, 10},
        {true, {10.f, 0.25f}, 21, 10, 10},
        {true, {0.5f, 0.5f}, 2, 1, 1},          // an event exactly at a step's end waits for the next step
        {true, {0.75f, 0.25f, 1e-3f}, 3, 1, 1},
        {false, {10.f, 5.f}, 2, 1, 1},
        {false, {0.9f, 0.1f, 0.1f}, 2, 1, 1},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that track time starts from zero.
        AnimationState state(std::make_shared<AnimationStateData>(events));
        Recorder recorder;
        recorder.attach(state);
        state.setAnimation(0, "walk", c.loop);
        for (float step : c.steps) state.update(step);
        EXPECT_EQ(recorder.count("event:walk:step"), c.steps0) << c.loop << " " << c.steps.size();
        EXPECT_EQ(recorder.count("event:walk:roar"), c.roars) << c.loop << " " << c.steps.size();
        EXPECT_EQ(recorder.count("complete:walk"), c.completes) << c.loop << " " << c.steps.size();
    }
}

TEST_F(AnimationStateTest, CallsComeInTimeOrderWithTheEventPayload) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    Recorder recorder;
    recorder.attach(state);
    int roarInt = 0;
    std::string roarString;
    TrackEntry* entry = state.setAnimation(0, "walk", true);
    ASSERT_TRUE(entry);
    // A listener on the entry itself, which runs in addition to the recorder's state-wide one.
    entry->onEvent = [&](TrackEntry&, const Event& e) {
        if (e.data->name == "roar") roarInt = e.intValue, roarString = e.stringValue;
    };
    // Covers one whole loop and 0.6 s of the second: steps at 0 and 0.5, the roar at 0.75 and the
    // completion at 1, then steps at 1 and 1.5. The next roar, at 1.75, is out of reach.
    state.update(1.6f);
    const std::vector<std::string> expected = {
        "start:walk", "event:walk:step", "event:walk:step", "event:walk:roar", "complete:walk",
        "event:walk:step", "event:walk:step"};
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_EQ(roarInt, 3);              // overridden by the key
    EXPECT_EQ(roarString, "loud");      // the event's default
}

TEST_F(AnimationStateTest, ListenerSettingANewAnimationStopsTheOldOnesCalls) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    Recorder recorder;
    recorder.attach(state);
    TrackEntry* walk = state.setAnimation(0, "walk", true);
    int completions = 0;
    walk->onComplete = [&](TrackEntry&) {
        ++completions;
        // Replaces the very entry whose listener is running, in the middle of an update that still
        // has nine loops of it to report.
        state.setAnimation(0, "blink", true);
    };
    // The first completion ends the walk, so just the two steps of its first loop are counted. The
    // 9 s left over are dropped and not handed to blink.
    state.update(10.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(recorder.count("event:walk:step"), 2);
    EXPECT_EQ(recorder.count("complete:walk"), 1);
    EXPECT_EQ(recorder.count("interrupt:walk"), 1);
    EXPECT_EQ(recorder.count("end:walk"), 1);
    EXPECT_EQ(recorder.count("start:blink"), 1);
    EXPECT_EQ(recorder.count("event:blink:roar"), 0);  // blink has not played yet
    ASSERT_TRUE(state.getCurrent(0));
    EXPECT_EQ(state.getCurrent(0)->animation().name(), "blink");
    // Two loops of blink: roars at 0.25 and 0.75, completions at 0.5 and 1.
    state.update(1.f);  // blink lasts 0.5 s with a roar at 0.25
    EXPECT_EQ(recorder.count("event:blink:roar"), 2);
    EXPECT_EQ(recorder.count("complete:blink"), 2);
}

TEST_F(AnimationStateTest, ListenerReplacingTheAnimationOnEveryCompletionTerminates) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    int starts = 0;
    state.onStart = [&](TrackEntry&) { ++starts; };
    state.onComplete = [&](TrackEntry& e) { state.setAnimation(0, e.animation().name() == "walk" ? "blink" : "walk", false); };
    state.setAnimation(0, "walk", false);
    // One start comes from the call above and one from each of the five updates, which makes 6. If
    // the unused time went to the replacement, a single update of 100 s would run through many of
    // these short animations.
    for (int i = 0; i < 5; ++i) state.update(100.f);
    // Each update plays the current one-shot to its end, whose listener starts the other one.
    EXPECT_EQ(starts, 6);
}

TEST_F(AnimationStateTest, QueuedAnimationsStartAfterTheirDelayInOneStep) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    Recorder recorder;
    recorder.attach(state);
    state.setAnimation(0, "blink", false);
    // A delay of 0 means the end of the entry before it, while a positive one counts from that
    // entry's start. Blink therefore plays from 0 to 0.5 s, walk from 0.5 to 0.75 and idle from
    // there on. Walk is cut off before its second step and has no completion.
    state.addAnimation(0, "walk", false, 0.f);   // at the end of blink (0.5 s)
    state.addAnimation(0, "idle", true, 0.25f);  // 0.25 s into walk
    state.update(1.f);
    const std::vector<std::string> expected = {
        "start:blink", "event:blink:roar", "complete:blink", "interrupt:blink", "end:blink", "start:walk",
        "event:walk:step", "interrupt:walk", "end:walk", "start:idle"};
    EXPECT_EQ(recorder.calls, expected);
    ASSERT_TRUE(state.getCurrent(0));
    EXPECT_EQ(state.getCurrent(0)->animation().name(), "idle");
    // Between queued entries the rest of the update is carried over, unlike after a replacement
    // made by a listener: 1 - 0.5 - 0.25 = 0.25 s of idle.
    EXPECT_NEAR(state.getCurrent(0)->trackTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackWaitsForItsDelay) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    Recorder recorder;
    recorder.attach(state);
    // With nothing ahead of it the delay runs from now. After 0.25 s walk has not begun, so even
    // its event at time 0 must stay silent.
    state.addAnimation(0, "walk", false, 0.5f);
    state.update(0.25f);
    EXPECT_EQ(recorder.count("event:walk:step"), 0);
    state.update(0.5f);  // 0.25 s into walk
    EXPECT_EQ(recorder.count("event:walk:step"), 1);
}

TEST_F(AnimationStateTest, ClearTrackEndsCurrentAndQueuedEntries) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    Recorder recorder;
    recorder.attach(state);
    state.setAnimation(0, "walk", true);
    state.addAnimation(0, "idle", true, 0.f);
    // The end calls come from this call itself, without an update. The queued idle gets one too
    // although it never played, so a listener can count on an end for it.
    state.clearTrack(0);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_EQ(recorder.count("end:walk"), 1);
    EXPECT_EQ(recorder.count("end:idle"), 1);
    state.update(5.f);
    EXPECT_EQ(recorder.count("event:walk:step"), 0);
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    Recorder recorder;
    recorder.attach(state);
    // The two factors multiply, so 1 s becomes 1 * 2 * 1.5 = 3 s of track time. The third
    // completion falls exactly at the end of the update and is included.
    state.timeScale = 2.f;
    TrackEntry* walk = state.setAnimation(0, "walk", true);
    walk->timeScale = 1.5f;
    state.update(1.f);  // 3 s of walk
    EXPECT_EQ(recorder.count("complete:walk"), 3);
    EXPECT_NEAR(walk->trackTime(), 3.f, 1e-5f);
}

TEST_F(AnimationStateTest, UnknownAnimationGivesNullAndOneWarning) {
    AnimationState state(std::make_shared<AnimationStateData>(events));
    engine::Log::Capture log;
    EXPECT_EQ(state.setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(state.addAnimation(1, "fly", true, 0.f), nullptr);
    // One line for each of the two calls: the second is warned about again although the name is
    // the same.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("no animation \"fly\""));
}

// reachA: upper +40, lower rotation +30. reachB: upper +100, lower x +6. Mixed over 1 s.
TEST_F(AnimationStateTest, MixingHalfwayBlendsSharedAndFadesOwnProperties) {
    auto mixes = std::make_shared<AnimationStateData>(chain);
    // The mix is set for going from reachA to reachB.
    ASSERT_TRUE(mixes->setMix("reachA", "reachB", 1.f));
    AnimationState state(mixes);
    Skeleton skeleton(chain);
    state.setAnimation(0, "reachA", true);
    state.update(0.1f);
    state.apply(skeleton);
    // Animated values are offsets from the setup pose, where upper is at 90 and lower at 0, hence
    // 90 + 40 and 0 + 30.
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 130.f, 1e-3f);
    EXPECT_NEAR(skeleton.findBone("lower")->rotation, 30.f, 1e-3f);

    TrackEntry* b = state.setAnimation(0, "reachB", true);
    // The entry takes its mix duration from the table when it is set, before any update.
    EXPECT_FLOAT_EQ(b->mixDuration, 1.f);
    state.update(0.5f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 160.f, 1e-3f);  // 90 + (40 + 100) / 2
    EXPECT_NEAR(skeleton.findBone("lower")->rotation, 15.f, 1e-3f);   // reachA's own, half faded
    EXPECT_NEAR(skeleton.findBone("lower")->x, 13.f, 1e-3f);          // reachB's own, half in

    // The mix has now run 1.1 s of its 1 s, so the old entry is let go and reachB counts in full.
    // Lower's rotation, which reachB does not key, is back at its setup value, and its x is 10 +
    // 6.
    state.update(0.6f);
    state.apply(skeleton);
    EXPECT_EQ(b->mixingFrom(), nullptr);
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 190.f, 1e-3f);
    EXPECT_NEAR(skeleton.findBone("lower")->rotation, 0.f, 1e-3f);
    EXPECT_NEAR(skeleton.findBone("lower")->x, 16.f, 1e-3f);
}

TEST_F(AnimationStateTest, ReplacingWithoutMixResetsWhatOnlyTheOldAnimationKeyed) {
    AnimationState state(std::make_shared<AnimationStateData>(chain));
    Skeleton skeleton(chain);
    state.setAnimation(0, "reachA", false);
    state.update(0.1f);
    state.apply(skeleton);
    // No mix is set, so the switch is immediate. The same skeleton still carries lower at 30 from
    // the last apply, and since reachB does not key that rotation, it has to be put back to 0 for
    // reachA rather than left standing.
    state.setAnimation(0, "reachB", false);
    state.update(0.1f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 190.f, 1e-3f);
    EXPECT_NEAR(skeleton.findBone("lower")->rotation, 0.f, 1e-3f);
}

TEST_F(AnimationStateTest, UpperTrackLayersWithItsAlpha) {
    AnimationState state(std::make_shared<AnimationStateData>(chain));
    Skeleton skeleton(chain);
    state.setAnimation(0, "reachA", true);
    TrackEntry* layer = state.setAnimation(1, "reachB", true);
    // Alpha scales how far this layer pulls away from what is below it.
    layer->alpha = 0.25f;
    state.update(0.1f);
    state.apply(skeleton);
    // 130 from track 0, then a quarter of the way to 190.
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 145.f, 1e-3f);
    // Track 0 does not key this x, so the layer starts from the setup value: 10 + 6 * 0.25 = 11.5.
    EXPECT_NEAR(skeleton.findBone("lower")->x, 11.5f, 1e-3f);
}

}  // namespace
}  // namespace skeleton

namespace skeleton {
namespace {

TEST(AnimationStateEdges, EventAtTheVeryEndOfAOneShotFiresOnceWithItsCompletion) {
    // The length of an animation is the time of its last key here: 1 s for "drop" and 0 for
    // "flash".
    const std::string text = R"({"bones": [{"name": "root"}], "events": {"thud": {}},
        "animations": {"drop": {"events": [{"time": 1, "name": "thud"}]}, "flash": {"events": [{"time": 0, "name": "thud"}]}}})";
    std::shared_ptr<SkeletonData> data = SkeletonJson::parse(text, "edges.json");
    ASSERT_TRUE(data);
    // In a one-shot no next loop follows that could deliver an event lying on the end, so it has
    // to fire together with the completion, and later updates must not fire it again. Looped for
    // 2.5 s, "drop" passes its end at 1 and 2, giving two of each. "flash" has no length to divide
    // time by, so it plays once whether looped or not.
    const struct { const char* animation; bool loop; std::vector<float> steps; int events, completes; } cases[] = {
        {"drop", false, {0.5f, 0.5f, 0.5f}, 1, 1},
        {"drop", false, {3.f}, 1, 1},
        {"drop", true, {2.5f}, 2, 2},     // at 1 and 2: the end of loop k is the start of loop k + 1
        {"flash", false, {0.1f, 0.1f}, 1, 1},  // zero length: plays once
        {"flash", true, {0.1f, 0.1f}, 1, 1},   // too short to loop
    };
    for (const auto& c : cases) {
        AnimationState state(std::make_shared<AnimationStateData>(data));
        int events = 0, completes = 0;
        state.onEvent = [&](TrackEntry&, const Event&) { ++events; };
        state.onComplete = [&](TrackEntry&) { ++completes; };
        state.setAnimation(0, c.animation, c.loop);
        for (float step : c.steps) state.update(step);
        EXPECT_EQ(events, c.events) << c.animation << " loop " << c.loop;
        EXPECT_EQ(completes, c.completes) << c.animation << " loop " << c.loop;
    }
}

TEST(AnimationStateEdges, ListenerClearingEveryTrackDuringAnUpdateIsSafe) {
    std::shared_ptr<SkeletonData> data = test::loadFixture("events.json");
    ASSERT_TRUE(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    int ends = 0, steps = 0;
    state.onEnd = [&](TrackEntry&) { ++ends; };
    state.setAnimation(0, "walk", true);
    // The listener sits on track 1 and clears both tracks, including the entry it is being called
    // for, while the update is still under way.
    state.setAnimation(1, "walk", true)->onEvent = [&](TrackEntry&, const Event&) {
        ++steps;
        state.clearTracks();
    };
    state.update(5.f);
    // Five seconds of walk hold fifteen events, but after the first one the entry is cleared and
    // the rest must not arrive.
    EXPECT_EQ(steps, 1);
    // One end per entry, even though the clearing happens inside the update.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_EQ(state.getCurrent(1), nullptr);
}

}  // namespace
}  // namespace skeleton

namespace skeleton {
namespace {

TEST(AnimationStateEdges, StoppingALoopFinishesTheLoopInProgress) {
    std::shared_ptr<SkeletonData> events = test::loadFixture("events.json");
    std::shared_ptr<SkeletonData> chain = test::loadFixture("chain.json");
    ASSERT_TRUE(events && chain);
    AnimationState state(std::make_shared<AnimationStateData>(events));
    int steps = 0, roars = 0, completes = 0;
    // The conditional picks which counter to raise; anything not named "step" counts as a roar.
    state.onEvent = [&](TrackEntry&, const Event& e) { ++(e.data->name == "step" ? steps : roars); };
    state.onComplete = [&](TrackEntry&) { ++completes; };
    TrackEntry* walk = state.setAnimation(0, "walk", true);
    // Two loops and 0.3 s of the third: steps at 0, 0.5, 1, 1.5 and 2, which is five, and two
    // roars.
    state.update(2.3f);
    EXPECT_EQ(completes, 2);
    // Track time is already past the 1 s length. Taken as a plain one-shot the walk would be over
    // at once, but the loop in progress has to be played out, up to 3 s.
    walk->setLoop(false);
    state.update(0.5f);  // 2.3 -> 2.8: the third loop's second step and its roar
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(roars, 3);
    EXPECT_EQ(completes, 2);
    state.update(5.f);  // the third loop ends; nothing after it
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(completes, 3);
    EXPECT_TRUE(walk->isComplete());

    // The same rule checked on the pose, with a second state because the bones belong to the other
    // fixture.
    AnimationState posing(std::make_shared<AnimationStateData>(chain));
    Skeleton skeleton(chain);
    TrackEntry* bend = posing.setAnimation(0, "bend", true);
    posing.update(2.5f);
    bend->setLoop(false);
    posing.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 135.f, 1e-3f);  // no jump to the end
    // Long enough to finish the loop that was running; the bone then holds its final 180.
    posing.update(2.f);
    posing.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("upper")->rotation, 180.f, 1e-3f);
}

}  // namespace
}  // namespace skeleton

namespace skeleton {
namespace {

TEST(AnimationStateEdges, MixingSwitchesDiscreteValuesAtHalfWeightAndBlendsColours) {
    // "sleep" alone keys a draw order, so during the mix the old side of that value is the setup
    // order. Slots are numbered as listed: eye is 0, lid is 1.
    const std::string text = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "eye", "bone": "root", "attachment": "open"}, {"name": "lid", "bone": "root"}],
        "skins": [{"name": "default", "attachments": {"eye": {"open": {"width": 2, "height": 2}, "shut": {"width": 2, "height": 1}}}}],
        "animations": {
          "look": {"slots": {"eye": {"attachment": [{"time": 0, "name": "open"}], "color": [{"time": 0, "color": "FFFFFFFF"}]}}},
          "sleep": {"slots": {"eye": {"attachment": [{"time": 0, "name": "shut"}], "color": [{"time": 0, "color": "000000FF"}]}},
                    "drawOrder": [{"time": 0, "order": ["lid", "eye"]}]}}})";
    std::shared_ptr<SkeletonData> data = SkeletonJson::parse(text, "mix.json");
    ASSERT_TRUE(data);
    auto mixes = std::make_shared<AnimationStateData>(data);
    // No mix is set for this pair of names, so the default applies when "sleep" replaces "look".
    mixes->defaultMix = 1.f;
    AnimationState state(mixes);
    Skeleton skeleton(data);
    state.setAnimation(0, "look", true);
    state.update(0.1f);
    state.setAnimation(0, "sleep", true);
    // Refers to the skeleton's own slot, so it shows the result of each apply below.
    const Slot& eye = *skeleton.findSlot("eye");
    // The steps add up to 0.4, 0.6 and 1.1 s of a 1 s mix. Red fades from 1 to 0 in proportion,
    // giving 0.6, 0.4 and 0. An attachment or an order cannot be blended, so both keep the old
    // value at weight 0.4 and have switched at 0.6.
    const struct { float step; const char* attachment; float red; std::vector<int> order; } frames[] = {
        {0.4f, "open", 0.6f, {0, 1}},
        {0.2f, "shut", 0.4f, {1, 0}},
        {0.5f, "shut", 0.f, {1, 0}},
    };
    for (const auto& f : frames) {
        state.update(f.step);
        state.apply(skeleton);
        // Fatal, because the next line dereferences the attachment.
        ASSERT_TRUE(eye.attachment());
        EXPECT_EQ(eye.attachment()->name(), f.attachment) << f.step;
        EXPECT_NEAR(eye.color.r, f.red, 1e-4f) << f.step;
        EXPECT_EQ(skeleton.drawOrder(), f.order) << f.step;
    }
}

}  // namespace
}  // namespace skeleton
