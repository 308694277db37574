/*
 * Checks the JSON picture of a scene tree that scripts rely on to find and tap nodes. The fixture
 * builds a small tree, a scene holding a board that holds a sprite, with its image written to a
 * temporary asset folder, and each test adds what it needs. The tests then compare the dump, the
 * search for the front-most node and the world boxes with values worked out by hand from
 * positions, anchors and scales. The last two tests drive the Director frame by frame, so that a
 * dump is taken in the middle of a transition. The GL context must exist before the sprite is
 * created and go last.
 */
#include "host/SceneDump.h"

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "KORVO/KORVO_SkeletonNode.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"
#include "engine/transitions/TransitionFade.h"
#include "engine/transitions/TransitionSlideIn.h"
#include "skeleton/SkeletonNode.h"

namespace {

using nlohmann::json;

// A scene with a sprite from the asset folder, a label and plain nodes, on an offscreen GL context.
class SceneDumpTest : public ::testing::Test {
protected:
    // As the host does: the GL library stays loaded until the process ends, so what the driver keeps
    // until exit is not reported as leaks of an unloaded library.
    static void SetUpTestSuite() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);
    }

    // The order counts: the GL context first, then the picture on disk and the asset root, and
    // only then the sprite that loads it. A failed ASSERT leaves the later members null or empty,
    // which TearDown() allows for.
    void SetUp() override {
        context = engine::GLContext::create();
        ASSERT_TRUE(context) << "needs SDL_VIDEODRIVER=offscreen";
        std::string pattern = (std::filesystem::temp_directory_path() / "ossavale-dump-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so it needs the string's writable buffer, and
        // `pattern` then holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        assets = pattern;
        std::filesystem::create_directories(assets + "/bones");
        engine::Image picture(8, 4);
        picture.fill({200, 100, 50, 255});
        ASSERT_TRUE(picture.saveToPng(assets + "/bones/femur.png"));
        engine::FileUtils::getInstance().setAssetRoot(assets);
        engine::FileUtils::getInstance().setSearchPaths({""});

        scene = engine::Scene::create();
        // The test keeps its own reference, so the scene outlives the Director's replacing it;
        // TearDown() gives it back.
        scene->retain();
        board = engine::Node::create();
        board->setName("board");
        board->setPosition(100.f, 50.f);
        board->setScale(2.f);
        // The z order is 1 and the tag 7.
        scene->addChild(board, 1, 7);

        femur = engine::Sprite::create("bones/femur.png");
        ASSERT_NE(femur, nullptr);
        femur->setAnchorPoint({0.5f, 0.5f});
        femur->setPosition(10.f, 10.f);
        femur->setOpacity(128);
        board->addChild(femur, 0);
    }
    // Runs even when SetUp() stopped early, hence the checks on `scene` and `assets`. Scenes, the
    // skeleton cache and textures are let go while the context still exists, because GL objects
    // can only be deleted with their context current.
    void TearDown() override {
        if (scene) scene->release();
        engine::Director::reset();
        skeleton::SkeletonNode::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setAssetRoot("");
        std::error_code ignored;
        // The overload with an error code does not throw if the folder cannot be removed.
        if (!assets.empty()) std::filesystem::remove_all(assets, ignored);
        context.reset();
    }

    // The size of 10 by 10 gives the node a box to measure, since a plain node has no picture to
    // take one from.
    engine::Node* addNamed(engine::Node* parent, const std::string& name, int z, engine::Vec2 at) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        node->setContentSize({10.f, 10.f});
        node->setPosition(at);
        parent->addChild(node, z);
        return node;
    }

    std::unique_ptr<engine::GLContext> context;
    std::string assets;
    engine::Scene* scene = nullptr;
    // This and `femur` point into the tree under `scene`; the test holds no reference of its own
    // to them.
    engine::Node* board = nullptr;
    engine::Sprite* femur = nullptr;
};

