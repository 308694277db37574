/*
 * Drives the bones page the way a player does and checks its layout, snapping, scoring, saved
 * progress, celebration, AR flow and notebook. A test opens a page through the fixture, moves
 * bones with takeOut and place or calls a page method directly, then lets time pass with frames.
 * Results are read from the page itself, from files in the data folder and from the trace, whose
 * sounds, bridge calls and file writes pile up until clearLines. Opening a page doesn't remove the
 * one before, so tests that open several take each one off the scene first.
 */
#include "game/bones/BonesPageLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_MessageBox.h"
#include "game/bones/BonesPageFixture.h"
#include "game/bones/InfoDinoPanel.h"
#include "game/bones/modelPackConfig.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Ratios 1.33, 1.6, 1.78 and 2.0. Just the last passes the 1.92 limit of the wide layout, so both
// layouts are covered.
const Size kAspects[] = {{1024.f, 768.f}, {1280.f, 800.f}, {1920.f, 1080.f}, {2160.f, 1080.f}};

// The casts keep the name short: std::to_string on a float would give "1024.000000x768.000000".
std::string windowName(Size window) {
    return std::to_string(static_cast<int>(window.width)) + "x" + std::to_string(static_cast<int>(window.height));
}

// The piece's box on screen.
Rect screenBox(engine::Node* piece) {
    // Opposite corners go through the full world transform. A flip or a half turn can swap them,
    // hence the min and abs below. For a tilted piece this would be the box of its diagonal, not
    // of its outline.
    const Vec2 a = piece->convertToWorldSpace({0.f, 0.f});
    const Vec2 b = piece->convertToWorldSpace({piece->getContentSize().width, piece->getContentSize().height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Half a unit of slack on each side absorbs rounding from the chain of scales and offsets, so a
// piece lying exactly on the edge still counts as inside.
bool contains(const Rect& outer, const Rect& inner) {
    const float slack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMinY() >= outer.getMinY() - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

class BonesPageLayerTest : public BonesPageFixture {
protected:
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // page can read the file straight after. Any earlier content is replaced.
    void writeProgress(const std::string& text) { std::ofstream(dir_ / "data" / GameManager::PROGRESS_FILE) << text; }
    // A file that doesn't exist reads as an empty text, so a search in it finds nothing and the
    // check that asked fails.
    std::string readData(const std::string& name) const {
        std::ifstream in(dir_ / "data" / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts writes since the last clearLines. The event's path has to equal the name exactly.
    size_t filesWritten(const std::string& name) const {
        size_t n = 0;
        for (const auto& event : trace_.events("file written")) n += event.value("path", "") == name;
        return n;
    }
    // Places the bones left in the tray, using finger 1 throughout. The list is taken once, before
    // the first bone moves, and a two-part bone greys both its thumbnails in one drop. The lock is
    // therefore asked again for each entry, or a thumbnail used up meanwhile would fail the
    // assertion.
    void winAll() {
        for (KORVO_TouchObject* thumbnail : openThumbnails())
            if (!thumbnail->getLocked()) {
                // A failed ASSERT leaves winAll only, not the test that called it; callers notice
                // through their own checks afterwards.
                ASSERT_TRUE(place(thumbnail)) << thumbnail->getfilename();
            }
    }
};

TEST_F(BonesPageLayerTest, LayoutFollowsTheWindowsShape) {
    for (Size window : kAspects) {
        SCOPED_TRACE(windowName(window));
        open(1, window);
        const float W = window.width, H = window.height;
        const bool wide = W / H >= 1.92f;
        // These are exact float comparisons, so the expressions have to round as the page's own
        // do. Writing 0.845f * W for W - 0.155f * W could differ in the last bit.
        EXPECT_EQ(page_->getScrollRect().origin.x, (wide ? 0.83f : 0.865f) * W);
        EXPECT_EQ(page_->getScrollRect().size.width, 0.145f * W);
        EXPECT_EQ(page_->getSkeletonRect().size.width, W - 0.155f * W);
        EXPECT_EQ(tray()->getPosition(), page_->getScrollRect().origin);
        const Rect trayBack = page_->getTrayBackground()->getBoundingBox();
        EXPECT_NEAR(trayBack.getMaxX(), W, 0.5f);
        EXPECT_NEAR(trayBack.size.width, 0.145f * W * (wide ? 1.3f : 1.f), 0.5f);
        EXPECT_GE(page_->getNotebookButton()->getBoundingBox().getMinX(), W) << "off the right edge";
        EXPECT_LE(page_->getArButton()->getBoundingBox().getMaxX(), 0.f) << "off the left edge";
        EXPECT_EQ(page_->getNameLabel()->getString(), "Tyrannosaurus");
        ASSERT_NE(page_->getLengthLabel(), nullptr);
        EXPECT_EQ(page_->getLengthLabel()->getString(), "12 m");
        // Remaining counts thumbnails rather than bones, so a two-part bone adds two.
        EXPECT_EQ(page_->getRemaining(), static_cast<int>(thumbnails().size()));
        page_->removeFromParent();
    }
}

// For every dinosaur of the pack in every shape of window: the skeleton lies in the assembly area
// at the start and when complete, and placing every bone of the tray wins.
TEST_F(BonesPageLayerTest, EveryDinosaurFitsItsAreaAndIsWonByPlacingEveryBone) {
    for (Size window : kAspects) {
        for (int key = 1; key <= 18; ++key) {
            SCOPED_TRACE(windowName(window) + " dinosaur " + std::to_string(key));
            open(key, window);
            ASSERT_GT(page_->getRemaining(), 0);
            for (DressObject* piece : page_->getCharacter()->pieces())
                EXPECT_TRUE(contains(page_->getSkeletonRect(), screenBox(piece))) << piece->getfilename();
            // From here the page is complete, and the same area check runs again on the pieces
            // that were dropped in.
            winAll();
            EXPECT_EQ(page_->getRemaining(), 0);
            // At least, not exactly: the skeleton may also hold pieces that never had a thumbnail.
            EXPECT_GE(page_->getCharacter()->pieces().size(), thumbnails().size());
            for (DressObject* piece : page_->getCharacter()->pieces())
                EXPECT_TRUE(contains(page_->getSkeletonRect(), screenBox(piece))) << piece->getfilename();
            // The win reports an "End" event labelled with the key.
            bool ended = false;
            for (const auto& event : trace_.events("analytics"))
                ended |= event.value("category", "") == "End" && event.value("label", "") == std::to_string(key);
            EXPECT_TRUE(ended);
            page_->removeFromParent();
            // The same key comes round again in the next window. Without this, the "End" event of
            // key 1 at 1024x768 would also satisfy the check at 1280x800.
            trace_.clearLines();
        }
    }
}

// One bone goes through a miss, a hit and a third try. Sounds and bridge calls are counted over
// the miss and the hit together, so a count of 1 after the hit also shows that the miss added
// none.
TEST_F(BonesPageLayerTest, ASnapClicksInAMissSaysBoingAndAGreyThumbnailGivesNothing) {
    open(1);
    trace_.clearLines();
    KORVO_TouchObject* first = openThumbnails().front();
    const int before = page_->getRemaining();
    // Let go 4 % of the window height from its place: no snap.
    const Vec2 from = takeOut(first);
    ASSERT_NE(page_->getCurrentDress(), nullptr);
    EXPECT_EQ(count("detach.mp3"), 1u);
    EXPECT_TRUE(page_->getCurrentDress()->getShadowVisible());
    // placeOf takes its offset in the skeleton's own units, which are scaled on screen. Dividing
    // by the scale makes the miss 0.04 * 768 = 30.7 world units for any skeleton.
    const float s = page_->getCharacter()->getScale();
    const Vec2 near = placeOf(page_->getCurrentDress(), {0.f, 0.04f * 768.f / s});
    input_.touchMove(1, (from + near) * 0.5f);
    input_.touchMove(1, near);
    input_.touchUp(1, near);
    EXPECT_EQ(page_->getCurrentDress(), nullptr);
    EXPECT_EQ(count("boing.mp3"), 1u);
    // After a miss nothing is used up: the count stands and the thumbnail stays unlocked, which
    // lets the same one be placed next.
    EXPECT_EQ(page_->getRemaining(), before);
    EXPECT_FALSE(first->getLocked());

    ASSERT_TRUE(place(first));
    EXPECT_EQ(count("attach.mp3"), 1u);
    EXPECT_EQ(bridgeCalls("impactFeedBack"), 1u);
    EXPECT_EQ(page_->getRemaining(), before - 1);
    EXPECT_TRUE(first->getLocked());
    EXPECT_EQ(first->getOpacity(), 220);
    EXPECT_EQ(first->getColor(), (engine::Color3B{130, 130, 130}));

    trace_.clearLines();
    // place returns false on its early path, where no bone came out and the finger is simply
    // lifted.
    EXPECT_FALSE(place(first)) << "a grey thumbnail brings nothing out";
    EXPECT_TRUE(sounds().empty());
}

// Dragging the front thumbnail brings out the back part with the front on it, and one drop settles
// both: the count falls by 2 and two pieces join the skeleton.
TEST_F(BonesPageLayerTest, ATwoPartBoneUsesBothThumbnails) {
    open(3);
    KORVO_TouchObject* front = nullptr;
    for (KORVO_TouchObject* thumbnail : thumbnails())
        if (thumbnail->getfilename() == "bone3_5.png") front = thumbnail;
    ASSERT_NE(front, nullptr);
    const int before = page_->getRemaining();
    takeOut(front);
    DressObject* bone = page_->getCurrentDress();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->getfilename(), "bone3_5_back.png") << "the back part carries the front";
    EXPECT_EQ(page_->getCurrentObjectScrollView(), front);
    ASSERT_NE(page_->getCurrentObjectScrollViewBack(), nullptr);
    const Vec2 to = placeOf(bone);
    input_.touchMove(1, to);
    input_.touchUp(1, to);
    EXPECT_EQ(page_->getRemaining(), before - 2);
    size_t placed = 0;
    // Both parts carry the same object and category numbers, so this pair finds them together.
    for (DressObject* piece : page_->getCharacter()->pieces())
        placed += piece->getIdObject() == 5 && piece->getIdCategory() == 1;
    EXPECT_EQ(placed, 2u);
}

TEST_F(BonesPageLayerTest, OneFingerAtATime) {
    open(1);
    // This local hides the fixture's open() for the rest of the test, so the page has to be opened
    // before it.
    const std::vector<KORVO_TouchObject*> open = openThumbnails();
    const Vec2 from = takeOut(open[0], 1);
    DressObject* bone = page_->getCurrentDress();
    ASSERT_NE(bone, nullptr);
    // A second finger neither moves the bone nor drops it.
    input_.touchDown(2, {100.f, 100.f});
    input_.touchMove(2, {150.f, 120.f});
    // The dragged bone sits at the point of the finger that took it out, so an equal position
    // shows that finger 2's slide had no effect.
    EXPECT_EQ(bone->getPosition(), from);
    input_.touchUp(2, {150.f, 120.f});
    EXPECT_EQ(page_->getCurrentDress(), bone);
    EXPECT_TRUE(page_->getTouchActive());
    // Finger 1 lets go away from the bone's place, which ends the drag without placing it.
    input_.touchUp(1, from);
    EXPECT_EQ(page_->getCurrentDress(), nullptr);

    // A finger down on the skeleton, then a second one that slides out of the tray: no bone.
    input_.touchDown(3, {200.f, 300.f});
    // Finger 3 is still down while the tray is scrolled and finger 4 makes the same moves as
    // takeOut. Only the finger already on the page keeps the bone in.
    const Vec2 at = bringIntoView(open[1]);
    input_.touchDown(4, at);
    input_.touchMove(4, at + Vec2{-8.f, 0.f});
    input_.touchMove(4, at + Vec2{-16.f, 0.f});
    EXPECT_EQ(page_->getCurrentDress(), nullptr);
    input_.touchUp(4, at);
    input_.touchUp(3, {200.f, 300.f});
    // Both fingers are up by now. This shows that the refused drag left no state behind that would
    // block the next one.
    EXPECT_TRUE(place(open[1])) << "and all is well again";
}

// The fixture sets the next pawn position to 5. A new find moves the pawn from 3 to 5, a dinosaur
// found before leaves it at 3, and a pawn already at 100 isn't pulled back. With no file the pawn
// still moves, but no file appears.
TEST_F(BonesPageLayerTest, TheWinIsRecordedOnceForANewFind) {
    const std::string two =
        "<?xml version=\"1.0\"?>\n<dinosauri>\n\t<dinosauro id=\"1\" found=\"%1\" />\n"
        "\t<dinosauro id=\"2\" found=\"0\" />\n</dinosauri>\n";
    auto progress = [&](const char* found) {
        std::string text = two;
        // Swaps the two characters "%1" in a copy, so the template serves every case.
        text.replace(text.find("%1"), 2, found);
        return text;
    };
    const struct {
        const char* name;
        std::string file;  // empty: no file
        int pawnBefore;
        bool written;
        int pawnAfter;
        const char* foundAfter;  // the entry of key 1 afterwards, or null for no check
    } cases[] = {
        {"a new find", progress("0"), 3, true, 5, "found=\"1\""},
        {"found before", progress("1"), 3, false, 3, "found=\"1\""},
        {"no entry for the key", "<dinosauri>\n\t<dinosauro id=\"2\" found=\"0\" />\n</dinosauri>\n", 3, true, 5,
         nullptr},
        {"the pawn at the end", progress("0"), 100, true, 100, "found=\"1\""},
        {"no file: none is made", "", 3, false, 5, nullptr},
        {"an unreadable file is kept aside", "<dinosauri><dinosauro id=\"1\" found=\"0\"/><dino", 3, true, 5, nullptr},
    };
    // The unreadable file has to stay the last case: each pass deletes the ".bad" copy first, and
    // the check after the loop looks for the one left by the final pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ / "data" / GameManager::PROGRESS_FILE);
        std::filesystem::remove(dir_ / "data" / (std::string(GameManager::PROGRESS_FILE) + ".bad"));
        if (!c.file.empty()) writeProgress(c.file);
        engine::Settings::getInstance().setInt("POS_PEDINA", c.pawnBefore);
        engine::Settings::getInstance().flush();
        open(1);
        // Drops the writes made while setting up and opening, so that those of recordWin alone are
        // counted.
        trace_.clearLines();
        page_->recordWin();
        EXPECT_EQ(filesWritten(GameManager::PROGRESS_FILE) > 0, c.written);
        // The fallback of 0 matches no expected value, so a missing setting fails here.
        EXPECT_EQ(engine::Settings::getInstance().getInt("POS_PEDINA", 0), c.pawnAfter);
        if (c.foundAfter) {
            EXPECT_NE(readData(GameManager::PROGRESS_FILE).find(c.foundAfter), std::string::npos);
        }
        if (c.file.empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / GameManager::PROGRESS_FILE));
        }
        page_->removeFromParent();
    }
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / (std::string(GameManager::PROGRESS_FILE) + ".bad")));
}

