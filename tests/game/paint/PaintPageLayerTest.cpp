// The paint page built on the game's own asset pack: its layout on each aspect class, with and
// without a stencil buffer, the pens, the brush chooser, magic, the eraser and saving.
#include "game/paint/PaintPageLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "KORVO/KORVO_BridgeDesktop.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_MaskedPaintNode.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_PaintNode.h"
#include "KORVO/KORVO_PopButtons.h"
#include "KORVO/KORVO_StageFixture.h"
#include "engine/menu/MenuItem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"
#include "game/menus/ScrollableMenu.h"

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

namespace fs = std::filesystem;

// Gives each test a desktop bridge that stores photos in a folder of the test's own and a magic
// setting that starts out absent. The page itself is not made here: a test calls open once it has
// set what the page should find, such as the photo permission.
class PaintPageTest : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        // The game's asset pack is searched along with the test's own folder, while everything
        // written goes below that folder, in data, so a test can look there for the stored canvas.
        engine::FileUtils::getInstance().setSearchPaths(
            {std::string(OSSAVALE_BINARY_DIR) + "/assets/", dir_.string() + "/"});
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string());
        // The setting outlives a page, so it is removed before and after each test. A value left
        // behind would decide whether the next page starts in magic.
        engine::Settings::getInstance().removeKey(PaintPageLayer::MAGIC_SETTING);
        KORVO_BridgeDesktop::Config config;
        config.photosDirectory = (dir_ / "photos").string();
        bridge = KORVO_BridgeDesktop::create(config);
        KORVO_Bridge::setSharedBridge(bridge);
        // Dinosaur 3 counts as chosen, as if its button in the menu had been tapped.
        GameManager::sharedInstance()->setKey(3);
    }
    void TearDown() override {
        // The shared bridge is taken away before the stage is torn down, so no later test finds
        // the bridge of this one.
        KORVO_Bridge::setSharedBridge(nullptr);
        engine::Settings::getInstance().removeKey(PaintPageLayer::MAGIC_SETTING);
        KorvoStage::TearDown();
    }

    // Window, render target and stencil limit have to be set before the page is created, because
    // it picks its bar and its paint mode from them while it is built. A failed build is recorded
    // and returned as null.
    PaintPageLayer* open(Size window, int stencilBits = 8) {
        engine::Director::getInstance()->setWinSize(window);
        renderer().setScreenTarget(kWidth, kHeight, window);
        renderer().setStencilBitsLimit(stencilBits);
        PaintPageLayer* page = PaintPageLayer::create();
        EXPECT_NE(page, nullptr);
        if (page) scene_->addChild(page);
        // Cleared last, so that sounds and bridge calls counted by a test come from what happened
        // after the page was opened.
        trace_.clearLines();
        return page;
    }
    size_t played(const std::string& file) const {
        size_t n = 0;
        for (const std::string& sound : sounds()) n += sound == file;
        return n;
    }
    std::vector<std::string> bridgeCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : trace_.events("bridge")) calls.push_back(call.value("op", ""));
        return calls;
    }
    size_t photos() const {
        // Iterating over a folder that does not exist would throw, so a folder not yet created
        // counts as no photos.
        if (!fs::exists(dir_ / "photos")) return 0;
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / "photos"), fs::directory_iterator()));
    }

    // Kept so that a test can change the photo permission, even after the page has been opened.
    KORVO_BridgeDesktop* bridge = nullptr;
};