TEST_F(SceneDumpTest, NodesCarryClassNameTagTextureBoxZVisibilityAndOpacity) {
    engine::Label* label = engine::Label::createWithSystemFont("Ciao", "DejaVu Sans", 20.f);
    ASSERT_NE(label, nullptr);
    label->setName("greeting");
    label->setVisible(false);
    board->addChild(label, -1);

    const json dump = host::SceneDump::toJson(*scene);
    EXPECT_EQ(dump["class"], "Scene");
    ASSERT_EQ(dump["children"].size(), 1u);
    const json& boardJson = dump["children"][0];
    EXPECT_EQ(boardJson["class"], "Node");
    EXPECT_EQ(boardJson["name"], "board");
    EXPECT_EQ(boardJson["tag"], 7);
    EXPECT_EQ(boardJson["z"], 1);
    EXPECT_FALSE(boardJson.contains("texture"));
    EXPECT_FALSE(boardJson.contains("text"));

    ASSERT_EQ(boardJson["children"].size(), 2u);
    // Drawing order: the label (z -1) before the sprite.
    const json& labelJson = boardJson["children"][0];
    EXPECT_EQ(labelJson["class"], "Label");
    EXPECT_EQ(labelJson["text"], "Ciao");
    EXPECT_EQ(labelJson["visible"], false);
    EXPECT_EQ(labelJson["z"], -1);

    const json& femurJson = boardJson["children"][1];
    EXPECT_EQ(femurJson["class"], "Sprite");
    EXPECT_EQ(femurJson["texture"], "bones/femur.png") << "relative to the asset root";
    EXPECT_EQ(femurJson["opacity"], 128);
    EXPECT_EQ(femurJson["visible"], true);
    EXPECT_EQ(femurJson["tag"], -1);
    // (10, 10) with anchor (0.5, 0.5) and size 8x4 in a parent at (100, 50) scaled 2.
    EXPECT_EQ(femurJson["box"], json::parse("[112.0, 66.0, 16.0, 8.0]"));
    EXPECT_EQ(femurJson["children"], json::array());
    // The scene, the board, the label and the sprite: the hidden label counts too.
    EXPECT_EQ(host::SceneDump::countNodes(*scene), 4u);
}

// Two nodes share a name and differ in z, so the one drawn later is found until it is hidden.
TEST_F(SceneDumpTest, FindsTheFrontMostVisibleMatch) {
    engine::Node* back = addNamed(scene, "egg", 1, {0.f, 0.f});
    engine::Node* front = addNamed(scene, "egg", 5, {50.f, 0.f});
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "egg"), front);
    front->setVisible(false);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "egg"), back);

    // A visible node under a hidden parent is hidden too.
    engine::Node* inside = addNamed(front, "nest", 0, {0.f, 0.f});
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "nest"), nullptr);
    front->setVisible(true);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "nest"), inside);

    // A child behind its parent (z < 0) is drawn first, so the parent is in front of it.
    engine::Node* parent = addNamed(scene, "rock", 9, {0.f, 0.f});
    addNamed(parent, "rock", -1, {0.f, 0.f});
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "rock"), parent);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "missing"), nullptr);
}

// A name matches a whole path or its last parts after a slash. "mur.png" ends the path as well,
// but starts in the middle of a file name. A label's text must match in full.
TEST_F(SceneDumpTest, MatchesTextureFilesByWholePathPartsAndLabelsByText) {
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "bones/femur.png"), femur);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "femur.png"), femur);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "mur.png"), nullptr) << "only whole file names match";

    engine::Label* label = engine::Label::createWithSystemFont("Gioca", "DejaVu Sans", 20.f);
    ASSERT_NE(label, nullptr);
    scene->addChild(label, 3);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "Gioca"), label);
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "Gioc"), nullptr);
}

TEST_F(SceneDumpTest, ACharactersBoxIsWhatItsSkeletonDraws) {
    // The skeleton files come from the build's asset folder, so they must have been built before
    // this test runs. The temporary asset root stays as it is.
    engine::FileUtils::getInstance().addSearchPath(std::string(OSSAVALE_BINARY_DIR) + "/assets");
    KORVO_SkeletonNode* logo = KORVO_SkeletonNode::create("LogoSkeleton.json", "LogoSkeleton.atlas", true);
    ASSERT_NE(logo, nullptr);
    logo->setName("logo");
    logo->setPosition(300.f, 200.f);
    board->addChild(logo, 4);
    auto boxOf = [&] {
        const json dump = host::SceneDump::toJson(*scene);
        // Children are listed in drawing order, so the logo at z 4 comes after the sprite at z 0
        // and is the last.
        const json& character = dump["children"][0]["children"].back();
        EXPECT_EQ(character["name"], "logo");
        EXPECT_EQ(character["children"][0]["box"], character["box"]) << "the skeleton inside draws the same";
        return std::vector<double>(character["box"].begin(), character["box"].end());
    };
    const std::vector<double> box = boxOf();
    ASSERT_EQ(box.size(), 4u);
    EXPECT_GT(box[2], 10.0);
    EXPECT_GT(box[3], 10.0);

    // It follows the character and its parent's scale (2) like any box.
    logo->setPosition(350.f, 210.f);
    const std::vector<double> moved = boxOf();
    // The logo moved by 50 and 10 in the board's space, which the scale of 2 turns into 100 and 20
    // on the screen. The size must stay the same, as only the position changed.
    EXPECT_NEAR(moved[0], box[0] + 100.0, 1e-2);
    EXPECT_NEAR(moved[1], box[1] + 20.0, 1e-2);
    EXPECT_NEAR(moved[2], box[2], 1e-2);

    // A script taps it by name in the middle of what it draws.
    EXPECT_EQ(host::SceneDump::findFrontMost(*scene, "logo"), logo);
    const engine::Vec2 middle = host::SceneDump::worldBoxOf(*logo).center();
    EXPECT_NEAR(middle.x, moved[0] + moved[2] / 2, 1e-2);
    EXPECT_NEAR(middle.y, moved[1] + moved[3] / 2, 1e-2);
}

