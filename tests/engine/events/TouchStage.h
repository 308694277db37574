#pragma once
// A stage for tests of what takes a touch: a running scene in a window of a given size, a finger
// to touch it with, and a listener under everything (a fixed priority behind the scene graph)
// that counts the touches the rest leaves alone.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class TouchStage : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }

    // The window, its running scene, and the listener below.
    void setUpStage(engine::Size window) {
        engine::Director::getInstance()->setWinSize(window);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        below_ = engine::EventListenerTouchOneByOne::create();
        below_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++belowBegan_;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below_.get(), 10);
    }

    engine::Scene* scene_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> below_;
    int belowBegan_ = 0;  // touches that reached the listener below
    engine::TouchInput input_;
};