// Six significant digits, without trailing zeros: 0.1234567 is cut to 0.123457, and 1234567 has
// seven digits before the point, so it turns to exponent form.
TEST_F(BonesPageLayerTest, LengthIsWrittenShortWithSixDigitsAtMost) {
    const struct {
        float metres;
        const char* text;
    } cases[] = {
        {12.f, "12 m"}, {4.5f, "4.5 m"}, {0.1234567f, "0.123457 m"}, {1234567.f, "1.23457e+06 m"}, {0.f, "0 m"}};
    for (const auto& c : cases) EXPECT_EQ(BonesPageLayer::lengthText(c.metres), c.text);
}

TEST_F(BonesPageLayerTest, WithoutItsSizeEntryThePageHasNoLengthAndWithoutItsTextNoName) {
    // The fixture searches its own folder before the pack, so these small files hide the pack's.
    // Key 1 has two entries and key 5 has none.
    writeFile("DinoData.xml",
              "<dinoData><key id=\"1\"><width>9</width></key><key id=\"1\"><width>7</width></key></dinoData>");
    writeFile("Localized_en", "\"dino_2\" = \"Triceratops\";\n");
    // Drops texts already loaded, so that the page reads the new file.
    clearLocalizedString();
    open(1);
    EXPECT_EQ(page_->getLengthLabel()->getString(), "7 m") << "the last entry of the key";
    EXPECT_EQ(page_->getNameLabel()->getString(), "") << "no text for dino_1: nothing, not the key";
    page_->removeFromParent();
    open(5);
    // The label isn't created at all, so code that uses it has to allow for null.
    EXPECT_EQ(page_->getLengthLabel(), nullptr);
}

