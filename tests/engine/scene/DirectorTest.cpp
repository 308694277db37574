/*
 * Drives the director one frame at a time and checks when scenes enter, exit, get cleaned up and
 * are drawn, and how time advances. Scenes and draw hooks write into one shared log, so the order
 * of its entries is the order of events. Most tests pass a fixed step to mainLoop, while the clock
 * test lets the director measure it. The director is a single shared instance, so each test has to
 * leave it reset for the next.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

class LoggingScene : public Scene {
public:
    // The log is held as a plain pointer and must outlive the scene. It is set before
    // initialisation, and the scene is returned autoreleased, so the caller owns no reference.
    static LoggingScene* create(std::vector<std::string>* log, std::string label) {
        auto* scene = new LoggingScene();
        scene->log_ = log;
        scene->label_ = std::move(label);
        return initAutoreleased(scene);
    }
    // The entry is written before the base class runs, so a scene's own line precedes whatever the
    // base call sets off. The two overrides below do the same.
    void onEnter() override {
        log_->push_back(label_ + ".enter");
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back(label_ + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(label_ + ".cleanup");
        Scene::cleanup();
    }
    std::string getDescription() const override { return "LoggingScene:" + label_; }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
};

class DirectorTest : public testing::Test {
protected:
    void SetUp() override { Trace::setCurrent(&trace_); }
    // The director is reset first, while the trace is still current. The trace is a member of the
    // fixture, so the global pointer to it has to be cleared before the fixture goes away.
    void TearDown() override {
        Director::reset();
        Trace::setCurrent(nullptr);
    }
    Director* director() { return Director::getInstance(); }
    Trace trace_;
    // Outlives the scenes, which still log while the director is reset.
    std::vector<std::string> log;
};

// The first scene enters inside runWithScene, without waiting for a frame. A replacement requested
// during an update is only noted: the old scene exits and is cleaned up after the updates, then
// the new one enters and is the one drawn.
TEST_F(DirectorTest, ReplacingASceneHappensAfterTheFramesUpdatesAndBeforeItIsDrawn) {
    director()->setDrawHook([&](Scene& scene) { log.push_back("draw " + scene.getDescription()); });
    director()->runWithScene(LoggingScene::create(&log, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter"}));

    Node* ticker = Node::create();
    director()->getRunningScene()->addChild(ticker);
    ticker->schedule(
        [&](float) {
            log.push_back("update");
            // The check limits the request to the time when scene a is running.
            if (director()->getRunningScene()->getDescription() == "LoggingScene:a")
                director()->replaceScene(LoggingScene::create(&log, "b"));
        },
        0.f, "tick");
    log.clear();
    director()->mainLoop(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "a.exit", "a.cleanup", "b.enter", "draw LoggingScene:b"}));

    const auto scenes = trace_.events("scene");
    // One event is expected for each scene that took over. The count is asserted first because
    // both entries are indexed below.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["type"], "LoggingScene:a");
    EXPECT_EQ(scenes[1]["type"], "LoggingScene:b");
}

// b is displaced while it is still waiting, so it must never enter.
TEST_F(DirectorTest, TheLastReplacementInAFrameWins) {
    director()->runWithScene(LoggingScene::create(&log, "a"));
    director()->replaceScene(LoggingScene::create(&log, "b"));
    director()->replaceScene(LoggingScene::create(&log, "c"));
    director()->mainLoop(kFrame);
    EXPECT_EQ(director()->getRunningScene()->getDescription(), "LoggingScene:c");
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.enter"), 0);
}

// A stopped loop does not even count the frame. end only makes a request: the scene exits within
// the next mainLoop, which is why hasEnded is false before that call and true after it.
TEST_F(DirectorTest, AStoppedLoopNeitherUpdatesNorDrawsAndEndExitsTheScene) {
    int draws = 0;
    director()->setDrawHook([&](Scene&) { ++draws; });
    director()->runWithScene(LoggingScene::create(&log, "a"));
    director()->stopAnimation();
    director()->mainLoop(kFrame);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    director()->mainLoop(kFrame);
    EXPECT_EQ(draws, 1);

    log.clear();
    director()->end();
    EXPECT_FALSE(director()->hasEnded());
    director()->mainLoop(kFrame);
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup"}));
}

TEST_F(DirectorTest, TheClockGivesEachFrameItsStep) {
    ManualClock clock;
    director()->setClock(&clock);
    std::vector<float> steps;
    Scheduler* scheduler = director()->getScheduler();
    int target = 0;
    // The address of a local variable identifies this update. It is unscheduled at the end, as is
    // the local clock, so the director keeps no pointer to either after the test returns.
    scheduler->scheduleUpdate(&target, 0, false, [&](float dt) { steps.push_back(dt); });
    director()->mainLoop();  // the first frame has no previous time
    clock.advance(0.25);
    director()->mainLoop();
    clock.advance(-1.0);  // a clock that jumps back gives no negative step
    director()->mainLoop();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 0.f);
    EXPECT_FLOAT_EQ(steps[1], 0.25f);
    EXPECT_FLOAT_EQ(steps[2], 0.f);
    // The jump back by one second adds nothing and takes nothing away, so the total stays at 0.25.
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.25);
    scheduler->unscheduleUpdate(&target);
    director()->setClock(nullptr);
}

// 120 frames of 1/60 s make two seconds, with a small tolerance for rounding. The time has to be
// kept in double: at this size neighbouring float values are 128 apart, and the two seconds would
// be lost.
TEST_F(DirectorTest, WallClockStartsWhereTheHostSaysAndAdvancesWithTheFrames) {
    director()->setWallClockStart(1'700'000'000.0);
    for (int i = 0; i < 120; ++i) director()->mainLoop(kFrame);
    EXPECT_NEAR(director()->getWallClockTime(), 1'700'000'002.0, 1e-3);
}

// The paused frame is not made up later. After resuming, one more frame brings the total to one
// step, not two.
TEST_F(DirectorTest, PausingStopsGameTimeButKeepsDrawing) {
    int draws = 0;
    director()->setDrawHook([&](Scene&) { ++draws; });
    director()->runWithScene(Scene::create());
    director()->pause();
    director()->mainLoop(kFrame);
    EXPECT_EQ(draws, 1);
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.0);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.f);
    director()->resume();
    director()->mainLoop(kFrame);
    EXPECT_NEAR(director()->getTotalTime(), kFrame, 1e-6);
}

}  // namespace
}  // namespace engine
