/*
 * Checks how host finger ids and positions are turned into touches, by calling TouchInput and
 * reading what listeners in a running scene receive. The fixture's all-at-once listener writes a
 * text line for each touch handed to it, and the tests compare those lines with the active count
 * and the Touch objects. Tests about claims or ownership add a one-by-one listener at priority -1.
 */
#include "engine/events/TouchInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Records every touch event as "code id@x,y" lines through an all-at-once listener.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Makes one callback per phase and stores the literal's pointer by value. Coordinates are
        // cut to whole numbers, so the tests use positions without fractions.
        auto record = [this](const char* code) {
            return [this, code](const std::vector<Touch*>& touches, Event*) {
                for (Touch* touch : touches) {
                    lines.push_back(std::string(code) + " " + std::to_string(touch->getId()) + "@" +
                                    std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                                    std::to_string(static_cast<int>(touch->getLocation().y)));
                }
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }
    void TearDown() override { Director::reset(); }

    Scene* scene = nullptr;
    TouchInput input;
    std::vector<std::string> lines;
};

// 1001 gets id 0 and 2002 gets id 1. Lifting 1001 frees 0 for 3003, while 2002 keeps 1 for as long
// as it is down.
TEST_F(TouchInputTest, HostIdsBecomeTheSmallestFreeIds) {
    input.touchDown(1001, {1.f, 1.f});
    input.touchDown(2002, {2.f, 2.f});
    input.touchUp(1001, {1.f, 1.f});
    input.touchDown(3003, {3.f, 3.f});  // takes id 0 again
    input.touchMove(2002, {4.f, 4.f});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"began 0@1,1", "began 1@2,2", "ended 0@1,1", "began 0@3,3", "moved 1@4,4"}));
    EXPECT_EQ(input.getActiveCount(), 2u);
}

// The start stays at the point of the down, and previous is the position before the latest move.
// The delta is their step: 18 - 15 = 3 and 30 - 22 = 8.
TEST_F(TouchInputTest, LocationsFollowTheFinger) {
    input.touchDown(5, {10.f, 20.f});
    input.touchMove(5, {15.f, 22.f});
    input.touchMove(5, {18.f, 30.f});
    Touch* touch = input.getTouch(5);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->getStartLocation(), (Vec2{10.f, 20.f}));
    EXPECT_EQ(touch->getPreviousLocation(), (Vec2{15.f, 22.f}));
    EXPECT_EQ(touch->getLocation(), (Vec2{18.f, 30.f}));
    EXPECT_EQ(touch->getDelta(), (Vec2{3.f, 8.f}));
}

TEST_F(TouchInputTest, InconsistentHostEventsAreIgnored) {
    input.touchMove(9, {1.f, 1.f});  // never went down
    input.touchUp(9, {1.f, 1.f});
    input.touchDown(4, {2.f, 2.f});
    input.touchDown(4, {3.f, 3.f});  // already down
    // Finger 4 appears twice in one batch: the later position wins and a single move is sent.
    // Finger 8 is not down and is left out.
    input.handleTouchesMove({{4, {5.f, 5.f}}, {4, {6.f, 6.f}}, {8, {7.f, 7.f}}});
    EXPECT_EQ(lines, (std::vector<std::string>{"began 0@2,2", "moved 0@6,6"}));
}

// The two extra fingers must neither count as active nor produce a began line.
TEST_F(TouchInputTest, FingersBeyondTheLimitAreIgnored) {
    for (int i = 0; i < TouchInput::MAX_TOUCHES + 2; ++i) input.touchDown(i, {0.f, 0.f});
    EXPECT_EQ(input.getActiveCount(), static_cast<size_t>(TouchInput::MAX_TOUCHES));
    EXPECT_EQ(lines.size(), static_cast<size_t>(TouchInput::MAX_TOUCHES));
}

TEST_F(TouchInputTest, CancelAllEndsEveryFingerForOneByOneClaimers) {
    auto* claimer = EventListenerTouchOneByOne::create();
    int cancelled = 0;
    claimer->onTouchBegan = [](Touch*, Event*) { return true; };
    claimer->onTouchCancelled = [&cancelled](Touch*, Event*) { ++cancelled; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(claimer, -1);
    // The two fingers get ids 0 and 1. The claimer does not swallow them, so the fixture's
    // listener records the cancels as well, the last one for id 1 at its down position.
    input.handleTouchesBegin({{1, {1.f, 1.f}}, {2, {2.f, 2.f}}});
    input.cancelAll();
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(input.getActiveCount(), 0u);
    EXPECT_EQ(lines.back(), "cancelled 1@2,2");
}

TEST_F(TouchInputTest, AListenerMayKeepATouchAfterItEnds) {
    RefPtr<Touch> kept;
    auto* keeper = EventListenerTouchOneByOne::create();
    keeper->onTouchBegan = [](Touch*, Event*) { return true; };
    // Assigning to the RefPtr retains the touch beyond the callback. The final count of 1 shows
    // that the input and the dispatcher have both let go of it.
    keeper->onTouchEnded = [&kept](Touch* touch, Event*) { kept = touch; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keeper, -1);
    input.touchDown(1, {1.f, 1.f});
    // The up lies elsewhere than the down, so the kept touch also proves that the end position is
    // stored.
    input.touchUp(1, {4.f, 5.f});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getLocation(), (Vec2{4.f, 5.f}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace engine