// Each pair is a piece index and its start delay. The wave runs up to the last piece and back,
// leaving out piece 0 and not repeating the turning point, so n pieces give 2n - 3 pulses. With
// five, the starts are 0, 0.15, 0.3 and 0.45, then 0.45 + 0.15 + 0.8 = 1.4 for the way back, and
// 1.55 and 1.7.
TEST_F(BonesPageLayerTest, PulseWave) {
    using Schedule = std::vector<std::pair<int, float>>;
    EXPECT_EQ(BonesPageLayer::pulseSchedule(0), Schedule{});
    EXPECT_EQ(BonesPageLayer::pulseSchedule(1), Schedule{});
    EXPECT_EQ(BonesPageLayer::pulseSchedule(2), (Schedule{{1, 0.f}}));
    const Schedule three = BonesPageLayer::pulseSchedule(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1].first, 2);
    EXPECT_FLOAT_EQ(three[1].second, 0.15f);
    EXPECT_EQ(three[2].first, 1);
    EXPECT_FLOAT_EQ(three[2].second, 0.15f + 0.15f + 0.8f);
    const Schedule five = BonesPageLayer::pulseSchedule(5);
    std::vector<int> order;
    for (const auto& [index, delay] : five) order.push_back(index);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 3, 2, 1}));
    EXPECT_FLOAT_EQ(five[3].second, 0.45f);
    EXPECT_FLOAT_EQ(five[4].second, 1.4f);
    EXPECT_FLOAT_EQ(five[6].second, 1.7f);
}