TEST_F(SceneDumpTest, ADumpDuringATransitionHoldsBothScenesWhereTheyAreDrawn) {
    engine::Director& director = *engine::Director::getInstance();
    director.setWinSize({1024.f, 768.f});
    director.runWithScene(scene);
    // One frame makes the scene the running one before it is replaced.
    director.mainLoop(1.0 / 60.0);
    engine::Scene* incoming = engine::Scene::create();
    addNamed(incoming, "newcomer", 0, {100.f, 100.f});
    director.replaceScene(engine::TransitionSlideIn::create(1.f, incoming, engine::SlideEdge::Left));
    // About half of the one-second slide, so both scenes are partly on the screen.
    for (int i = 0; i < 31; ++i) director.mainLoop(1.0 / 60.0);

    // While it lasts, the transition itself is the running scene and holds both others as
    // children.
    auto* slide = dynamic_cast<engine::TransitionSlideIn*>(director.getRunningScene());
    ASSERT_NE(slide, nullptr);
    const json dump = host::SceneDump::toJson(*slide);
    EXPECT_EQ(dump["class"], "TransitionSlideIn");
    const float progress = slide->getProgress();
    ASSERT_GT(progress, 0.f);
    ASSERT_LT(progress, 1.f);
    EXPECT_NEAR(dump["progress"].get<double>(), progress, 1e-3);
    ASSERT_EQ(dump["children"].size(), 2u);
    const json& out = dump["children"][0];
    const json& in = dump["children"][1];
    EXPECT_EQ(out["transition"], "out");
    EXPECT_EQ(out["shown"], true);
    EXPECT_EQ(out["children"][0]["name"], "board");
    EXPECT_EQ(in["transition"], "in");
    EXPECT_EQ(in["shown"], true);
    ASSERT_EQ(in["children"].size(), 1u);
    EXPECT_EQ(in["children"][0]["name"], "newcomer");

    // Coming in from the left edge: both scenes are pushed right by what is left of the slide.
    const double left = 1024.0 * (1.0 - engine::TransitionSlideIn::easedAt(progress));
    EXPECT_NEAR(in["children"][0]["box"][0].get<double>(), 100.0 - left, 1e-2);
    EXPECT_NEAR(in["box"][0].get<double>(), -left, 1e-2);
    EXPECT_NEAR(out["box"][0].get<double>(), 1024.0 - left, 1e-2);
    EXPECT_NEAR(out["children"][0]["children"][0]["box"][0].get<double>(), 112.0 + 1024.0 - left, 1e-2)
        << "the femur, inside the board";
    // The transition, then the scene with its board and femur, then the incoming scene with its
    // newcomer.
    EXPECT_EQ(host::SceneDump::countNodes(*slide), 1u + 3u + 2u);

    // Together with the first 31 frames this is about 1.18 s, past the end of the slide. The
    // newcomer's box then carries no offset from the transition.
    for (int i = 0; i < 40; ++i) director.mainLoop(1.0 / 60.0);
    ASSERT_EQ(director.getRunningScene(), incoming);
    EXPECT_EQ(host::SceneDump::toJson(*incoming)["children"][0]["box"], json::parse("[100.0, 100.0, 10.0, 10.0]"));
}

TEST_F(SceneDumpTest, AFadeShowsOneSceneAtATime) {
    engine::Director& director = *engine::Director::getInstance();
    director.setWinSize({1024.f, 768.f});
    director.runWithScene(scene);
    director.mainLoop(1.0 / 60.0);
    engine::Scene* incoming = engine::Scene::create();
    director.replaceScene(engine::TransitionFade::create(1.f, incoming, {255, 255, 255}));
    // Ten frames are about 0.17 s of a one-second fade, well inside its first half.
    for (int i = 0; i < 10; ++i) director.mainLoop(1.0 / 60.0);
    json dump = host::SceneDump::toJson(*director.getRunningScene());
    ASSERT_EQ(dump["children"].size(), 2u);
    EXPECT_EQ(dump["children"][0]["transition"], "out");
    EXPECT_EQ(dump["children"][0]["shown"], true);
    EXPECT_EQ(dump["children"][1]["transition"], "in");
    EXPECT_EQ(dump["children"][1]["shown"], false) << "the first half fades the old scene out";
    // Forty frames in all, about 0.67 s: past the middle, where the scenes change places, but
    // before the end, so both children are still in the dump.
    for (int i = 0; i < 30; ++i) director.mainLoop(1.0 / 60.0);
    dump = host::SceneDump::toJson(*director.getRunningScene());
    ASSERT_EQ(dump["children"].size(), 2u);
    EXPECT_EQ(dump["children"][0]["shown"], false);
    EXPECT_EQ(dump["children"][1]["shown"], true);
}

}  // namespace
