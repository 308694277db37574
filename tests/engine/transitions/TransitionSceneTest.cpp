/*
 * Runs scene transitions through the Director by calling mainLoop with a fixed time step, so the
 * results do not depend on the speed of the machine. A replacement takes effect in the next
 * mainLoop: the transition becomes the running scene, holds the old and the new one, and hands
 * over to the new one when its duration is up. The first tests log the scenes' callbacks to check
 * their order, and the later ones draw the running scene part way and sample its pixels. The
 * Director is shared by all tests, so each one has to end with a reset.
 */
#include "engine/transitions/TransitionScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/transitions/TransitionFade.h"
#include "engine/transitions/TransitionFlipAngular.h"
#include "engine/transitions/TransitionRotoZoom.h"
#include "engine/transitions/TransitionSlideIn.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Records its lifecycle callbacks as "<name>.<callback>".
class RecordingScene : public Scene {
public:
    static RecordingScene* create(std::vector<std::string>* log, std::string name) {
        auto* scene = new RecordingScene();
        scene->log_ = log;
        scene->name_ = std::move(name);
        return initAutoreleased(scene);
    }
    // This and the other overrides log before calling the base class, so the scene's own entry
    // comes ahead of anything the base call sets off.
    void onEnter() override {
        log_->push_back(name_ + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + ".enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + ".cleanup");
        Scene::cleanup();
    }

private:
    // Not owned, and used without a check in each callback, so the vector has to live until the
    // scene's last callback, including those made by Director::reset().
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

using TransitionMaker = std::function<TransitionScene*(float duration, Scene* scene)>;

struct Kind {
    const char* name;
    TransitionMaker make;
};

// Prints the name in failure messages, as the maker function has no readable form.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

// Both lifecycle tests run for each entry. A name becomes part of a test's name, so it must be
// unique and made of letters, digits or underscores.
const Kind kKinds[] = {
    {"Cut", [](float d, Scene* s) -> TransitionScene* { return TransitionScene::create(d, s); }},
    {"Fade",
     [](float d, Scene* s) -> TransitionScene* {
         return TransitionFade::create(d, s, {255, 255, 255});
     }},
    {"Flip", [](float d, Scene* s) -> TransitionScene* { return TransitionFlipAngular::create(d, s); }},
    {"FlipLeftOver",
     [](float d, Scene* s) -> TransitionScene* {
         return TransitionFlipAngular::create(d, s, FlipOrientation::LeftOver);
     }},
    {"RotoZoom", [](float d, Scene* s) -> TransitionScene* { return TransitionRotoZoom::create(d, s); }},
    {"SlideFromLeft",
     [](float d, Scene* s) -> TransitionScene* { return TransitionSlideIn::create(d, s, SlideEdge::Left); }},
    {"SlideFromRight",
     [](float d, Scene* s) -> TransitionScene* { return TransitionSlideIn::create(d, s, SlideEdge::Right); }},
    {"SlideFromBottom",
     [](float d, Scene* s) -> TransitionScene* { return TransitionSlideIn::create(d, s, SlideEdge::Bottom); }},
    {"SlideFromTop",
     [](float d, Scene* s) -> TransitionScene* { return TransitionSlideIn::create(d, s, SlideEdge::Top); }},
};

class TransitionLifecycleTest : public testing::TestWithParam<Kind> {
protected:
    // Runs after a failed assertion too, so a half-finished transition does not carry over into
    // the next test.
    void TearDown() override { Director::reset(); }
    Director* director() { return Director::getInstance(); }
    // Outlives the scenes, which still log while the director is reset.
    std::vector<std::string> log;
};

TEST_P(TransitionLifecycleTest, EndsOnTheNewSceneWithCallbacksInOrder) {
    RecordingScene* a = RecordingScene::create(&log, "a");
    director()->runWithScene(a);
    a->retain();  // to look at it after the director lets go
    RecordingScene* b = RecordingScene::create(&log, "b");
    // Drops what starting the first scene logged, so the lists below begin with the replacement.
    log.clear();

    TransitionScene* transition = GetParam().make(0.5f, b);
    ASSERT_NE(transition, nullptr);
    // The old scene is already known here, before replaceScene: the transition takes the running
    // scene when it is created.
    EXPECT_EQ(transition->getOutScene(), a);
    director()->replaceScene(transition);
    director()->mainLoop(kFrame);
    EXPECT_EQ(director()->getRunningScene(), transition);
    // Both scenes are live during the effect, so the old one has not exited yet and the new one
    // has not been told that its entry is done.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));

    int frames = 1;
    // The limit turns a transition that never ends into a failed check instead of an endless loop.
    while (director()->getRunningScene() != b && frames < 200) {
        director()->mainLoop(kFrame);
        ++frames;
    }
    EXPECT_EQ(director()->getRunningScene(), b);
    // 0.5 s at 60 frames a second: 30 frames of effect after the one that started it (one more
    // when the sum of the float steps falls just short of the duration).
    EXPECT_GE(frames, 31);
    EXPECT_LE(frames, 32);
    // The log was not cleared in between, so this also shows that b is entered once and not again
    // at the handover. The old scene is gone before b learns that its entry is done.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter", "a.exit", "a.cleanup", "b.enterDone"}));
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
    a->release();
}

TEST_P(TransitionLifecycleTest, ReplacedBeforeTheEndExitsBothScenes) {
    director()->runWithScene(RecordingScene::create(&log, "a"));
    RecordingScene* b = RecordingScene::create(&log, "b");
    // One second is far longer than the single frame that follows, so the next replacement meets
    // the transition in progress.
    director()->replaceScene(GetParam().make(1.f, b));
    director()->mainLoop(kFrame);
    log.clear();

    director()->replaceScene(RecordingScene::create(&log, "c"));
    director()->mainLoop(kFrame);
    // The interrupted transition takes both of its scenes down. b gets no enterDone, because its
    // entry never finished, while c comes in without a transition and gets enter and enterDone
    // together.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup", "b.exitStart", "b.exit", "b.cleanup", "c.enter",
                                             "c.enterDone"}));
    EXPECT_EQ(director()->getRunningScene()->getDescription(), "Scene");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionLifecycleTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& param) { return std::string(param.param.name); });