TEST_F(BonesPageLayerTest, TheCelebrationSendsTheTrayAwayAndPulsesBackToRest) {
    sound("wow.mp3");
    open(2);
    winAll();
    EXPECT_EQ(count("wow.mp3"), 1u);
    EXPECT_EQ(count("trombe.mp3"), 1u);
    // By 2.2 s the tray and its background have slid to x = 1024, just past the window's right
    // edge.
    frames(2.2f);
    EXPECT_NEAR(tray()->getPositionX(), 1024.f, 0.5f);
    EXPECT_NEAR(page_->getTrayBackground()->getPositionX(), 1024.f, 0.5f);
    const Vec2 inside = page_->getScrollRect().origin + Vec2{20.f, 300.f};
    input_.touchDown(7, inside);
    EXPECT_FALSE(tray()->isDragging()) << "the tray takes no touch once gone";
    input_.touchUp(7, inside);
    // Pieces in x order among their layer; all back at rest after the wave.
    float lastX = -1e9f;
    int lastZ = -1000;
    for (DressObject* piece : page_->getCharacter()->pieces()) {
        // Order holds within one z layer only, so a new layer starts the comparison afresh.
        if (piece->getLocalZOrder() != lastZ) lastX = -1e9f;
        EXPECT_GE(piece->getPositionX(), lastX);
        lastX = piece->getPositionX();
        lastZ = piece->getLocalZOrder();
    }
    // This makes 5.2 s since the win, enough for the wave to end and the notebook to open.
    frames(3.f);
    for (DressObject* piece : page_->getCharacter()->pieces()) EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    EXPECT_NE(page_->getInfoPanel(), nullptr) << "the notebook opens 5 s after the win";
}

