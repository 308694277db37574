/*
 * Drives page switches frame by frame on a real GL context and checks what the player would
 * notice: which page is showing, whether input works, where the curtain panels stand and what was
 * logged. A test usually calls start() to get a settled page, calls runScene() on it, advances
 * time with step(), then fetches the current page again through page(). The fake manager builds
 * the requested pages or refuses to, and is installed as the shared one for the length of a test.
 * Sounds, errors, switches and input changes are read back from the trace, which start() clears,
 * so counts begin at the test's own first action.
 */
#include "KORVO/KORVO_PageLayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "KORVO/KORVO_GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/transitions/TransitionFlipAngular.h"
#include "engine/transitions/TransitionRotoZoom.h"
#include "engine/transitions/TransitionSlideIn.h"

using engine::Director;
using engine::Vec2;

namespace {

// A page that says which scene type it was made for and counts what reaches it.
class TestPage : public KORVO_PageLayer {
public:
    // The type is stored before init runs, so a description asked for during init already carries
    // the right number.
    static TestPage* create(int type) {
        auto* page = new TestPage();
        page->type_ = type;
        return engine::initAutoreleased(page);
    }
    // This text is what the trace records as the origin of a switch: a page of type 6 appears
    // there as "TestPage6".
    std::string getDescription() const override { return "TestPage" + std::to_string(type_); }
    void onEnterBackground(engine::Ref*) override { ++backgrounds; }
    void onEnterForeground(engine::Ref*) override { ++foregrounds; }
    int type() const { return type_; }

    int backgrounds = 0;
    int foregrounds = 0;

private:
    int type_ = 0;
};

// The game's factory as the frame sees it: pages of types 0 to 6, minus those told to fail.
class FakeManager : public KORVO_GameManager {
public:
    // A null scene stands for a page that could not be made. On success the page is the scene's
    // single child, which page() depends on, and the manual flag is set before the page joins the
    // scene, so it is in place before the scene can run.
    engine::Scene* getScene(int type, bool animateOnEnter) override {
        if (type < 0 || type > 6 || failing.count(type)) return nullptr;
        auto* scene = engine::Scene::create();
        TestPage* page = TestPage::create(type);
        page->setManuallyManageKeyBackAndDispatcher(manual.count(type) > 0);
        scene->addChild(page);
        page->setEnablePageLayerAnimationOnEnter(animateOnEnter);
        return scene;
    }
    // Releasing the back key must lead to this type, so the back key test expects a switch to 6.
    int getMainScene() const override { return 6; }