// One window size together with the stencil bits the renderer may offer: 8 for a page with magic,
// 0 for one without.
struct LayoutCase {
    const char* name;
    Size window;
    int stencilBits;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class PaintPageLayoutTest : public PaintPageTest, public ::testing::WithParamInterface<LayoutCase> {};

// Checks a freshly opened page without running a frame, so the pens are measured at their starting
// place, before they fall in.
TEST_P(PaintPageLayoutTest, TheDrawingPensAndToolsFitTheScreen) {
    const LayoutCase& c = GetParam();
    PaintPageLayer* page = open(c.window, c.stencilBits);
    ASSERT_NE(page, nullptr);
    const float W = c.window.width, H = c.window.height;
    const bool stencil = c.stencilBits >= 8;
    EXPECT_EQ(page->isStencilCapable(), stencil);

    // The drawing: centred, 80 % of the screen in its limiting direction.
    engine::Sprite* drawing = page->getPaintNode()->getDrawing();
    ASSERT_NE(drawing, nullptr);
    const Size picture = drawing->getContentSize();
    // The picture is limited by its width when it is wider in shape than the screen, otherwise by
    // its height. A picture of 1000 x 500 on 1024 x 768 has ratio 2 against 1.33, so its scale
    // would be 0.8 * 1024 / 1000 = 0.8192.
    const float expectedScale =
        picture.width / picture.height > W / H ? 0.8f * W / picture.width : 0.8f * H / picture.height;
    EXPECT_NEAR(page->getDrawingScale(), expectedScale, 1e-4);
    const Rect box = drawing->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), W / 2.f, 0.5f);
    EXPECT_NEAR(box.getMidY(), H / 2.f, 0.5f);
    // Both directions are checked, since a scale taken from the wrong one would let the picture
    // outgrow its 80 % in the other.
    EXPECT_TRUE(box.size.width <= 0.8f * W + 0.5f && box.size.height <= 0.8f * H + 0.5f);
    EXPECT_EQ(page->getPaintNode()->getPaintModality(), PaintFree) << "magic starts off";

    // The bar: the wide one with the magic button only with a stencil; its tools never overlap.
    const std::string bar = page->getToolBar()->getTexture()->getPath();
    EXPECT_NE(bar.find(stencil ? "barra_dx2.png" : "barra_dx1.png"), std::string::npos) << bar;
    EXPECT_EQ(page->getMagicButton() != nullptr, stencil);
    const auto& tools = page->getToolBar()->getChildren();
    // The magic button is the fourth tool and is missing, not merely hidden, when there is no
    // stencil.
    ASSERT_EQ(tools.size(), stencil ? 4u : 3u);
    // The huge height is never compared: only the left and right edges count, so a tool may stand
    // taller than the bar.
    const Rect barRect{0.f, 0.f, page->getToolBar()->getContentSize().width, 1e9f};
    for (size_t i = 0; i < tools.size(); ++i) {
        const Rect a = tools[i]->getBoundingBox();
        EXPECT_GE(a.getMinX(), barRect.getMinX()) << i;
        EXPECT_LE(a.getMaxX(), barRect.getMaxX()) << i;
        // Starting at i + 1 visits each pair once and never compares a tool with itself: six pairs
        // for four tools, three for three.
        for (size_t j = i + 1; j < tools.size(); ++j) {
            const Rect b = tools[j]->getBoundingBox();
            // Two boxes are apart as soon as one lies wholly to one side of the other. Boxes that
            // share an edge count as apart.
            const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
                               b.getMaxY() <= a.getMinY();
            EXPECT_TRUE(apart) << "tools " << i << " and " << j;
        }
    }

    // The pens: further in on screens of 2:1 and wider; the window onto them covers a whole pen,
    // from where the selected one sticks out to the screen's edge.
    ScrollableMenu* pens = page->getPenMenu();
    const Size size = pens->getSize();
    const float ratio = W / H;
    // The position is the column's centre, so below 1.92 only a third of its width w shows, from W
    // - w / 3. On wider screens the left edge moves in to W - 3w / 4. Of the sizes used here only
    // 2160 x 1080, with ratio 2, is in the second group.
    EXPECT_NEAR(pens->getStartPosition().x, ratio < 1.92f ? W + size.width / 6.f : W - size.width / 4.f, 1e-3);
    const Rect scissor = pens->getScissorRect();
    // The extra sixth to the left leaves room for the selected pen, which sticks out by that much.
    // With the column at its start the clip begins at W - w / 2 on narrower screens and ends at W
    // + w / 2, past the screen's edge.
    EXPECT_NEAR(scissor.getMinX(), pens->getPositionX() - size.width / 2.f - size.width / 6.f, 1e-3);
    EXPECT_NEAR(scissor.size.width, size.width, 1e-3);
    EXPECT_GE(scissor.getMaxX(), W);
    EXPECT_NEAR(scissor.getMinY(), H / 4.f, 1e-3);
    EXPECT_NEAR(scissor.getMaxY(), H - H / 20.f, 1e-3);
    // Pens 1 to 16 only. The rubber is addressed as pen 17 but lives in a menu of its own, checked
    // next.
    EXPECT_EQ(pens->getChildrenCount(), 16u);
    // The rubber just below the column.
    ScrollableMenu* rubber = page->getRubberMenu();
    EXPECT_EQ(rubber->getChildrenCount(), 1u);
    EXPECT_FALSE(rubber->getScrollable());
    // The centre lies half a height below H / 4, so the top of the rubber meets the lower edge of
    // the pens' clip and neither covers the other.
    EXPECT_NEAR(rubber->getPositionY(), H / 4.f - rubber->getSize().height / 2.f, 1e-3);
    EXPECT_NEAR(rubber->getScissorRect().getMaxY(), H / 4.f, 1e-3);
}