// The button starts off the left edge, so a positive x means it slid in. It needs both AR support
// and a suitable key: 19 gets none even with support. The ding action runs exactly when the button
// comes.
TEST_F(BonesPageLayerTest, TheArButtonComesOnlyWhereItCanWork) {
    const struct {
        int key;
        bool supported, slidesIn;
    } cases[] = {{1, true, true}, {18, true, true}, {1, false, false}, {19, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.supported ? " supported" : ""));
        bridge_->setARSupported(c.supported);
        open(c.key);
        page_->showWinPanel();
        frames(7.5f);
        EXPECT_EQ(page_->getArButton()->getPositionX() > 0.f, c.slidesIn);
        EXPECT_EQ(page_->getActionByTag(BonesPageLayer::DING_ACTION_TAG) != nullptr, c.slidesIn);
        page_->removeFromParent();
    }
}

// A press asks for the models, then the camera, then starts AR, and stops at the first step not
// met. The trace isn't cleared, so the counts are running totals: the final ARCall count of 1
// means the denied press added none.
TEST_F(BonesPageLayerTest, TheArFlowAsksForThePackThenTheCamera) {
    open(3);
    // Key 3's models are downloaded on demand.
    page_->buttonARPressed(nullptr);
    EXPECT_EQ(bridgeCalls("checkResourcesOnDemand"), 1u);
    EXPECT_EQ(bridgeCalls("isCameraPermissionStatusDetermined"), 0u);
    EXPECT_NE(page_->getChildByTag(0), nullptr) << "the connection message";

    bridge_->setResourcesAvailable(true);
    page_->buttonARPressed(nullptr);  // the camera has not been asked about
    EXPECT_EQ(bridgeCalls("isCameraPermissionStatusDetermined"), 1u);
    EXPECT_EQ(bridgeCalls("ARCall"), 0u);
    // The host's answer comes back as 4002, which repeats the press.
    bridge_->setCameraPermission(KORVO_BridgeDesktop::Permission::Granted);
    KORVO_Bridge::setResponse(KORVO_Bridge::REQUEST_PERMISSION, 602);
    frames(0.05f);
    EXPECT_EQ(bridgeCalls("ARCall"), 1u);

    bridge_->setCameraPermission(KORVO_BridgeDesktop::Permission::Denied);
    page_->buttonARPressed(nullptr);
    KORVO_MessageBox* box = nullptr;
    // The z order of 103 picks the permission box out from other message boxes on the page.
    for (engine::Node* child : page_->getChildren())
        if (auto* found = dynamic_cast<KORVO_MessageBox*>(child); found && found->getLocalZOrder() == 103) box = found;
    ASSERT_NE(box, nullptr);
    box->onBtnYesClick(nullptr);
    EXPECT_EQ(bridgeCalls("openSettings"), 1u);
    EXPECT_EQ(bridgeCalls("ARCall"), 1u);
}

