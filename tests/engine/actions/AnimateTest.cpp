/*
 * Checks which part of a texture strip a sprite shows while an Animate action plays on it. Tests
 * build an animation from the first few strip frames, step the director, and turn the sprite's
 * texture rectangle back into a frame index. Times are chosen on or between frame boundaries to
 * pin down when one picture gives way to the next. The last tests cover a target that is no sprite
 * and animations with nothing to show.
 */
#include "engine/actions/Animate.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Repeat.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

// A strip of four 8-pixel frames; the sprite starts on the whole strip, so every frame differs from it.
class AnimateTest : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        // One colour fills the whole strip, so frames are told apart by their rectangles and not
        // by pixels.
        texture_ = solidTexture({255, 0, 0, 255}, 32, 8);
        for (int i = 0; i < 4; ++i) frames_.push_back(SpriteFrame::createWithTexture(texture_.get(), rectOf(i)));
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        sprite_ = Sprite::createWithTexture(texture_.get(), Rect{0.f, 0.f, 32.f, 8.f});
        scene_->addChild(sprite_);
    }

    // Frame 2 starts at x 16. Multiples of 8 are exact in float, so rectangles can be compared
    // with ==.
    static Rect rectOf(int frame) { return Rect{8.f * static_cast<float>(frame), 0.f, 8.f, 8.f}; }
    // The frame the sprite shows, -1 for none of the four.
    int shownFrame() const {
        for (int i = 0; i < 4; ++i)
            if (sprite_->getTextureRect() == rectOf(i)) return i;
        return -1;
    }
    static void frame(float dt) { Director::getInstance()->mainLoop(dt); }
    // Pairs the i-th delay with strip frame i, so units may hold at most four entries. A frame
    // lasts its units times delayPerUnit seconds. Keep the result in a RefPtr if it is used again
    // after a frame.
    Animation* animation(const std::vector<float>& units, float delayPerUnit, unsigned loops = 1) {
        std::vector<AnimationFrame*> list;
        for (size_t i = 0; i < units.size(); ++i) list.push_back(AnimationFrame::create(frames_[i].get(), units[i]));
        return Animation::create(list, delayPerUnit, loops);
    }

    // Held across frames, which drain the autorelease pool.
    RefPtr<Texture2D> texture_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    Scene* scene_ = nullptr;
    Sprite* sprite_ = nullptr;
};

// The frames begin at 0, 0.1 and 0.3, and the readings at 0.1 and 0.3 fall on those boundaries,
// where the frame that begins is the one shown.
TEST_F(AnimateTest, EachFrameShowsForItsDelayUnits) {
    auto* animate = Animate::create(animation({1.f, 2.f, 1.f}, 0.1f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite_->runAction(animate);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        frame(0.1f);
        shown.push_back(shownFrame());
    }
    // At 0.1 the second frame has begun; it lasts two units, then the third ends the animation.
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsStartOverAndAHugeStepEndsOnTheLastFrame) {
    // One loop takes 4 times 0.25, or 1 second, and all three take 3, so the huge step below ends
    // the action.
    sprite_->runAction(Animate::create(animation({1.f, 1.f, 1.f, 1.f}, 0.25f, 3)));
    frame(1.1f);  // just into the second loop
    EXPECT_EQ(shownFrame(), 0);
    frame(100.f);
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoreOriginalFrameAtTheEndAndWhenStopped) {
    RefPtr<Animation> restoring = animation({1.f, 1.f}, 0.1f);  // used again after the frames drain the pool
    restoring->setRestoreOriginalFrame(true);
    // Each round takes 0.2 seconds. The second round must not take a strip frame left by the first
    // for the original, so the whole strip has to be back at the end.
    sprite_->runAction(Repeat::create(Animate::create(restoring.get()), 2));
    frame(0.15f);
    EXPECT_EQ(shownFrame(), 1);
    frame(10.f);
    EXPECT_EQ(sprite_->getTextureRect(), (Rect{0.f, 0.f, 32.f, 8.f}));

    sprite_->runAction(Animate::create(restoring.get()));
    frame(0.05f);
    EXPECT_EQ(shownFrame(), 0);
    // Stopped halfway through the animation, which must restore the rectangle just as a normal end
    // does.
    sprite_->stopAllActions();
    EXPECT_EQ(sprite_->getTextureRect(), (Rect{0.f, 0.f, 32.f, 8.f}));
}

TEST_F(AnimateTest, ReverseShowsTheFramesBackwards) {
    auto* backwards = Animate::create(animation({1.f, 1.f, 1.f, 1.f}, 0.1f))->reverse();
    ASSERT_NE(backwards, nullptr);
    sprite_->runAction(backwards);
    // A step of zero still puts up the first picture, which is the last strip frame when reversed.
    frame(0.f);
    EXPECT_EQ(shownFrame(), 3);
    // The fourth picture runs from 0.3 to 0.4 seconds, and reversed that is strip frame 0.
    frame(0.35f);
    EXPECT_EQ(shownFrame(), 0);
}

// The action still takes its full second: running at 0.6, done at 1.1. This keeps the timing of
// whatever waits for it.
TEST_F(AnimateTest, OnANodeThatIsNotASpriteItOnlyWaits) {
    Node* node = Node::create();
    scene_->addChild(node);
    Log::Capture log;
    node->runAction(Animate::create(animation({1.f, 1.f}, 0.5f)));
    frame(0.6f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(log.contains("not a sprite"));
}

// Each refusal logs one line, so two in all. The second animation does exist but holds no frames.
TEST_F(AnimateTest, NoAnimationOrNoFramesGivesNull) {
    Log::Capture log;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace engine