// Four shapes with ratios 1.33, 1.6, 1.78 and 2, each with and without a stencil, so every layout
// rule is tried on both kinds of bar.
const LayoutCase kLayouts[] = {
    {"FourThree", {1024.f, 768.f}, 8},    {"FourThreeNoStencil", {1024.f, 768.f}, 0},
    {"SixteenTen", {1280.f, 800.f}, 8},   {"SixteenTenNoStencil", {1280.f, 800.f}, 0},
    {"SixteenNine", {1920.f, 1080.f}, 8}, {"SixteenNineNoStencil", {1920.f, 1080.f}, 0},
    {"TwoOne", {2160.f, 1080.f}, 8},      {"TwoOneNoStencil", {2160.f, 1080.f}, 0},
};
INSTANTIATE_TEST_SUITE_P(AspectClasses, PaintPageLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

TEST_F(PaintPageTest, TheOrangePenIsOutAtStartWithoutASound) {
    PaintPageLayer* page = open({1024.f, 768.f});
    EXPECT_EQ(page->getCurrentPen(), 9);
    EXPECT_EQ(page->getPaintNode()->getBrushColor(), (Color4B{255, 180, 0, 255}));
    // Long enough for the pens to finish falling in. The check after it shows that neither the
    // fall nor the first selection makes a sound.
    frames(3.2f);
    EXPECT_TRUE(sounds().empty());
    engine::MenuItem* pen9 = page->getPen(9);
    // Positions are local to the column: a resting pen is at 0, and the selected one is pulled out
    // to the left by a sixth of its width.
    EXPECT_NEAR(pen9->getPositionX(), -pen9->getBoundingBox().size.width / 6.f, 1e-3);
    EXPECT_EQ(page->getPen(8)->getPositionX(), 0.f);
    // The pens have fallen in: the column rests between its spring-back limits.
    ScrollableMenu* pens = page->getPenMenu();
    EXPECT_NEAR(pens->getPositionY(), pens->getStartPosition().y + pens->getSize().height / 3.5f, 1e-2);
}

// Calls the click handler directly, so no scrolling or touch dispatch takes part. The brush
// changes in the middle show that the rubber is a state of its own that has to be carried over to
// the new brush.
TEST_F(PaintPageTest, PensChooseTheColourAndTheRubberOutlivesABrushChange) {
    PaintPageLayer* page = open({1024.f, 768.f});
    KORVO_MaskedPaintNode* paint = page->getPaintNode();
    // The pen in use again: its sound, nothing moves.
    page->paintClickCallback(page->getPen(9));
    EXPECT_EQ(played("tap2_fase1.mp3"), 1u);
    EXPECT_EQ(page->getCurrentPen(), 9);

    page->paintClickCallback(page->getPen(17));
    EXPECT_TRUE(paint->getBrush()->isRubber());
    // The rubber's brush is white, the same colour as pen 6 gives. The colour alone therefore does
    // not tell the two apart; isRubber does.
    EXPECT_EQ(paint->getBrushColor(), (Color4B{255, 255, 255, 255}));
    // The other brush: its picture would end the rubber, the page keeps it.
    page->selectNewBrush(page->getPopButtons()->getActiveVariants()[1]);
    // Variant 1 is known by a step of 12 pixels and random rotation, variant 0 below by a step of
    // 4. The step shows that the brush really changed while the rubber stayed on.
    EXPECT_EQ(paint->getBrush()->getPixelStep(), 12);
    EXPECT_TRUE(paint->getBrush()->getRandomRotation());
    EXPECT_TRUE(paint->getBrush()->isRubber());
    page->selectNewBrush(page->getPopButtons()->getActiveVariants()[0]);
    EXPECT_EQ(paint->getBrush()->getPixelStep(), 4);
    EXPECT_TRUE(paint->getBrush()->isRubber());

    page->paintClickCallback(page->getPen(3));
    // Only choosing a coloured pen ends the rubber.
    EXPECT_FALSE(paint->getBrush()->isRubber());
    EXPECT_EQ(paint->getBrushColor(), (Color4B{57, 59, 224, 255}));
    EXPECT_EQ(page->getCurrentPen(), 3);
    // Gives the old pen time to slide back and the new one time to come out. Right after the click
    // the positions would still be on their way.
    frames(0.6f);
    EXPECT_EQ(page->getPen(9)->getPositionX(), 0.f) << "the previous pen went back";
    EXPECT_LT(page->getPen(3)->getPositionX(), 0.f);
    // Every pen in turn gives its colour, opaque, and none of them erases.
    const Color4B colours[] = {{0, 0, 0, 255},      {136, 136, 135, 255}, {57, 59, 224, 255},  {0, 153, 255, 255},
                               {0, 246, 255, 255},  {255, 255, 255, 255}, {255, 255, 0, 255},  {255, 227, 69, 255},
                               {255, 180, 0, 255},  {255, 12, 0, 255},    {214, 76, 150, 255}, {255, 153, 204, 255},
                               {148, 101, 25, 255}, {219, 172, 109, 255}, {24, 215, 87, 255},  {0, 150, 52, 255}};
    // Pens count from 1 and the table from 0: pen 9 reads entry 8, {255, 180, 0, 255}, the orange
    // the page starts with.
    for (int pen = 1; pen <= 16; ++pen) {
        page->paintClickCallback(page->getPen(pen));
        EXPECT_EQ(paint->getBrushColor(), colours[pen - 1]) << "pen " << pen;
        EXPECT_FALSE(paint->getBrush()->isRubber()) << "pen " << pen;
    }
}

TEST_F(PaintPageTest, ADragOfThePenColumnChoosesNoPenButTheRubberStillWorks) {
    PaintPageLayer* page = open({1024.f, 768.f});
    frames(3.2f);
    ScrollableMenu* pens = page->getPenMenu();
    engine::MenuItem* pen12 = page->getPen(12);
    // A fifth of the way in from the pen's left edge. At this window's ratio the centre of the
    // column lies beyond the right edge of the screen, so a touch on the middle of a pen would not
    // do.
    const Vec2 on =
        pen12->convertToWorldSpace({pen12->getContentSize().width * 0.2f, pen12->getContentSize().height / 2.f});
    // If the point lay outside the visible part of the column, the drag would miss it and the test
    // would pass without showing anything.
    ASSERT_TRUE(pens->getScissorRect().containsPoint(on));
    input_.touchDown(1, on);
    // A move of 60 pixels is enough to turn the touch into a scroll, and lifting the finger
    // afterwards must not count as a tap.
    input_.touchMove(1, {on.x, on.y - 60.f});
    input_.touchUp(1, {on.x, on.y - 60.f});
    EXPECT_FALSE(pens->getIsTap());
    EXPECT_EQ(page->getCurrentPen(), 9) << "a scroll is not a choice";
    // The pen column still says that its last touch was no tap. The rubber must not be held back
    // by this, as it belongs to another menu.
    page->paintClickCallback(page->getPen(17));
    EXPECT_EQ(page->getCurrentPen(), 17);
}

TEST_F(PaintPageTest, NoPaintWhileTheBrushRowIsOut) {
    PaintPageLayer* page = open({1024.f, 768.f});
    KORVO_PopButtons* brushes = page->getPopButtons();
    ASSERT_TRUE(brushes->showPopButtons());
    // Painting is blocked as soon as the row is asked for, before it has finished coming out, so a
    // touch meant for a brush leaves no stroke.
    EXPECT_FALSE(page->getPaintNode()->getBrush()->getEnablePaint());
    frames(0.6f);
    // Clicking an option both changes the brush and allows painting again. The step of 12 is the
    // one variant 1 has.
    brushes->onBtnPopClick(brushes->getOptions()[1]);
    EXPECT_TRUE(page->getPaintNode()->getBrush()->getEnablePaint());
    EXPECT_EQ(page->getPaintNode()->getBrush()->getPixelStep(), 12) << "choice 2 is preset 1";
}

// Follows one setting through several pages. The overlay is visible while magic is off, and the
// setting is stored the same way round: false stands for magic on.
TEST_F(PaintPageTest, MagicIsSwitchedRememberedAndOfferedOnlyWithAStencil) {
    PaintPageLayer* page = open({1024.f, 768.f});
    ASSERT_NE(page->getMagicButton(), nullptr);
    EXPECT_TRUE(page->getMagicOverlay()->isVisible());
    page->buttonMagicCallback(page->getMagicButton());
    EXPECT_EQ(page->getPaintNode()->getPaintModality(), PaintMagic);
    EXPECT_FALSE(page->getMagicOverlay()->isVisible());
    EXPECT_EQ(played("sole.mp3"), 1u);
    // The default of true is the opposite of what is expected, so the check fails if nothing was
    // stored. The last check of this test uses false for the same reason.
    EXPECT_FALSE(engine::Settings::getInstance().getBool(PaintPageLayer::MAGIC_SETTING, true));

    // The next visit starts in magic; without a stencil it paints freely whatever the setting says.
    page->removeFromParent();
    // A second page, opened after the first has left the scene, can know about magic only from the
    // stored setting.
    EXPECT_EQ(open({1024.f, 768.f})->getPaintNode()->getPaintModality(), PaintMagic);
    EXPECT_EQ(open({1024.f, 768.f}, 0)->getPaintNode()->getPaintModality(), PaintFree);

    // This page starts in magic again, so the visit without a stencil did not overwrite the
    // setting, and the button now switches magic off.
    PaintPageLayer* again = open({1024.f, 768.f});
    again->buttonMagicCallback(again->getMagicButton());
    EXPECT_EQ(again->getPaintNode()->getPaintModality(), PaintFree);
    EXPECT_TRUE(again->getMagicOverlay()->isVisible());
    EXPECT_TRUE(engine::Settings::getInstance().getBool(PaintPageLayer::MAGIC_SETTING, false));
}

TEST_F(PaintPageTest, TheEraserAsksFirst) {
    PaintPageLayer* page = open({1024.f, 768.f});
    page->buttonEraseCallback(nullptr);
    KORVO_MessageBox* box = nullptr;
    // A message box is an ordinary child of the page, so it is found by its type.
    for (engine::Node* child : page->getChildren())
        if (auto* found = dynamic_cast<KORVO_MessageBox*>(child)) box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 103);
}