TEST_F(BonesPageLayerTest, TheNotebookOpensOnceAtItsStartAndKeepsANewBookmark) {
    // 2600 letters make the text taller than its view, without which nothing would scroll and the
    // start position would prove nothing.
    writeFile("Localized_en", "\"desc_dino_1\" = \"" + std::string(2000, 'a') + " " + std::string(600, 'b') + "\";\n");
    clearLocalizedString();
    open(1);
    page_->openTaccuino();
    InfoDinoPanel* panel = page_->getInfoPanel();
    ASSERT_NE(panel, nullptr);
    const size_t children = page_->getChildrenCount();
    page_->openTaccuino();
    EXPECT_EQ(page_->getChildrenCount(), children) << "a second opening adds nothing";
    // A long text opens showing its beginning: the top of the label at the top of the view.
    engine::ScrollView* text = panel->getTextView();
    ASSERT_TRUE(text->isScrollable());
    const Rect label = panel->getDescriptionLabel()->getBoundingBox();
    // The label's top is in container space; adding the scroll offset gives its height in the
    // view.
    const float top = label.getMaxY() + text->getContentOffset().y;
    EXPECT_GT(top, 0.f);
    EXPECT_LE(top, text->getViewSize().height);
    // View height minus container height is the offset that shows the top. A view of 300 on a
    // container of 900 would give -600, while 0 would show the end.
    EXPECT_NEAR(text->getContentOffset().y, text->getViewSize().height - text->getContainerSize().height, 0.01f);
    frames(1.2f);
    ASSERT_NE(page_->getBookmark(), nullptr);
    EXPECT_NEAR(page_->getBookmark()->getPositionY(), 0.f, 0.5f);

    // Closed, then reopened while the bookmark is still leaving.
    panel->onBtnCloseClick(nullptr);
    // Half a second is enough for the panel to go, but the old bookmark is still sliding out when
    // the next one is made.
    frames(0.5f);
    EXPECT_EQ(page_->getInfoPanel(), nullptr);
    page_->openTaccuino();
    engine::Sprite* fresh = page_->getBookmark();
    ASSERT_NE(fresh, nullptr);
    frames(1.f);
    EXPECT_EQ(page_->getBookmark(), fresh) << "the old bookmark's leaving does not take the new one";
    EXPECT_EQ(fresh->getParent(), page_);
    EXPECT_NEAR(fresh->getPositionY(), 0.f, 0.5f);
}

// A text with no entry for the key gives an empty label, and the notebook still opens.
TEST_F(BonesPageLayerTest, AnEmptyDescriptionShowsAnEmptyNotebook) {
    writeFile("Localized_en", "\"dino_1\" = \"T\";\n");
    clearLocalizedString();
    open(1);
    page_->openTaccuino();
    ASSERT_NE(page_->getInfoPanel(), nullptr);
    EXPECT_EQ(page_->getInfoPanel()->getDescriptionLabel()->getString(), "");
}

// There are no checks on the end state: the test passes if touches and timed actions that outlast
// the page do no harm.
TEST_F(BonesPageLayerTest, ThePageGoesInTheMiddleOfADragAndOfTheCelebration) {
    open(1);
    const Vec2 at = takeOut(openThumbnails().front());
    ASSERT_NE(page_->getCurrentDress(), nullptr);
    page_->removeFromParent();
    // The page may be destroyed by now, so the fixture's pointer is dropped before anything can
    // use it.
    page_ = nullptr;
    frames(0.1f);
    input_.touchUp(1, at);
    open(2);
    winAll();
    // Just past the 5 s at which the notebook opens, so the page goes with the notebook on its way
    // in.
    frames(5.2f);
    page_->removeFromParent();
    frames(0.5f);
}

}  // namespace