TEST(TransitionTest, FirstSceneMayComeInThroughATransition) {
    std::vector<std::string> log;
    RecordingScene* a = RecordingScene::create(&log, "a");
    Director::getInstance()->runWithScene(TransitionFade::create(0.1f, a));
    // Ten frames are about 0.167 s, enough for the 0.1 s fade and the frame that starts it.
    for (int i = 0; i < 10; ++i) Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.enterDone"}));
    // Must come after the checks, as scenes let go by the reset still log, and before the return,
    // as the log is a local variable.
    Director::reset();
}

TEST(TransitionTest, ZeroDurationEndsOnTheFirstUpdate) {
    std::vector<std::string> log;
    Director::getInstance()->runWithScene(RecordingScene::create(&log, "a"));
    RecordingScene* b = RecordingScene::create(&log, "b");
    Director::getInstance()->replaceScene(TransitionSlideIn::create(0.f, b, SlideEdge::Top));
    // The first loop puts the transition in place, which leaves one update for it to finish in.
    Director::getInstance()->mainLoop(kFrame);
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
    Director::reset();
}

// --- What is on the screen -------------------------------------------------------------------------------

class TransitionDrawTest : public GLTestContext {
protected:
    // A scene filled with one colour.
    Scene* filled(Color3B color) {
        Scene* scene = Scene::create();
        Sprite* fill = Sprite::createWithTexture(renderer().getWhiteTexture());
        fill->setAnchorPoint({0.f, 0.f});
        // The factors are the window's size, so even a texture one pixel wide fills the window,
        // and tinting white gives exactly the colour asked for.
        fill->setScale(static_cast<float>(kWidth), static_cast<float>(kHeight));
        fill->setColor(color);
        scene->addChild(fill);
        return scene;
    }
    // Advances the time, then draws whichever scene is running by then, the transition or the new
    // scene, so that pixel() can read it.
    void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(kFrame);
        drawFrame(*Director::getInstance()->getRunningScene());
    }
    static constexpr Color4B kRed{255, 0, 0, 255};
    static constexpr Color4B kGreen{0, 255, 0, 255};
};