// What the player answered about photos, and what should be seen after pressing save.
struct SaveCase {
    const char* name;
    KORVO_BridgeDesktop::Permission permission;
    size_t photosSaved;
    // True only when the refusal itself brings up a box. A successful save shows a notice of the
    // same class, which the test allows for separately.
    bool privacyBox;
};
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class PaintPageSaveTest : public PaintPageTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PaintPageSaveTest, SavesOnlyWithThePermission) {
    const SaveCase& c = GetParam();
    bridge->setPhotoPermission(c.permission);
    // A small window keeps the saved picture small and its size easy to check.
    PaintPageLayer* page = open({320.f, 240.f});
    page->buttonSaveCallback(nullptr);
    frames(0.7f);
    EXPECT_EQ(photos(), c.photosSaved);
    bool privacy = false;
    for (engine::Node* child : page->getChildren()) privacy |= dynamic_cast<KORVO_MessageBox*>(child) != nullptr;
    // For NotYetAsked both sides are false: nothing is saved and no box is shown while the
    // question is open.
    EXPECT_EQ(privacy, c.privacyBox || c.photosSaved > 0) << "a box for the refusal, or the saving notice";
    if (c.photosSaved > 0) {
        const auto calls = trace_.events("bridge");
        bool grabbed = false;
        for (const auto& call : calls)
            if (call.value("op", "") == "takeScreenshot") {
                // The flag proves that the call was found at all, as the check of its arguments
                // would not run without one. They are the size in bytes at 4 per pixel, 320 * 240
                // * 4 = 307200, then width and height.
                grabbed = true;
                EXPECT_EQ(call["args"], (nlohmann::json{320 * 240 * 4, 320, 240}));
            }
        EXPECT_TRUE(grabbed);
        // The folder was made for this test and holds the one photo expected here, so its first
        // entry is that photo.
        const fs::path saved = fs::directory_iterator(dir_ / "photos")->path();
        std::unique_ptr<engine::Image> photo = engine::Image::load(saved.string());
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->width(), 320);
        EXPECT_EQ(photo->height(), 240);
    }
}

