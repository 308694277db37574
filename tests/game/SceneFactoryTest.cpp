/*
 * Runs the game's real pages on a small asset folder and checks that the scene factory builds the
 * right page for a type and that buttons and the back key lead where they should. The folder is
 * made once for the suite, while SetUp renews the saved data, trace and manager state for a test.
 * A test usually calls start, which runs a page and clears the trace, then taps or sends the back
 * key, steps the director by whole frames, and compares the trace's "runScene" events and the page
 * now shown with a table. Two tests go on to check that pages and pictures left behind are
 * released.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "KORVO/KORVO_PageLayer.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/TouchInput.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/TextureCache.h"
#include "engine/transitions/TransitionScene.h"
#include "game/GameManager.h"
#include "game/map/ArchPageLayer.h"
#include "game/puzzle/FoodCatalog.h"

using engine::Director;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Indexed by scene type, so the order must follow GameManager's values from SceneMain (0) to
// SceneGameSelector (6). A new type needs its name here at the same position.
const char* const kPageClasses[] = {"mainPageLayer", "puzzlePageLayer", "PaintPageLayer",       "DigPageLayer",
                                    "ArchPageLayer", "BonesPageLayer",  "GameSelectorPageLayer"};

class SceneFactoryTest : public GLTestContext {
protected:
    // Done once because drawing and copying this many files for each test would be slow. The tests
    // share the result, so they should treat these files as read-only; their own data goes to the
    // data subfolder.
    static void SetUpTestSuite() {
        assets_ = std::filesystem::temp_directory_path() / ("ossavale-scene-factory-" + std::to_string(getpid()));
        std::filesystem::remove_all(assets_);
        std::filesystem::create_directories(assets_);
        // An ASSERT leaves just the function it stands in, so a picture that can't be saved is
        // reported but the set-up goes on.
        auto picture = [](const std::string& name, int width, int height) {
            engine::Image image(width, height);
            image.fill({200, 120, 40, 255});
            ASSERT_TRUE(image.saveToPng((assets_ / name).string()));
        };
        // The 4_3 in these names, and in the pits' file below, fits the 1024 x 768 window that
        // SetUp sets. Moving the tests to a window of another shape calls for a look at these
        // names.
        picture("TransazioneA_4_3.png", 516, 768);
        picture("TransazioneB_4_3.png", 516, 768);
        // One trigger with its picture; the others stand in as invisible squares.
        picture("btn_back.png", 80, 60);
        picture("btn_paint.png", 80, 80);
        // The puzzle page's layouts: no pieces.
        for (const char* layout : {"0-ipad-normal.xml", "1-ipad-normal.xml"})
            std::ofstream(assets_ / layout) << "<plist version=\"1.0\"><dict/></plist>";
        // Pages look their texts up; a missing table would be an error of its own.
        std::ofstream(assets_ / "Localized_en") << "\"back\" = \"back\";\n";
        // Its feeding game: a one-bone creature, the plate, the foods and the sounds' names.
        for (const char* key : {"0", "1"}) {
            // Both keys are needed: SetUp makes 0 the current dinosaur, and choosing one on the
            // menu or the map changes it to 1.
            std::ofstream(assets_ / (std::string(key) + "_skeleton.json")) << R"({"bones": [{"name": "root"}]})";
            std::ofstream(assets_ / (std::string(key) + "_skeleton.atlas")) << "page creature.png\nsize 8 8\n";
        }
        picture("creature.png", 8, 8);
        picture("piatto.png", 40, 20);
        // Taken from the game's own catalogue, so a new food gets its picture without a change
        // here.
        for (const FoodCatalog::Food& food : FoodCatalog::foods()) picture(food.file, 16, 16);
        std::ofstream(assets_ / "AudioData.xml") << R"(<AudioData><key id="0"/><key id="1"/></AudioData>)";
        // The home page and the puzzle menu are built from the pack's own pictures.
        const std::filesystem::path pack = std::filesystem::path(OSSAVALE_BINARY_DIR) / "assets";
        // A file missing from the pack makes copy_file throw, so the asset pack has to be built
        // before these tests run. It also throws when the target exists, which the emptied folder
        // rules out.
        for (const char* name :
             {"bg_main.jpg", "main_btn_puzzle.png", "main_btn_ossa.png", "main_btn_othergames.png",
              "main_btn_settings.png", "main_prof_anim.skel", "main_prof_anim.atlas", "main_prof_anim.png",
              "main_title_en.png", "main_subtitle_paleontology_en.png", "advplaceholder.png", "bg_main_puzzle.jpg",
              "main_subtitle_puzzle.png", "mainPuzzle_prof.png", "mainPuzzle_prof_occhi.png", "popupmessage.png",
              "ui_bckgrayalpha.png", "btnok.png", "btncancel.png"})
            std::filesystem::copy_file(pack / name, assets_ / name);
        for (int light = 1; light <= 6; ++light) {
            const std::string name = "main_luci" + std::to_string(light) + "_puzzle.png";
            std::filesystem::copy_file(pack / name, assets_ / name);
        }
        // The menu gets its full set of 18 buttons; the tests tap "btn1.png".
        for (int dinosaur = 1; dinosaur <= 18; ++dinosaur) {
            const std::string name = "btn" + std::to_string(dinosaur) + ".png";
            std::filesystem::copy_file(pack / name, assets_ / name);
        }
        // The map and the dig pages are real: a map with one site, and a dig without earth.
        picture("btn_forward.png", 80, 60);
        picture("bg_main_arch.jpg", 1600, 1200);
        picture("mucchioterra.png", 40, 30);
        picture("pedina.png", 30, 40);
        // The single site has id 1, which is why opening it must make 1 the current dinosaur. With
        // one site, the first element that tap() picks is also the only one.
        std::ofstream(assets_ / "ArchMap.xml")
            << "<archPositions><key id=\"1\"><order>0</order><xValue>300</xValue><yValue>900</yValue></key>"
               "</archPositions>";
        std::ofstream pits(assets_ / "Cunette4_3.xml");
        pits << "<cunettePositions><sfondo><width>1024</width><height>768</height></sfondo><cunette>";
        // Twelve pits in a row, 80 apart: x runs from 60 to 80 * 11 + 60 = 940, inside the stated
        // width of 1024.
        for (int i = 0; i < 12; ++i)
            pits << "<cunetta><xValue>" << 80 * i + 60 << "</xValue><yValue>300</yValue></cunetta>";
        pits << "</cunette></cunettePositions>";
        // The paint page's pictures (the current dinosaur is 0, or 1 once the menu chose it).
        for (const char* name :
             {"0_dc.png", "1_dc.png", "barra_dx1.png", "barra_dx2.png", "btn_1.png", "btn_1_pop.png", "btn_2.png",
              "btn_2_pop.png", "magic-icon-pressed.png", "magic-icon.png", "Eraser-icon.png", "save.png"})
            picture(name, 64, 48);
        for (int pen = 1; pen <= 17; ++pen) picture("pen_" + std::to_string(pen) + ".png", 70, 40);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(assets_); }

    void SetUp() override {
        GLTestContext::SetUp();
        Director::getInstance()->setWinSize({1024.f, 768.f});
        engine::FileUtils::getInstance().setSearchPaths({assets_.string() + "/"});
        // The writable folder lies inside the shared asset folder but is emptied before each test,
        // so neither progress nor settings carry over.
        std::filesystem::remove_all(assets_ / "data");
        engine::FileUtils::getInstance().setWritablePath((assets_ / "data").string());
        // Must come after the writable path is set, so that values held in memory from the
        // previous test give way to the empty folder's.
        engine::Settings::getInstance().reloadFromDisk();
        engine::Trace::setCurrent(&trace_);
        // The asset folder holds no such font file, so the name is pointed at a font expected to
        // be installed on the system.
        engine::FontLibrary::getInstance().setAlias("LuckiestGuy.ttf", "DejaVu Sans");
        GameManager::sharedInstance()->setKey(0);
        // The dig's small forward button shows for a dinosaur found before.
        GameManager::sharedInstance()->setDinoFounded(true);
        // This state belongs to the class and not to a page, so it would otherwise carry over from
        // a map shown by an earlier test.
        ArchPageLayer::resetSharedGlide();
    }
    void TearDown() override {
        engine::Trace::setCurrent(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({""});
        // A test that stops during a page switch can leave events off, and the next test's taps
        // would then do nothing.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        GLTestContext::TearDown();
    }

    static void step(float seconds) {
        // Rounds rather than truncates: 3.1 seconds is 186 frames, but float division can land
        // just below that, and a cast alone would then lose a frame.
        for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames)
            Director::getInstance()->mainLoop(kFrame);
    }
    // While a switch runs, the running scene is the transition, so this looks through it to the
    // incoming page. Right after a tap it therefore returns the new page, not the one being left.
    // Gives null when there is no scene, when the scene holds more or fewer than one child, or
    // when that child is not a page.
    static KORVO_PageLayer* page() {
        engine::Scene* scene = Director::getInstance()->getRunningScene();
        if (scene && scene->isTransition()) scene = static_cast<engine::TransitionScene*>(scene)->getInScene();
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<KORVO_PageLayer*>(scene->getChildren()[0])
                                                       : nullptr;
    }
    // One frame lets the page enter, and then the trace is emptied, so what a test finds there was
    // caused by its own actions. The type must be one the factory knows.
    KORVO_PageLayer* start(int type) {
        Director::getInstance()->runWithScene(GameManager::sharedInstance()->getScene(type, false));
        step(kFrame);
        trace_.clearLines();
        return page();
    }
    // Input can be blocked in two places, the shared dispatcher and the page's own back-key flag,
    // and a page counts as ready when both are on.
    static bool interactive(KORVO_PageLayer* layer) {
        return Director::getInstance()->getEventDispatcher()->isEnabled() && layer->isKeyBackButtonEnabled();
    }
    // The front-most node of that name in the page's tree.
    static engine::Node* find(engine::Node* node, const std::string& name) {
        // Walks children from last to first and before the node itself, so when a name occurs
        // twice the later child wins over the earlier and a descendant over its ancestor. Null
        // when the name is absent.
        const auto& children = node->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (engine::Node* found = find(*it, name)) return found;
        return node->getName() == name ? node : nullptr;
    }
    // The first touch object below `node` showing `picture`.
    static engine::Node* findTouchable(engine::Node* node, const std::string& picture) {
        // Goes the other way from find: children in order, each one before what lies below it. The
        // starting node itself is not considered.
        for (engine::Node* child : node->getChildren()) {
            if (auto* object = dynamic_cast<KORVO_TouchObject*>(child); object && object->getfilename() == picture)
                return child;
            if (engine::Node* below = findTouchable(child, picture)) return below;
        }
        return nullptr;
    }
    // A tap on the middle of the page's node of that name (a button's field), or of the button
    // showing that picture; false when there is none. The map's "pedina.png" opens the pawn's
    // site, as a tap through the pawn onto its heap would.
    bool tap(KORVO_PageLayer* layer, const std::string& name) {
        if (auto* map = dynamic_cast<ArchPageLayer*>(layer); map && name == "pedina.png") {
            if (!map->getPedina() || map->getCunette().empty()) return false;
            map->cunettaClick(map->getCunette().front());
            return true;
        }
        // A node name takes precedence over a picture, so the picture search runs only for a
        // string that no node bears.
        engine::Node* button = find(layer, name);
        if (!button) button = findTouchable(layer, name);
        if (!button) return false;
        // The middle is taken in the button's own space and then converted, so the position and
        // scale of the button and its parents are accounted for.
        const engine::Vec2 at = button->convertToWorldSpace(
            {button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f});
        // Finger down and up go out at the same point with no frame between them. The true
        // returned below says that the touch was sent, not that the button reacted.
        input_.touchDown(1, at);
        input_.touchUp(1, at);
        return true;
    }
    // Sends the release without a press before it, so the pages have to react to the key going up.
    static void backKey() {
        engine::EventKeyboard released(engine::KeyCode::Back, false);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    }

    static inline std::filesystem::path assets_;
    engine::Trace trace_;
    engine::TouchInput input_;
};

TEST_F(SceneFactoryTest, EveryTypeGivesItsPageAloneInAScene) {
    GameManager* manager = GameManager::sharedInstance();
    EXPECT_EQ(manager->getMainScene(), GameManager::SceneGameSelector);
    EXPECT_EQ(KORVO_GameManager::shared(), manager) << "the frame reaches the factory through its base";
    // Counts through the types by number, relying on their values being consecutive. The scenes
    // are built and inspected but not run, so this shows a page's state before it enters.
    for (int type = GameManager::SceneMain; type <= GameManager::SceneGameSelector; ++type) {
        for (bool animate : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (animate ? " animated" : ""));
            engine::Scene* scene = manager->getScene(type, animate);
            ASSERT_NE(scene, nullptr);
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            auto* made = dynamic_cast<KORVO_PageLayer*>(scene->getChildren()[0]);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getDescription(), kPageClasses[type]);
            EXPECT_EQ(made->getEnablePageLayerAnimationOnEnter(), animate);
            // The home page, the puzzle menu and the map are not game actions.
            const bool action = type != GameManager::SceneGameSelector && type != GameManager::SceneMain &&
                                type != GameManager::SceneArch;
            EXPECT_EQ(made->getGameActionFlag(), action);
            EXPECT_FALSE(made->isKeyBackButtonEnabled()) << "off until the page is interactive";
        }
    }
}

TEST_F(SceneFactoryTest, TypesOutsideTheTableGiveNoScene) {
    // The capture has to exist before the calls, or their messages would be missed.
    engine::Log::Capture log;
    // The numbers are one below the first type, the first one past the last (6), and one far
    // outside.
    for (int type : {-1, 7, 42}) EXPECT_EQ(GameManager::sharedInstance()->getScene(type, true), nullptr) << type;
    EXPECT_TRUE(log.contains("no page for scene type 7"));
}

TEST_F(SceneFactoryTest, TheNavigationMap) {
    using G = GameManager;
    using P = KORVO_PageLayer;
    // One row is one way out of a page. The two last columns go together: a curtain comes with an
    // animated entry, a slide without one. Adding a button that leaves a page means adding a row,
    // with a trigger that tap() can find.
    const struct {
        int from;
        const char* trigger;  // a button's name, or "back key" / "pause back"
        int to;
        bool animateOnEnter;
        int transition;
    } rows[] = {
        {G::SceneGameSelector, "puzzleButton", G::SceneMain, false, P::TransitionSlideFromRight},
        {G::SceneGameSelector, "bonesButton", G::SceneArch, false, P::TransitionSlideFromBottom},
        {G::SceneMain, "backButton", G::SceneGameSelector, false, P::TransitionSlideFromLeft},
        {G::SceneMain, "back key", G::SceneGameSelector, false, P::TransitionSlideFromLeft},
        {G::SceneMain, "btn1.png", G::ScenePuzzle, true, P::TransitionCurtain},
        {G::ScenePuzzle, "backButton", G::SceneMain, true, P::TransitionCurtain},
        {G::ScenePuzzle, "pause back", G::SceneMain, true, P::TransitionCurtain},
        {G::ScenePuzzle, "paintButton", G::ScenePaint, true, P::TransitionCurtain},
        {G::ScenePaint, "backButton", G::SceneMain, true, P::TransitionCurtain},
        {G::ScenePaint, "pause back", G::SceneMain, true, P::TransitionCurtain},
        {G::SceneArch, "pedina.png", G::SceneDig, true, P::TransitionCurtain},
        {G::SceneArch, "btn_back.png", G::SceneGameSelector, false, P::TransitionSlideFromTop},
        {G::SceneArch, "back key", G::SceneGameSelector, false, P::TransitionSlideFromTop},
        {G::SceneDig, "btn_back.png", G::SceneArch, true, P::TransitionCurtain},
        {G::SceneDig, "pause back", G::SceneArch, true, P::TransitionCurtain},
        {G::SceneDig, "btn_forward.png", G::SceneBones, true, P::TransitionCurtain},
        {G::SceneBones, "btn_back.png", G::SceneArch, true, P::TransitionCurtain},
        {G::SceneBones, "pause back", G::SceneArch, true, P::TransitionCurtain},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(kPageClasses[row.from]) + " / " + row.trigger);
        // A fresh director for each row keeps a failed or unfinished switch from affecting the
        // next one.
        Director::reset();
        // Repeated for each row because the manager outlives the director's reset and an earlier
        // row may have changed the current dinosaur. The dig's "btn_forward.png" row depends on
        // this flag.
        GameManager::sharedInstance()->setDinoFounded(true);
        KORVO_PageLayer* from = start(row.from);
        ASSERT_NE(from, nullptr);
        ASSERT_TRUE(interactive(from));
        // The puzzle menu's buttons glide in before they are where a finger finds them.
        if (row.from == G::SceneMain) step(3.1f);
        const std::string trigger = row.trigger;
        if (trigger == "back key")
            backKey();
        else if (trigger == "pause back")
            from->pauseBtnBackClick(nullptr);
        else
            ASSERT_TRUE(tap(from, trigger)) << "no such button";
        // The map slides home before it leaves.
        if (row.from == G::SceneArch && row.to == G::SceneGameSelector) step(0.45f);

        const auto switches = trace_.events("runScene");
        // Exactly one switch: a trigger that fired twice would ask for the page twice and fail
        // here.
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0]["from"], kPageClasses[row.from]);
        EXPECT_EQ(switches[0]["to"], row.to);
        EXPECT_EQ(switches[0]["animateOnEnter"], row.animateOnEnter);
        EXPECT_EQ(switches[0]["transition"], row.transition);

        // At 63 frames after the trigger, an animated page must still have its curtain, so this
        // time can't be lengthened freely.
        step(1.05f);
        KORVO_PageLayer* shown = page();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getDescription(), kPageClasses[row.to]);
        EXPECT_EQ(shown->getCurtainA() != nullptr, row.animateOnEnter) << "the curtain opens over the new page";
        // Another 72 frames, 2.25 seconds in all, is the time within which the new page must
        // accept input.
        step(1.2f);
        EXPECT_TRUE(interactive(page()));
        for (const auto& event : trace_.events("analytics"))
            EXPECT_NE(event.value("category", ""), "Error") << "no error on the way: " << event.dump();
    }
}

TEST_F(SceneFactoryTest, ADinosaurChosenOnTheMenuOrTheMapIsTheCurrentOne) {
    for (const auto& [from, trigger] :
         {std::pair{GameManager::SceneMain, "btn1.png"}, std::pair{GameManager::SceneArch, "pedina.png"}}) {
        Director::reset();
        // Starting from 0 makes the change to 1 visible; in the second round the key would
        // otherwise still be 1 from the first.
        GameManager::sharedInstance()->setKey(0);
        KORVO_PageLayer* shown = start(from);
        // The wait is for the menu's gliding buttons; the map's turn goes through the same code
        // and simply waits too.
        step(3.1f);
        ASSERT_TRUE(tap(shown, trigger));
        // Read with no frame in between: the key must be set by the tap itself, since the next
        // page is chosen by it.
        EXPECT_EQ(GameManager::sharedInstance()->getKey(), 1) << trigger;
    }
}

TEST_F(SceneFactoryTest, BackKeyOnPagesThatDoNotLeave) {
    // The map and the puzzle menu are absent because the back key does leave them; they have "back
    // key" rows in the navigation table. Here the home page opens an overlay and the others their
    // pause panel.
    const struct {
        int page;
        const char* asked;
    } rows[] = {{GameManager::SceneGameSelector, "overlay"},
                {GameManager::SceneDig, "showPausePanel"},
                {GameManager::SceneBones, "showPausePanel"},
                {GameManager::ScenePuzzle, "showPausePanel"},
                {GameManager::ScenePaint, "showPausePanel"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(kPageClasses[row.page]);
        Director::reset();
        KORVO_PageLayer* shown = start(row.page);
        backKey();
        EXPECT_TRUE(trace_.events("runScene").empty());
        // Exactly one event, so a key press handled twice, say by the page and again by a child,
        // would fail.
        EXPECT_EQ(trace_.events(row.asked).size(), 1u);
        EXPECT_FALSE(shown->isLeaving());
    }
}

TEST_F(SceneFactoryTest, AnExpeditionRoundTripFreesEveryPage) {
    // These counters are static and run on through the whole program, so the test compares
    // differences and not totals.
    const int added = KORVO_Layer::addedLayer;
    const int removed = KORVO_Layer::removedLayer;
    ASSERT_TRUE(tap(start(GameManager::SceneGameSelector), "bonesButton"));
    // The slide to the map gets 1.7 seconds; the steps below take 2.2, because a curtain has to
    // close and open, and the map slides home before it leaves. A tap sent before the page is
    // interactive would be lost.
    step(1.7f);
    ASSERT_TRUE(tap(page(), "pedina.png"));
    // A dinosaur found before: the dig can be skipped by its small forward button.
    GameManager::sharedInstance()->setDinoFounded(true);
    step(2.2f);
    ASSERT_TRUE(tap(page(), "btn_forward.png"));
    step(2.2f);
    ASSERT_TRUE(tap(page(), "btn_back.png"));
    step(2.2f);
    ASSERT_TRUE(tap(page(), "btn_back.png"));
    step(2.2f);
    ASSERT_EQ(page()->getDescription(), "GameSelectorPageLayer");
    // Six pages were entered: home, map, dig, bones, map, home. Five have gone and the last is
    // still on screen, until the reset below removes it and the counts meet. A page leaked on the
    // way would leave the second number short.
    EXPECT_EQ(KORVO_Layer::addedLayer - added, 6);
    EXPECT_EQ(KORVO_Layer::removedLayer - removed, 5);
    Director::reset();
    EXPECT_EQ(KORVO_Layer::removedLayer - removed, 6);
}

TEST_F(SceneFactoryTest, PicturesOfAPageLeftBehindLeaveTheCacheAtTheNextSwitch) {
    // Every page and dinosaur seen used to keep its pictures until the end: +60 % of resident
    // memory over a few hundred random events.
    const engine::TextureCache& cache = engine::TextureCache::getInstance();
    ASSERT_TRUE(tap(start(GameManager::SceneGameSelector), "bonesButton"));
    step(1.7f);
    ASSERT_EQ(page()->getDescription(), "ArchPageLayer");
    // Shows that the picture was in the cache to begin with; without this the null check at the
    // end could pass for the wrong reason.
    ASSERT_NE(cache.getTextureForKey(ArchPageLayer::MAP_PICTURE), nullptr);
    ASSERT_TRUE(tap(page(), "btn_back.png"));
    step(2.2f);
    // The map has been left, but the cache is not checked yet: its pictures have to be gone after
    // the following switch, not after this one.
    ASSERT_EQ(page()->getDescription(), "GameSelectorPageLayer");
    ASSERT_TRUE(tap(page(), "puzzleButton"));
    step(2.2f);
    ASSERT_EQ(page()->getDescription(), "mainPageLayer");
    EXPECT_EQ(cache.getTextureForKey(ArchPageLayer::MAP_PICTURE), nullptr);
    // The counterpart of the check above: clearing must spare what the page on screen uses, or
    // emptying the whole cache would pass.
    EXPECT_NE(cache.getTextureForKey("bg_main_puzzle.jpg"), nullptr) << "the puzzle menu keeps its own";
}

}  // namespace
