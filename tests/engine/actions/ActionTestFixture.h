#pragma once
// A running scene with one node in it, stepped frame by frame through the director, so actions run
// exactly as in the game: the scheduler ticks the action manager, and the frame drains the pool.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Frame-step patterns that have broken action timing before: odd sizes, a step far past the end,
// a zero step, steps whose float sum falls just short of the duration.
struct StepPattern {
    const char* name;
    std::vector<float> steps;  // repeated until the action is done
};

inline const std::vector<StepPattern>& stepPatterns() {
    static const std::vector<StepPattern> patterns{
        {"60 fps", {1.f / 60.f}},
        {"30 fps", {1.f / 30.f}},
        {"odd", {0.07f, 0.013f, 0.11f, 0.0005f}},
        {"zero first", {0.f, 0.1f}},
        {"tenths", {0.1f}},
        {"one huge step", {50.f}},
        {"hitch", {1.f / 60.f, 0.9f, 1.f / 60.f}},
        {"tiny", {0.001f}},
    };
    return patterns;
}

// An action made from arguments it must refuse, and a piece of the one log line that says why.
struct RefusedAction {
    const char* name;
    std::function<Action*()> make;
    const char* logged;
};

// Each of `cases` gives null and exactly one log line, which names the fault.
inline void expectRefused(const std::vector<RefusedAction>& cases) {
    for (const RefusedAction& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture log;
        EXPECT_EQ(c.make(), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
    }
}

class ActionTest : public testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    void TearDown() override { Director::reset(); }

    static void frame(float dt) { Director::getInstance()->mainLoop(dt); }

    // Steps frames with the pattern until `node` runs no action (or a frame limit is hit);
    // returns the number of frames and the game time they covered.
    struct Run {
        int frames = 0;
        double seconds = 0.0;
    };
    static Run runUntilIdle(Node* node, const std::vector<float>& pattern, int limit = 100000) {
        Run run;
        while (node->getNumberOfRunningActions() > 0 && run.frames < limit) {
            const float dt = pattern[static_cast<size_t>(run.frames) % pattern.size()];
            frame(dt);
            ++run.frames;
            run.seconds += dt;
        }
        return run;
    }

    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

}  // namespace engine