// One row for each answer: only Granted stores a photo, only Denied calls for the box about the
// refusal.
const SaveCase kSaves[] = {
    {"Granted", KORVO_BridgeDesktop::Permission::Granted, 1, false},
    {"Denied", KORVO_BridgeDesktop::Permission::Denied, 0, true},
    {"NotYetAsked", KORVO_BridgeDesktop::Permission::Ask, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Permissions, PaintPageSaveTest, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SaveCase>& param) { return param.param.name; });

// The save is started once and stays pending while the permission is open. The answer that arrives
// later has to finish it without a second press.
TEST_F(PaintPageTest, AGrantAnsweredLaterSavesThen) {
    bridge->setPhotoPermission(KORVO_BridgeDesktop::Permission::Ask);
    PaintPageLayer* page = open({320.f, 240.f});
    page->buttonSaveCallback(nullptr);
    frames(0.7f);
    ASSERT_EQ(photos(), 0u);
    // The permission is changed before the response is delivered, so the bridge already grants
    // access when the page hears of the answer.
    bridge->setPhotoPermission(KORVO_BridgeDesktop::Permission::Granted);
    KORVO_Bridge::setResponse(6, 600);
    frames(0.7f);
    EXPECT_EQ(photos(), 1u);
}

TEST_F(PaintPageTest, TheSavedPictureIsBackgroundAndPaintingWithoutTheTools) {
    PaintPageLayer* page = open({320.f, 240.f});
    // The painting is clear for x from 0 to 159 and red from 160 on, so one picture shows both the
    // paint and the background behind it.
    page->getPaintNode()->renderScreenshot([] {
        engine::Image red(320, 240);
        red.fill({255, 0, 0, 255});
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 160; ++x) red.setPixel(x, y, {0, 0, 0, 0});
        return red;
    }());
    // Called directly, which leaves the button and the permission out of this test.
    page->saveScreenshot();
    // Has to stop the test on failure, since reading the first entry of an empty folder is
    // undefined.
    ASSERT_EQ(photos(), 1u);
    std::unique_ptr<engine::Image> photo =
        engine::Image::load(fs::directory_iterator(dir_ / "photos")->path().string());
    ASSERT_NE(photo, nullptr);
    // Bottom-right corner: under the tool bar on screen, red paint in the picture.
    EXPECT_TRUE(colorNear(photo->pixel(315, 235), {255, 0, 0, 255}));
    // Top-left corner: under the back button on screen, the background in the picture.
    const Color4B corner = photo->pixel(4, 4);
    // Nothing was painted here, yet the photo has to be opaque: the background fills what the
    // painting leaves clear.
    EXPECT_EQ(corner.a, 255);
    EXPECT_FALSE(colorNear(corner, {255, 0, 0, 255}, 40));
}