    // Both sets are read at each getScene() call, so a test fills them before the page is
    // requested. start() goes through getScene() too, so a type listed as failing cannot be the
    // starting page.
    std::set<int> failing;
    std::set<int> manual;
};

// Writes a mono 16-bit PCM sound of 4410 samples at 44100 per second, which is 0.1 s. Numbers go
// out in the machine's own byte order, so the file is valid WAV on little-endian machines.
void writeWav(const std::filesystem::path& path) {
    const uint32_t samples = 4410;
    std::vector<int16_t> data(samples, 1000);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 36 header bytes plus 8820 data bytes give 8856. The
    // format chunk then holds 16 bytes: PCM, one channel, the sample rate, 88200 bytes per second,
    // 2 bytes per sample frame and 16 bits per sample.
    out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(44100),
        u32(44100 * 2), u16(2), u16(16), out.write("data", 4), u32(samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
}

// One class of window shape, with the file name ending of its pictures, their size, and the window
// size they were drawn for. Each picture here is exactly as high as its reference window.
struct Aspect {
    const char* suffix;
    int pictureWidth, pictureHeight;  // as the asset pack draws them: half the reference width + 4
    float referenceWidth, referenceHeight;
};
const Aspect kAspects[] = {{"_4_3", 516, 768, 1024, 768},
                           {"_16_10", 484, 640, 960, 640},
                           {"_16_9", 572, 640, 1136, 640},
                           {"_18_9", 1028, 976, 2048, 976}};

// One tick of the simulated clock. Durations in the tests are turned into whole numbers of these.
constexpr float kFrame = 1.f / 60.f;

// The pictures and the sound are made once for the suite, while the window, trace and manager are
// set up anew for each test. Trace and manager are installed globally as plain pointers to
// members, so they must be uninstalled before the fixture object dies.
class PageLayerTest : public GLTestContext {
protected:
    // The process id in the folder name keeps test runs going on at the same time apart, and
    // clearing the folder first removes leftovers from an earlier process with the same id.
    static void SetUpTestSuite() {
        assets_ = std::filesystem::temp_directory_path() / ("ossavale-page-frame-" + std::to_string(getpid()));
        std::filesystem::remove_all(assets_);
        std::filesystem::create_directories(assets_);
        for (const Aspect& a : kAspects) {
            for (const char* panel : {"TransazioneA", "TransazioneB"}) {
                engine::Image picture(a.pictureWidth, a.pictureHeight);
                picture.fill({60, 140, 60, 255});
                ASSERT_TRUE(picture.saveToPng((assets_ / (std::string(panel) + a.suffix + ".png")).string()));
            }
        }
        // SDL_mixer knows a sound by its bytes, not by its name.
        writeWav(assets_ / "transition.mp3");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(assets_); }

    // The window starts as 1024 x 768, which selects the "_4_3" pictures. Sound effects are
    // switched on explicitly because the tests count curtain sounds, and the former manager is
    // remembered before it is replaced so that TearDown can put it back.
    void SetUp() override {
        GLTestContext::SetUp();
        Director::getInstance()->setWinSize({1024.f, 768.f});
        engine::FileUtils::getInstance().setSearchPaths({assets_.string() + "/"});
        engine::Settings::getInstance().setBool("SFX_DISABLED", false);
        engine::AudioEngine::setTimedByGameClock(true);
        engine::Trace::setCurrent(&trace_);
        previous_ = KORVO_GameManager::shared();
        KORVO_GameManager::setShared(&manager_);
    }
    // The global pointers to manager_ and trace_ are dropped here, while both still exist. The
    // dispatcher is switched on again because some tests end with input off, and that state would
    // otherwise carry over into the next test.
    void TearDown() override {
        KORVO_GameManager::setShared(previous_);
        engine::Trace::setCurrent(nullptr);
        engine::AudioEngine::end();
        engine::FileUtils::getInstance().setSearchPaths({""});
        dispatcher()->setEnabled(true);
        GLTestContext::TearDown();
    }

    static engine::EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    static void step(float seconds) {
        // Rounding to the nearest frame keeps float error from losing one: 0.95 s becomes 57
        // frames and 1.05 s becomes 63. A time under half a frame runs nothing.
        for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames)
            Director::getInstance()->mainLoop(kFrame);
    }
    // The page of the running scene (the incoming one during a transition).
    static TestPage* page() {
        // Curtain panels are children of the page, not of the scene, so the count of one still
        // holds while a curtain is up. Null comes back when no scene runs, when the scene has
        // another number of children, or when its child is not a TestPage.
        engine::Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        if (scene->isTransition()) scene = static_cast<engine::TransitionScene*>(scene)->getInScene();
        return scene->getChildrenCount() == 1 ? dynamic_cast<TestPage*>(scene->getChildren()[0]) : nullptr;
    }
    // Starts on an interactive page of that type.
    TestPage* start(int type) {
        // The scene is requested without an opening curtain, and one frame lets the director bring
        // it on. The trace is cleared last, so start-up events do not show up in later counts.
        Director::getInstance()->runWithScene(manager_.getScene(type, false));
        step(kFrame);
        trace_.clearLines();
        return page();
    }
    // Both switches must be on: the dispatcher gates input for the whole game, the back key flag
    // belongs to the single layer.
    bool interactive(KORVO_PageLayer* layer) const {
        return dispatcher()->isEnabled() && layer->isKeyBackButtonEnabled();
    }
    // Counts since the trace was last cleared. The empty defaults let events that lack a field
    // pass without matching.
    size_t errorEvents() const {
        size_t count = 0;
        for (const auto& event : trace_.events("analytics"))
            if (event.value("category", "") == "Error") ++count;
        return count;
    }
    // Only starts are counted, so other actions logged for the same sound do not raise the number.
    size_t curtainSounds() const {
        size_t count = 0;
        for (const auto& event : trace_.events("sound"))
            if (event.value("action", "") == "play" && event.value("file", "") == "transition.mp3") ++count;
        return count;
    }

    // Static because the folder is made and removed once per suite, outside any fixture object.
    static inline std::filesystem::path assets_;
    engine::Trace trace_;
    FakeManager manager_;
    KORVO_GameManager* previous_ = nullptr;
};

TEST_F(PageLayerTest, CurtainFitsEveryAspectClassAndThePanelsMeet) {
    // The sizes also pin where one class ends and the next begins. 1000 x 700 has a ratio of about
    // 1.429 and still takes "_4_3", while 1430 x 1000 at 1.43 already takes "_16_10".
    const struct {
        float width, height;
        const char* suffix;
    } windows[] = {{1024, 768, "_4_3"},    {2048, 1536, "_4_3"},  {1000, 700, "_4_3"},
                   {1430, 1000, "_16_10"}, {1280, 800, "_16_10"}, {1920, 1080, "_16_9"},
                   {1136, 640, "_16_9"},   {2160, 1080, "_18_9"}, {2960, 1440, "_18_9"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(int(w.width)) + "x" + std::to_string(int(w.height)));
        Director::getInstance()->setWinSize({w.width, w.height});
        const Aspect* aspect = nullptr;
        for (const Aspect& a : kAspects)
            if (std::string(a.suffix) == w.suffix) aspect = &a;
        ASSERT_NE(aspect, nullptr);

        KORVO_PageLayer* layer = KORVO_PageLayer::create();
        ASSERT_TRUE(layer->configTransitionScaleAndPosition());
        engine::Sprite* a = layer->getCurtainA();
        engine::Sprite* b = layer->getCurtainB();
        ASSERT_NE(b, nullptr);
        // The heights 768, 640 and 976 separate the classes except "_16_10" and "_16_9", which
        // share 640. For those two, the reference width in the scale check below makes the
        // difference.
        EXPECT_EQ(a->getContentSize().height, aspect->pictureHeight) << "picture of the wrong aspect class";

        // The two axes stretch independently. A 1280 x 800 window scales the "_16_10" pictures by
        // 1280 / 960 = 1.333 across and 800 / 640 = 1.25 upwards. With these pictures fit is 1,
        // since picture and reference heights agree.
        const float fit = aspect->referenceHeight / aspect->pictureHeight;
        EXPECT_FLOAT_EQ(layer->getCurtainScaleX(), w.width / aspect->referenceWidth * fit);
        EXPECT_FLOAT_EQ(layer->getCurtainScaleY(), w.height / aspect->referenceHeight * fit);
        for (engine::Sprite* panel : {a, b}) {
            EXPECT_FLOAT_EQ(panel->getScaleX(), layer->getCurtainScaleX());
            EXPECT_FLOAT_EQ(panel->getScaleY(), layer->getCurtainScaleY());
            EXPECT_FALSE(panel->isFlippedX());
        }
        // A hangs by its bottom right corner and B by its bottom left one. A position is therefore
        // the panel's inner edge, and the open positions x = 0 and x = window width put the panels
        // just outside.
        EXPECT_EQ(a->getAnchorPoint(), Vec2(1.f, 0.f));
        EXPECT_EQ(b->getAnchorPoint(), Vec2(0.f, 0.f));
        EXPECT_EQ(a->getLocalZOrder(), KORVO_PageLayer::CURTAIN_A_Z);
        EXPECT_EQ(b->getLocalZOrder(), KORVO_PageLayer::CURTAIN_B_Z);

        // At 1024 x 768 the scale is 1 and each panel is 516 wide. Closed, A ends at 516 and B
        // starts at 1024 - 516 = 508, so they overlap by 8 pixels.
        const float widthA = aspect->pictureWidth * layer->getCurtainScaleX();
        const float widthB = widthA;
        EXPECT_EQ(layer->getCurtainAOpen(), Vec2(0.f, 0.f));
        EXPECT_NEAR(layer->getCurtainAClosed().x, widthA, 1e-3f);
        EXPECT_EQ(layer->getCurtainBOpen(), Vec2(w.width, 0.f));
        EXPECT_NEAR(layer->getCurtainBClosed().x, w.width - widthB, 1e-3f);
        // Closed, A covers [0, widthA] and B [W - widthB, W]: no gap between them, and both reach the top.
        EXPECT_GE(layer->getCurtainAClosed().x, layer->getCurtainBClosed().x);
        EXPECT_GE(aspect->pictureHeight * layer->getCurtainScaleY(), w.height - 1e-3f);
        // Open, both lie outside the window.
        a->setPosition(layer->getCurtainAOpen());
        // Positions are set by hand here because only the layout was computed, with no transition
        // running to move the panels.
        b->setPosition(layer->getCurtainBOpen());
        EXPECT_LE(a->getBoundingBox().getMaxX(), 0.f);
        EXPECT_GE(b->getBoundingBox().getMinX(), w.width);
    }
}

TEST_F(PageLayerTest, AScreenHighPictureScalesOneOnItsWindowAndTwoOnTwiceIt) {
    // A 768-pixel-high "_4_3" curtain: scale 1 on 1024 x 768, 2 on 2048 x 1536.
    for (float factor : {1.f, 2.f}) {
        // Window and reference share the same shape, so both axes must give the same factor: 2048
        // / 1024 and 1536 / 768 are both 2.
        Director::getInstance()->setWinSize({1024.f * factor, 768.f * factor});
        KORVO_PageLayer* layer = KORVO_PageLayer::create();
        ASSERT_TRUE(layer->configTransitionScaleAndPosition());
        EXPECT_FLOAT_EQ(layer->getCurtainScaleX(), factor);
        EXPECT_FLOAT_EQ(layer->getCurtainScaleY(), factor);
    }
}

// Follows one complete curtain: about 1 s to close, the replacement of the scene, then about 1 s
// to open. The checks sit shortly before and after each expected moment, so a changed duration
// shows up here first.
TEST_F(PageLayerTest, CurtainClosesThenReplacesThenOpensAndOnlyThenInputReturns) {
    TestPage* from = start(6);
    ASSERT_TRUE(interactive(from));

    from->runScene(4, true, KORVO_PageLayer::TransitionCurtain);
    // No frame has run yet, so everything down to the first step() must be done by runScene()
    // itself: input off, both panels placed at their open positions, the sound started and the
    // switch traced.
    EXPECT_FALSE(dispatcher()->isEnabled()) << "input goes off at once";
    EXPECT_FALSE(from->isKeyBackButtonEnabled());
    ASSERT_NE(from->getCurtainA(), nullptr);
    EXPECT_EQ(from->getCurtainA()->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(from->getCurtainB()->getPosition(), Vec2(1024.f, 0.f));
    EXPECT_EQ(curtainSounds(), 1u);
    const auto switches = trace_.events("runScene");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["from"], "TestPage6");
    EXPECT_EQ(switches[0]["to"], 4);
    EXPECT_EQ(switches[0]["animateOnEnter"], true);
    EXPECT_EQ(switches[0]["transition"], 0);

    // 57 frames, just short of the 60 that closing takes. The 6 frames after it bring the total to
    // 63 and carry the test past the replacement.
    step(0.95f);
    EXPECT_EQ(page(), from) << "the old page stays while the curtain closes";
    step(0.1f);
    TestPage* to = page();
    ASSERT_NE(to, nullptr);
    ASSERT_NE(to, from);
    EXPECT_EQ(to->type(), 4);
    ASSERT_NE(to->getCurtainA(), nullptr) << "the new page draws its own closed curtain";
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_EQ(curtainSounds(), 2u) << "once closing, once opening";

    // Now 1.9 s have passed since the request, about 0.9 s into the opening. B is done after 0.8
    // s, but A is still moving and it is A that releases the input.
    step(0.85f);
    ASSERT_NE(to->getCurtainB(), nullptr);
    EXPECT_NEAR(to->getCurtainB()->getPositionX(), to->getCurtainBOpen().x, 1e-3f) << "B opens in 0.8 s";
    EXPECT_FALSE(dispatcher()->isEnabled()) << "touches wait for panel A";
    step(0.2f);
    EXPECT_TRUE(interactive(to));
    EXPECT_EQ(to->getCurtainA(), nullptr);
    // The panels are the page's only children in this test, so a count of zero proves both have
    // gone.
    EXPECT_EQ(to->getChildrenCount(), 0u) << "both panels removed";
}

TEST_F(PageLayerTest, EngineTransitionsByTypeWithTheirDurations) {
    using engine::FlipOrientation;
    using engine::SlideEdge;
    enum Kind { Flip, RotoZoom, Slide };
    // Type 0, the curtain, is left out because it uses no engine transition. The short right-over
    // flip is shared by several types and also answers -1. Fields given as {} do not apply to that
    // kind and are not compared.
    const struct {
        int transition;
        Kind kind;
        float seconds;
        FlipOrientation orientation;
        SlideEdge edge;
    } cases[] = {
        {1, Flip, 0.1f, FlipOrientation::RightOver, {}},
        {2, Flip, 0.5f, FlipOrientation::LeftOver, {}},
        {3, RotoZoom, 0.5f, {}, {}},
        {4, Flip, 0.1f, FlipOrientation::RightOver, {}},
        {5, Flip, 0.1f, FlipOrientation::RightOver, {}},
        {6, Slide, 1.5f, {}, SlideEdge::Left},
        {7, Slide, 1.5f, {}, SlideEdge::Right},
        {8, Slide, 1.5f, {}, SlideEdge::Bottom},
        {9, Slide, 1.5f, {}, SlideEdge::Top},
        {10, Flip, 0.1f, FlipOrientation::RightOver, {}},
        {12, Flip, 0.1f, FlipOrientation::RightOver, {}},
        {-1, Flip, 0.1f, FlipOrientation::RightOver, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("transition " + std::to_string(c.transition));
        // Each case begins with a fresh director, so no scene from the case before is still
        // running. start() then clears the trace, which makes the sound count below belong to this
        // case alone.
        Director::reset();
        TestPage* from = start(6);
        from->runScene(0, false, c.transition);
        EXPECT_EQ(from->getCurtainA(), nullptr) << "no curtain";
        // The transition becomes the running scene only once a frame has run, so it cannot be
        // inspected straight after runScene().
        step(kFrame);
        engine::Scene* running = Director::getInstance()->getRunningScene();
        ASSERT_TRUE(running->isTransition());
        auto* transition = static_cast<engine::TransitionScene*>(running);
        EXPECT_FLOAT_EQ(transition->getDuration(), c.seconds);
        EXPECT_FLOAT_EQ(KORVO_PageLayer::transitionDuration(c.transition), c.seconds);
        switch (c.kind) {
            case Flip: {
                auto* flip = dynamic_cast<engine::TransitionFlipAngular*>(running);
                ASSERT_NE(flip, nullptr);
                EXPECT_EQ(flip->getOrientation(), c.orientation);
                break;
            }
            case RotoZoom:
                EXPECT_NE(dynamic_cast<engine::TransitionRotoZoom*>(running), nullptr);
                break;
            case Slide: {
                auto* slide = dynamic_cast<engine::TransitionSlideIn*>(running);
                ASSERT_NE(slide, nullptr);
                EXPECT_EQ(slide->getEdge(), c.edge);
                break;
            }
        }
        TestPage* to = page();
        ASSERT_NE(to, nullptr);
        EXPECT_FALSE(to->getEnablePageLayerAnimationOnEnter()) << "engine transitions never open a curtain";
        // Together with the frame already run, this stops two frames before the end, and the next
        // step goes three beyond it. For a 0.1 s flip of 6 frames, input is checked after 4 frames
        // and again after 9.
        step(c.seconds - 3 * kFrame);
        EXPECT_FALSE(dispatcher()->isEnabled()) << "input waits for the end of the transition";
        step(5 * kFrame);
        EXPECT_FALSE(Director::getInstance()->getRunningScene()->isTransition());
        EXPECT_TRUE(interactive(to));
        EXPECT_EQ(curtainSounds(), 0u) << "only the curtain plays its sound";
    }
}

TEST_F(PageLayerTest, CurtainWithoutAnimationOnEnterGivesInputBackAfterThePlainReplace) {
    TestPage* from = start(6);
    from->runScene(2, false, KORVO_PageLayer::TransitionCurtain);
    // Enough for the closing alone. With no opening to follow, the new page must already accept
    // input at this point.
    step(1.05f);
    TestPage* to = page();
    ASSERT_EQ(to->type(), 2);
    EXPECT_EQ(to->getCurtainA(), nullptr) << "the curtain does not open over the new page";
    EXPECT_TRUE(interactive(to)) << "the plain replace counts as a finished transition";
}

TEST_F(PageLayerTest, APageThatManagesInputItselfIsNeverGivenItBack) {
    // Must be set before the switch, because the flag is copied to a page when the manager builds
    // it. The starting page of type 6 is not in the set.
    manager_.manual = {2, 3};
    start(6)->runScene(2, true, KORVO_PageLayer::TransitionCurtain);
    // Covers closing and opening, about 1 s each, with a margin. Input still being off can then no
    // longer be blamed on an unfinished curtain.
    step(2.2f);
    TestPage* curtained = page();
    ASSERT_EQ(curtained->type(), 2);
    EXPECT_EQ(curtained->getCurtainA(), nullptr) << "the curtain has opened";
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_FALSE(curtained->isKeyBackButtonEnabled());

    // Called directly on the page, so the switch works although the dispatcher is off. This covers
    // the engine transition path, where the 1.7 s outlast the 1.5 s slide.
    curtained->runScene(3, false, KORVO_PageLayer::TransitionSlideFromLeft);
    step(1.7f);
    ASSERT_EQ(page()->type(), 3);
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_FALSE(page()->isKeyBackButtonEnabled());
}

TEST_F(PageLayerTest, BackKeyActsOnlyWhenReleasedAndOnlyForCodeSix) {
    TestPage* from = start(3);
    // Each entry differs from the one event that counts in a single respect: the right key going
    // down, or a different key coming up.
    const struct {
        engine::KeyCode key;
        bool pressed;
    } ignored[] = {{engine::KeyCode::Back, true},
                   {engine::KeyCode::Menu, false},
                   {engine::KeyCode::Enter, false},
                   {engine::KeyCode::A, false},
                   {engine::KeyCode::Other, false}};
    for (const auto& k : ignored) {
        engine::EventKeyboard event(k.key, k.pressed);
        dispatcher()->dispatchEvent(&event);
    }
    EXPECT_TRUE(trace_.events("runScene").empty());
    EXPECT_FALSE(from->isLeaving());

    engine::EventKeyboard back(engine::KeyCode::Back, false);
    dispatcher()->dispatchEvent(&back);
    const auto switches = trace_.events("runScene");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["to"], 6) << "the main scene";
    EXPECT_EQ(switches[0]["animateOnEnter"], true);
    EXPECT_EQ(switches[0]["transition"], 0);

    // During the curtain the key reaches nobody.
    step(0.5f);
    // Had the event reached the page, its guard against a second switch would have traced
    // "runScene ignored". Neither kind of event appears, so the dispatcher itself held the key
    // back.
    dispatcher()->dispatchEvent(&back);
    EXPECT_EQ(trace_.events("runScene").size(), 1u);
    EXPECT_TRUE(trace_.events("runScene ignored").empty());
}

TEST_F(PageLayerTest, ASwitchOnAPageAlreadyLeavingIsIgnored) {
    TestPage* from = start(6);
    from->runScene(4, true, KORVO_PageLayer::TransitionCurtain);
    // The second request comes while the first curtain is still closing. It must change nothing,
    // neither the target type nor the kind of transition, and leave just a trace entry.
    from->runScene(5, false, KORVO_PageLayer::TransitionSlideFromTop);
    EXPECT_EQ(from->getNextSceneType(), 4);
    EXPECT_EQ(trace_.events("runScene ignored").size(), 1u);
    step(1.05f);
    EXPECT_EQ(page()->type(), 4);
    // The opening curtain is drawn by the new page itself, so a transition scene here could only
    // come from the rejected slide.
    EXPECT_FALSE(Director::getInstance()->getRunningScene()->isTransition());
}

TEST_F(PageLayerTest, APageThatCannotBeMadeLeavesTheOldPageInteractive) {
    // The manager returns null for type 5. Two engine transitions are tried because the refusal
    // must be handled before any transition is built around the missing scene.
    manager_.failing = {5};
    for (int transition : {KORVO_PageLayer::TransitionSlideFromRight, KORVO_PageLayer::TransitionFlip}) {
        SCOPED_TRACE(transition);
        Director::reset();
        TestPage* from = start(6);
        from->runScene(5, false, transition);
        step(kFrame);
        EXPECT_EQ(page(), from);
        EXPECT_FALSE(Director::getInstance()->getRunningScene()->isTransition());
        EXPECT_TRUE(interactive(from));
        EXPECT_FALSE(from->isLeaving());
        EXPECT_EQ(errorEvents(), 1u);
    }
}

TEST_F(PageLayerTest, ACurtainOverAPageThatCannotBeMadeOpensAgain) {
    manager_.failing = {5};
    // Page 6 normally would not be given its input back. After a failed switch it must be, or the
    // player would be stuck on a page that has been switched off.
    manager_.manual = {6};
    TestPage* from = start(6);
    from->runScene(5, true, KORVO_PageLayer::TransitionCurtain);
    // The curtain has closed and the failure is known, so the same page is now opening its own
    // curtain again. That takes another second and plays the sound a second time.
    step(1.05f);
    EXPECT_EQ(page(), from) << "the page stays";
    EXPECT_EQ(errorEvents(), 1u);
    ASSERT_NE(from->getCurtainA(), nullptr);
    EXPECT_FALSE(dispatcher()->isEnabled()) << "not while the curtain opens again";
    step(1.05f);
    EXPECT_EQ(from->getCurtainA(), nullptr);
    EXPECT_TRUE(interactive(from)) << "input comes back even on a page that manages it itself";
    EXPECT_EQ(curtainSounds(), 2u);

    // And the page can still leave.
    from->runScene(4, false, KORVO_PageLayer::TransitionCurtain);
    // This works only if the failed attempt cleared the leaving state. Otherwise the new request
    // would be ignored and page 6 would still be showing.
    step(1.05f);
    EXPECT_EQ(page()->type(), 4);
}

TEST_F(PageLayerTest, UnknownSceneTypesAreReportedLikeFailedPages) {
    TestPage* from = start(6);
    from->runScene(7, false, KORVO_PageLayer::TransitionSlideFromLeft);
    // No frame runs between the two requests. Both errors are counted only if the first failure
    // has already released the page, since a page still leaving would ignore the second call.
    from->runScene(-1, true, KORVO_PageLayer::TransitionCurtain);
    step(2.2f);
    EXPECT_EQ(page(), from);
    EXPECT_TRUE(interactive(from));
    EXPECT_EQ(errorEvents(), 2u);
}

TEST_F(PageLayerTest, WithoutTheCurtainPictureThePagesSwitchAtOnce) {
    // This folder is never created, so the curtain pictures cannot be found. It is set before
    // start() so that no page of this test sees them.
    engine::FileUtils::getInstance().setSearchPaths({(assets_ / "nothing-here").string() + "/"});
    TestPage* from = start(6);
    from->runScene(4, true, KORVO_PageLayer::TransitionCurtain);
    EXPECT_EQ(from->getCurtainA(), nullptr);
    // One frame is enough, because without panels there is nothing to close. The wish for an
    // opening animation still reaches the new page, which must not wait for a curtain it cannot
    // draw.
    step(kFrame);
    TestPage* to = page();
    ASSERT_EQ(to->type(), 4);
    EXPECT_TRUE(to->getEnablePageLayerAnimationOnEnter());
    EXPECT_EQ(to->getCurtainA(), nullptr);
    EXPECT_TRUE(interactive(to)) << "no curtain to wait for";
}

TEST_F(PageLayerTest, PagesHearTheLifecycleNotificationsUntilTheyAreGone) {
    auto* notifications = engine::NotificationCenter::getInstance();
    // Taken before any page exists, so observers registered elsewhere do not matter. Each living
    // page adds two, one for each notification.
    const size_t before = notifications->getObserverCount();
    TestPage* from = start(6);
    EXPECT_EQ(notifications->getObserverCount(), before + 2);
    notifications->postNotification(KORVO_PageLayer::NOTIFY_ENTER_BACKGROUND);
    notifications->postNotification(KORVO_PageLayer::NOTIFY_ENTER_FOREGROUND);
    // Posting the foreground twice gives the two counters different values, so handlers registered
    // the wrong way round would be noticed.
    notifications->postNotification(KORVO_PageLayer::NOTIFY_ENTER_FOREGROUND);
    EXPECT_EQ(from->backgrounds, 1);
    EXPECT_EQ(from->foregrounds, 2);

    from->runScene(4, false, KORVO_PageLayer::TransitionSlideFromBottom);
    // Outlasts the 1.5 s slide. While it runs both pages exist, so the count is meaningful only
    // after the old one has been released.
    step(1.7f);
    EXPECT_EQ(notifications->getObserverCount(), before + 2) << "the old page's observers left with it";
    Director::reset();
    EXPECT_EQ(notifications->getObserverCount(), before);
}

TEST_F(PageLayerTest, EveryLayerOfARoundTripIsFreed) {
    // These counters are static and keep running across tests, so only the differences are
    // compared.
    const int added = KORVO_Layer::addedLayer;
    const int removed = KORVO_Layer::removedLayer;
    start(6)->runScene(4, false, KORVO_PageLayer::TransitionSlideFromBottom);
    step(1.7f);
    // The page is fetched again for every leg because the previous one has been freed by then. The
    // route 6, 4, 3, 4, 6 builds five pages, of which four must be gone at the end, and both ways
    // of switching are used.
    page()->runScene(3, true, KORVO_PageLayer::TransitionCurtain);
    step(2.2f);
    page()->runScene(4, true, KORVO_PageLayer::TransitionCurtain);
    step(2.2f);
    page()->runScene(6, false, KORVO_PageLayer::TransitionSlideFromTop);
    step(1.7f);
    ASSERT_EQ(page()->type(), 6);
    EXPECT_EQ(KORVO_Layer::addedLayer - added, 5);
    EXPECT_EQ(KORVO_Layer::removedLayer - removed, 4) << "only the page on screen is alive";
    // Resetting the director releases the running scene and with it the fifth page, so added and
    // removed come out even.
    Director::reset();
    EXPECT_EQ(KORVO_Layer::removedLayer - removed, 5);
}

TEST_F(PageLayerTest, SwitchesAndInputChangesAreTraced) {
    TestPage* from = start(6);
    from->runScene(1, false, KORVO_PageLayer::TransitionSlideFromRight);
    step(1.7f);
    std::vector<std::string> kinds;
    // Keeps three kinds of events in their order and drops the rest. The first three expected
    // entries come from the request, the last two from the end of the slide, where the dispatcher
    // comes on before the back key.
    for (const auto& event : trace_.events()) {
        const std::string kind = event["event"];
        if (kind == "dispatcher") kinds.push_back(kind + (event["enabled"] == true ? " on" : " off"));
        if (kind == "back key") kinds.push_back(kind + (event["enabled"] == true ? " on" : " off"));
        if (kind == "runScene") kinds.push_back(kind);
    }
    // The new page's set-up turns the key on and off before it is shown.
    const std::vector<std::string> expected = {"runScene",     "back key off",  "dispatcher off", "back key on",
                                               "back key off", "dispatcher on", "back key on"};
    EXPECT_EQ(kinds, expected);
}

}  // namespace
