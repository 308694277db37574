/*
 * Feeds hand-picked time steps to a scheduler and counts or records the callbacks that result.
 * Every test owns its scheduler and calls update itself, directly or through tick, so no clock is
 * involved and the results do not depend on the machine's speed. Timers are told apart by target
 * address and key, per-frame updates by target alone. Several tests change the schedule from
 * inside a callback, where the rule is that removals hold at once and additions start with the
 * next tick.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Carries no data: only its address matters, and two objects have different addresses even when
// the type is empty.
struct Target {};

void tick(Scheduler& scheduler, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) scheduler.update(dt);
}

TEST(SchedulerTest, IntervalsRepeatsAndDelaysFireTheRightNumberOfTimes) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expectedFires;
    };
    // The repeat count excludes the first call, so 2 means three calls. A delay of 0.49 s is first
    // passed at frame 30 (0.5 s), and frames 30 to 60 make 31 calls. An interval of 0.095 s fits
    // ten times into one second.
    const Case cases[] = {
        {"every frame", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 10, 10},
        {"every 0.095 s for one second", 0.095f, Scheduler::REPEAT_FOREVER, 0.f, 60, 10},
        {"twice more after the first", 0.f, 2, 0.f, 10, 3},
        {"after a delay, then every frame", 0.f, Scheduler::REPEAT_FOREVER, 0.49f, 60, 31},
        {"once after a delay", 0.f, 0, 0.25f, 60, 1},
        {"not yet due", 1.f, Scheduler::REPEAT_FOREVER, 0.f, 59, 0},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Target target;
        int fires = 0;
        scheduler.schedule([&](float) { ++fires; }, &target, c.interval, c.repeat, c.delay, false, "timer");
        tick(scheduler, c.frames);
        EXPECT_EQ(fires, c.expectedFires) << c.name;
        const bool stillScheduled = scheduler.isScheduled("timer", &target);
        // A limited timer removes itself after repeat + 1 calls, so it is still expected only
        // while fires has not gone beyond repeat.
        EXPECT_EQ(stillScheduled, c.repeat == Scheduler::REPEAT_FOREVER || fires <= int(c.repeat)) << c.name;
    }
}

// Ten seconds at 0.05 s should give 200 calls. No step is a multiple of the interval, so the time
// left over after a call has to count towards the next one.
TEST(SchedulerTest, IntervalTimersKeepTheirBeatAcrossOddFrameSteps) {
    Scheduler scheduler;
    Target target;
    int fires = 0;
    scheduler.schedule([&](float) { ++fires; }, &target, 0.05f, false, "beat");
    // 10 s in uneven steps: a timer that dropped the remainder would fire about 170 times.
    const float steps[] = {0.013f, 0.021f, 0.017f, 0.033f, 0.016f};
    float total = 0.f;
    // The small margin keeps rounding in the running sum from adding an extra step.
    for (int i = 0; total < 10.f - 1e-4f; ++i) {
        const float dt = steps[i % 5];
        scheduler.update(dt);
        total += dt;
    }
    EXPECT_NEAR(fires, 200, 1);
}

// Ten intervals fit into this one step, but a single update calls a timer at most once.
TEST(SchedulerTest, ALongFrameFiresATimerOnceNotInABurst) {
    Scheduler scheduler;
    Target target;
    int fires = 0;
    scheduler.schedule([&](float) { ++fires; }, &target, 0.1f, false, "timer");
    scheduler.update(1.f);
    EXPECT_EQ(fires, 1);
}

// Key and target together identify a timer, so the second call takes the place of the first
// instead of adding to it.
TEST(SchedulerTest, SameKeyReplacesTheEarlierTimer) {
    Scheduler scheduler;
    Target target;
    std::vector<std::string> calls;
    scheduler.schedule([&](float) { calls.push_back("old"); }, &target, 0.f, false, "k");
    scheduler.schedule([&](float) { calls.push_back("new"); }, &target, 0.f, false, "k");
    tick(scheduler, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "new"}));
}

TEST(SchedulerTest, CallbacksMayScheduleAndUnscheduleDuringATick) {
    Scheduler scheduler;
    Target a, b;
    std::vector<std::string> calls;
    scheduler.schedule(
        [&](float) {
            calls.push_back("a");
            // The callback goes on using its captures after removing itself, so the scheduler has
            // to keep the function alive until it returns.
            scheduler.unschedule("a", &a);  // itself
            scheduler.unschedule("b", &b);  // one later in the same tick: not called again
            scheduler.schedule([&](float) { calls.push_back("c"); }, &a, 0.f, false, "c");  // from the next tick
        },
        &a, 0.f, false, "a");
    scheduler.schedule([&](float) { calls.push_back("b"); }, &b, 0.f, false, "b");
    tick(scheduler, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    tick(scheduler, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "c"}));
}

// Removing everything must also stop what is still due in the current tick. The per-frame update
// of a runs before the keyed timer of b, so b is never called.
TEST(SchedulerTest, ACallbackMayUnscheduleEverything) {
    Scheduler scheduler;
    Target a, b;
    int bCalls = 0;
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { scheduler.unscheduleAll(); });
    scheduler.schedule([&](float) { ++bCalls; }, &b, 0.f, false, "b");
    tick(scheduler, 3);
    EXPECT_EQ(bCalls, 0);
    EXPECT_FALSE(scheduler.isScheduled("b", &b));
}

// Lower numbers run first and equal ones in order of scheduling, which gives 1, 3, 0, 2.
// Scheduling t[3] again replaces its update, so "3" appears once in the second tick and has moved
// to the front.
TEST(SchedulerTest, UpdatesRunByPriorityThenByOrderOfScheduling) {
    Scheduler scheduler;
    Target t[4];
    std::string order;
    scheduler.scheduleUpdate(&t[0], 5, false, [&](float) { order += "0"; });
    scheduler.scheduleUpdate(&t[1], -5, false, [&](float) { order += "1"; });
    scheduler.scheduleUpdate(&t[2], 5, false, [&](float) { order += "2"; });
    scheduler.scheduleUpdate(&t[3], 0, false, [&](float) {
        order += "3";
        // Added mid-tick at the lowest priority: first from the next tick on.
        scheduler.scheduleUpdate(&t[3], -10, false, [&](float) { order += "3"; });
    });
    tick(scheduler, 1);
    EXPECT_EQ(order, "1302");
    order.clear();
    tick(scheduler, 1);
    EXPECT_EQ(order, "3102");
}

TEST(SchedulerTest, PausedTargetsMissTheirTicksAndTimeScaleScalesDt) {
    Scheduler scheduler;
    Target target;
    float received = 0.f;
    int calls = 0;
    scheduler.scheduleUpdate(&target, 0, false, [&](float dt) {
        received = dt;
        ++calls;
    });
    scheduler.pauseTarget(&target);
    tick(scheduler, 5);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&target);
    scheduler.setTimeScale(0.5f);
    tick(scheduler, 1, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(received, 0.05f);
}

// Both targets use the key "x", so removal has to go by target. It takes both the keyed timer and
// the per-frame update of a.
TEST(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargetsAlone) {
    Scheduler scheduler;
    Target a, b;
    int aCalls = 0, bCalls = 0;
    scheduler.schedule([&](float) { ++aCalls; }, &a, 0.f, false, "x");
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { ++aCalls; });
    scheduler.schedule([&](float) { ++bCalls; }, &b, 0.f, false, "x");
    scheduler.unscheduleAllForTarget(&a);
    tick(scheduler, 2);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 2);
}

TEST(SchedulerTest, FunctionsFromOtherThreadsRunAtTheStartOfTheNextTick) {
    Scheduler scheduler;
    int runs = 0;
    // The thread only queues the functions, and they run inside update on the test's own thread.
    // This is why runs can be a plain int and is still 0 after the join.
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) scheduler.performInMainThread([&] { ++runs; });
    });
    poster.join();
    EXPECT_EQ(runs, 0);
    scheduler.performInMainThread([&] {
        // Posted by a posted function: waits for the tick after.
        scheduler.performInMainThread([&] { runs += 1000; });
    });
    // The first tick runs the 100 increments and the function that posts another. That last one
    // adds its 1000 in the second tick, so a function that keeps posting itself cannot hold up a
    // single tick forever.
    tick(scheduler, 1);
    EXPECT_EQ(runs, 100);
    tick(scheduler, 1);
    EXPECT_EQ(runs, 1100);
}

}  // namespace
}  // namespace engine