// Sends the two notifications the page gets when the app is left and entered again. Going to the
// background writes the canvas to a file and empties it; coming back fills it again.
TEST_F(PaintPageTest, ThePaintingSurvivesTheBackground) {
    PaintPageLayer* page = open({320.f, 240.f});
    engine::Image paint(320, 240);
    paint.fill({0, 0, 255, 255});
    page->getPaintNode()->renderScreenshot(paint);
    engine::NotificationCenter::getInstance()->postNotification(KORVO_PageLayer::NOTIFY_ENTER_BACKGROUND);
    EXPECT_TRUE(fs::exists(dir_ / "data" / KORVO_MaskedPaintNode::CANVAS_FILE));
    // The empty pixel matters for the last check: the blue seen there must have been restored and
    // cannot be left over from before.
    EXPECT_EQ(page->getPaintNode()->getRenderTexture()->readPixel(100, 100).a, 0);
    engine::NotificationCenter::getInstance()->postNotification(KORVO_PageLayer::NOTIFY_ENTER_FOREGROUND);
    // One frame runs between the notification and the reading, so the restored canvas may be drawn
    // during that frame.
    frames(1.f / 60.f);
    EXPECT_TRUE(colorNear(page->getPaintNode()->getRenderTexture()->readPixel(100, 100), {0, 0, 255, 255}));
}

}  // namespace