TEST_F(TransitionDrawTest, FadeGoesThroughItsColourAndEndsOnTheNewScene) {
    Director::getInstance()->runWithScene(filled({255, 0, 0}));
    Scene* green = filled({0, 255, 0});
    Director::getInstance()->replaceScene(TransitionFade::create(1.f, green, {255, 255, 255}));
    // The 1 is the loop that puts the transition in place, and the 30 after it make half a second.
    // Near this point a frame changes the cover by 1/30 of 255, about 8.5 levels, so a tolerance
    // of 10 allows for one frame of rounding.
    frames(1 + 30);  // half way: all white
    EXPECT_TRUE(colorNear(pixel(64, 64), {255, 255, 255, 255}, 10));
    frames(15);  // three quarters: green half covered by white
    EXPECT_TRUE(colorNear(pixel(64, 64), {128, 255, 128, 255}, 10));
    frames(20);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), green);
    EXPECT_TRUE(colorNear(pixel(64, 64), kGreen));
}

struct SlideCase {
    const char* name;
    SlideEdge edge;
    int newX, newY;  // half way, a point already showing the new scene
    int oldX, oldY;  // and one still showing the old scene
};

void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << "from the " << c.name << " edge";
}

// The base fixture is already a googletest fixture, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TransitionSlideDrawTest : public TransitionDrawTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(TransitionSlideDrawTest, NewSceneComesInFromItsEdge) {
    const SlideCase& c = GetParam();
    Director::getInstance()->runWithScene(filled({255, 0, 0}));
    Scene* green = filled({0, 255, 0});
    Director::getInstance()->replaceScene(TransitionSlideIn::create(1.f, green, c.edge));
    // Half the time is three quarters of the way (easing out): the new scene covers 3/4 of the window.
    frames(1 + 30);
    EXPECT_TRUE(colorNear(pixel(c.newX, c.newY), kGreen)) << "new scene";
    EXPECT_TRUE(colorNear(pixel(c.oldX, c.oldY), kRed)) << "old scene";
    frames(40);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), green);
    EXPECT_TRUE(colorNear(pixel(c.oldX, c.oldY), kGreen));
}

// With 3/4 covered, the new scene's edge is at 96 from the left or bottom, and at 32 when it comes
// from the right or top. From the left, 80 is inside and 110 outside. Without easing the edge
// would be at 64 and the point at 80 would still be red, so the points check the easing as well.
INSTANTIATE_TEST_SUITE_P(Edges, TransitionSlideDrawTest,
                         testing::Values(SlideCase{"Left", SlideEdge::Left, 80, 64, 110, 64},
                                         SlideCase{"Right", SlideEdge::Right, 48, 64, 18, 64},
                                         SlideCase{"Bottom", SlideEdge::Bottom, 64, 80, 64, 110},
                                         SlideCase{"Top", SlideEdge::Top, 64, 48, 64, 18}),
                         [](const testing::TestParamInfo<SlideCase>& param) { return std::string(param.param.name); });

TEST_F(TransitionDrawTest, RotoZoomAndFlipShrinkTheOldSceneTowardsTheCentre) {
    for (int flip = 0; flip < 2; ++flip) {
        Director::getInstance()->runWithScene(filled({255, 0, 0}));
        Scene* green = filled({0, 255, 0});
        // The two classes are siblings, so one pointer has to be cast to the base for the
        // conditional to have a type.
        TransitionScene* t = flip ? static_cast<TransitionScene*>(TransitionFlipAngular::create(1.f, green))
                                  : TransitionRotoZoom::create(1.f, green);
        Director::getInstance()->replaceScene(t);
        // Stays short of the middle, so the old scene is the one on view, and far enough in for it
        // to have left the corners.
        frames(1 + 24);  // 0.4 of the way: the old scene, shrunk
        EXPECT_TRUE(colorNear(pixel(64, 64), kRed)) << flip;
        EXPECT_TRUE(colorNear(pixel(2, 125), {0, 0, 0, 255})) << flip << ": a corner should be uncovered";
        frames(40);
        EXPECT_TRUE(colorNear(pixel(2, 125), kGreen)) << flip;
        Director::reset();
        // The size is set again after the reset, so the next pass has the same window for its
        // scenes and sample points.
        Director::getInstance()->setWinSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }
}

}  // namespace
}  // namespace engine
