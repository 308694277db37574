/*
 * Opens the settings panel over a page as a player would and checks its layout, its switches, the
 * reset question and the ways to close it. `open` sizes the window, builds a page, shows the panel
 * and lets it slide in; the tests then tap at world positions worked out from the nodes
 * themselves, so touches go through the real dispatch. Results are read from the settings, the
 * files in a temporary data folder and the trace, which `open` clears so that it holds just what
 * the test causes. Parameterised suites repeat the layout checks over window shapes and languages.
 */
#include "KORVO/KORVO_InfoLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_CheckBox.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_PageLayer.h"
#include "KORVO/KORVO_StageFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Device.h"
#include "engine/scroll/ScrollView.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"

namespace {

using engine::Rect;
using engine::Size;

// Slack for positions and sizes that went through a scale in float arithmetic; far less than a
// pixel.
constexpr float kTolerance = 0.02f;

// The information panel over a bare page, built from the generated asset pack.
class InfoLayerTest : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        // The pack has to be searchable before the font aliases are loaded by their bare file name
        // below.
        usePack(pack());
        std::filesystem::create_directories(dir_ / "data");
        // Puts saved files under the test's temporary folder; the reset test looks for the
        // progress file there.
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string() + "/");
        engine::FontLibrary::getInstance().loadAliasFile("FontAliases.xml");
        // Set for every test, as one of them turns the reset off and the panel's content depends
        // on it.
        engine::Settings::getInstance().setBool("INFORESET_ENABLED", true);
        engine::Settings::getInstance().setBool("MOREGAMES_DISABLED", false);
    }
    void TearDown() override {
        // The audio engine is shared between tests, so the theme is stopped before the stage is
        // taken down.
        KORVO_AudioEngine::sharedInstance()->stopBackgroundMusic();
        KorvoStage::TearDown();
    }
    static std::filesystem::path pack() { return std::filesystem::path(OSSAVALE_BINARY_DIR) / "assets"; }
    static void usePack(const std::filesystem::path& folder) {
        // Replaces the whole list of paths, so a pack with a missing image cannot fall back on the
        // full one.
        engine::FileUtils::getInstance().setSearchPaths({folder.string() + "/"});
    }

    // A page in a window of `window` showing the panel, which has slid in.
    KORVO_InfoLayer* open(Size window = {1024.f, 768.f}) {
        // The window comes first: the panel takes its measures from it when it is built.
        engine::Director::getInstance()->setWinSize(window);
        page_ = KORVO_PageLayer::create();
        scene_->addChild(page_);
        page_->showInfoLayer();
        // Null when the page could not make a panel; callers that expect one check for it.
        auto* panel = dynamic_cast<KORVO_InfoLayer*>(page_->getChildByTag(KORVO_PageLayer::INFO_LAYER_TAG));
        // Enough time for the slide; before that the nodes are not where the tests would tap.
        if (panel) frames(1.1f);
        trace_.clearLines();
        return panel;
    }
    static engine::Vec2 middleOf(const engine::Node* node) {
        const Size size = node->getContentSize();
        // Goes through the node's parents, so scaling and the list's scroll offset are accounted
        // for.
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    void press(const engine::Node* node) { tap(middleOf(node)); }
    static void backKey() {
        // Just the release is sent, so that is what the panel has to react to.
        engine::EventKeyboard released(engine::KeyCode::Back, false);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    }
    // The box of a node in the settings cell's space.
    static Rect inCell(const engine::Node* node) { return node->getBoundingBox(); }

    // The page of the latest `open`. An earlier page stays in the scene unless the test removes
    // it.
    KORVO_PageLayer* page_ = nullptr;
};

// --- Geometry -------------------------------------------------------------------------------------------

struct PanelCase {
    // Also the end of the test's name, so letters and digits only.
    const char* name;
    Size window;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoLayerGeometryTest : public InfoLayerTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(InfoLayerGeometryTest, TheBoardTheListAndTheCellFollowTheWindow) {
    const Size W = GetParam().window;
    KORVO_InfoLayer* panel = open(W);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), KORVO_PageLayer::INFO_LAYER_Z);

    const Size board = panel->getBackground()->getBoundingBox().size;
    // The board takes nine tenths of the shorter side: 1024 x 768 gives a height of 691.2, 768 x
    // 1024 a width of 691.2. All sizes that follow are fractions of the board, so an error here
    // shows up in each of them.
    if (W.width > W.height)
        EXPECT_NEAR(board.height, W.height * 0.9f, kTolerance);
    else
        EXPECT_NEAR(board.width, W.width * 0.9f, kTolerance);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), W.width / 2.f, kTolerance);
    EXPECT_NEAR(panel->getTextSize(), board.height * 0.038f, 1e-3);
    EXPECT_NEAR(panel->getTitleSize(), board.height * 0.045f, 1e-3);
    EXPECT_NEAR(panel->getCellWidth(), board.width * 0.86f, 1e-3);
    EXPECT_NEAR(panel->getMargin(), panel->getCellWidth() * 0.02f, 1e-3);
    EXPECT_NEAR(panel->getGap(), panel->getTitleSize() * 0.48f, 1e-3);

    engine::ScrollView* list = panel->getScrollView();
    EXPECT_NEAR(list->getViewSize().width, panel->getCellWidth(), 1e-3);
    EXPECT_NEAR(list->getViewSize().height, board.height * 0.65f, 1e-3);
    EXPECT_NEAR(list->getPositionX(), W.width / 2.f - panel->getCellWidth() / 2.f, kTolerance);
    // The list starts 0.42 board heights below the middle and is 0.65 high, so it ends 0.23 above
    // it. The close button, centred at 0.35 and 0.12 high, begins at 0.29 and stays clear of it.
    EXPECT_NEAR(list->getPositionY(), W.height / 2.f - 0.42f * board.height, kTolerance);
    EXPECT_EQ(list->getDirection(), engine::ScrollView::Direction::Vertical);

    // The list holds the settings cell alone, a gap above and below, and opens at its top.
    engine::Node* cell = panel->getSettingsCell();
    EXPECT_NEAR(cell->getPositionY(), panel->getGap(), 1e-3);
    const float content = 2.f * panel->getGap() + cell->getContentSize().height;
    EXPECT_NEAR(list->getContainerSize().height, content, 1e-3);
    // The offset is that of the content's bottom edge, so view height minus content height lines
    // up the two top edges. It is negative when the content is taller than the view.
    EXPECT_NEAR(list->getContentOffset().y, list->getViewSize().height - content, 1e-3);
    EXPECT_NEAR(cell->getContentSize().width, panel->getCellWidth(), 1e-3);

    KORVO_Button* close = panel->getCloseButton();
    EXPECT_NEAR(close->getBoundingBox().size.height, board.height * 0.12f, kTolerance);
    EXPECT_NEAR(close->getPositionX(), W.width / 2.f + 0.39f * board.width, kTolerance);
    EXPECT_NEAR(close->getPositionY(), W.height / 2.f + 0.35f * board.height, kTolerance);

    // Inside the cell nothing runs into anything else, and everything is inside the cell.
    std::vector<const engine::Node*> parts;
    for (const engine::Node* child : cell->getChildren()) parts.push_back(child);
    ASSERT_EQ(parts.size(), 8u) << "reset, explanation, two rows of text and switch, icon, title";
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect a = inCell(parts[i]);
        EXPECT_GE(a.getMinX(), -kTolerance) << parts[i]->getName();
        EXPECT_LE(a.getMaxX(), panel->getCellWidth() + kTolerance) << parts[i]->getName();
        // Starts after i, so each of the 28 pairs is tested once.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const Rect b = inCell(parts[j]);
            // Apart on one axis is enough, and boxes that merely touch count as apart.
            const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
                               b.getMaxY() <= a.getMinY();
            EXPECT_TRUE(apart) << parts[i]->getName() << " and " << parts[j]->getName() << " overlap";
        }
    }
    // From top to bottom: the title, music, sound effects, the explanation, the reset button.
    auto top = [&](const char* name) { return inCell(cell->getChildByName(name)).getMaxY(); };
    // y grows upwards, so the greater top edge is the higher part.
    EXPECT_GT(top("titolo_setting"), top("musicSwitch"));
    EXPECT_GT(top("musicSwitch"), top("sfxSwitch"));
    EXPECT_GT(top("sfxSwitch"), top("reset_map"));
    EXPECT_GT(top("reset_map"), top("resetButton"));
    EXPECT_NEAR(inCell(panel->getSfxSwitch()).size.width, 0.15f * panel->getCellWidth(), kTolerance);
    EXPECT_NEAR(inCell(panel->getResetButton()).size.width, 0.6f * panel->getCellWidth(), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, InfoLayerGeometryTest,
    testing::Values(PanelCase{"1024x768", {1024.f, 768.f}}, PanelCase{"1680x1000", {1680.f, 1000.f}},
                    PanelCase{"1690x1000", {1690.f, 1000.f}}, PanelCase{"1920x1000", {1920.f, 1000.f}},
                    PanelCase{"2160x1080", {2160.f, 1080.f}}, PanelCase{"768x1024", {768.f, 1024.f}}),
    [](const testing::TestParamInfo<PanelCase>& param) { return std::string("w") + param.param.name; });

TEST_F(InfoLayerTest, WithoutTheResetTheCellIsShorter) {
    // Kept as a number, since the first panel goes away with its page before the second is opened.
    const float withReset = open()->getSettingsCell()->getContentSize().height;
    page_->removeFromParent();
    // Set before the second `open`, as the cell is laid out when the panel is built.
    engine::Settings::getInstance().setBool("INFORESET_ENABLED", false);
    KORVO_InfoLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getResetButton(), nullptr);
    // The explanation goes together with the button, which is where the height is saved.
    EXPECT_EQ(panel->getSettingsCell()->getChildByName("reset_map"), nullptr);
    EXPECT_LT(panel->getSettingsCell()->getContentSize().height, withReset);
}

TEST_F(InfoLayerTest, APanelThatCannotBeMadeShowsNothing) {
    // One image from each part of the panel: the board, the cell, a switch and the close button.
    // Failing in any of them must give no panel at all, not half of one.
    for (const char* missing : {"back_info.png", "cella_info.png", "switch_on.png", "info_close_btn.png"}) {
        SCOPED_TRACE(missing);
        const std::filesystem::path copy = dir_ / (std::string("pack-") + missing);
        std::filesystem::create_directories(copy);
        // Links to everything except the missing file make a pack that is complete but for one
        // image, without copying it.
        for (const auto& entry : std::filesystem::directory_iterator(pack()))
            if (entry.path().filename() != missing)
                std::filesystem::create_symlink(entry.path(), copy / entry.path().filename());
        usePack(copy);
        // Textures loaded earlier from the full pack would otherwise be served from the cache and
        // hide the missing file.
        engine::TextureCache::getInstance().removeAllTextures();
        EXPECT_EQ(KORVO_InfoLayer::create(), nullptr);
        KORVO_PageLayer* page = KORVO_PageLayer::create();
        scene_->addChild(page);
        // The page must cope with the null panel: it adds no child and does not crash.
        page->showInfoLayer();
        EXPECT_EQ(page->getChildByTag(KORVO_PageLayer::INFO_LAYER_TAG), nullptr);
        page->removeFromParent();
    }
}

// --- Switches -------------------------------------------------------------------------------------------

struct SwitchCase {
    // A case is one switch in one starting state; `key` also decides which switch the test
    // presses.
    const char* name;
    const char* key;
    // The settings store "disabled" while the switch shows "on", so the two are opposites
    // throughout the test.
    bool storedDisabled;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoLayerSwitchTest : public InfoLayerTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(InfoLayerSwitchTest, APressFlipsTheLookAndStoresTheNewState) {
    const SwitchCase& c = GetParam();
    // Stored before `open`, because the switch takes its first look from the setting.
    engine::Settings::getInstance().setBool(c.key, c.storedDisabled);
    KORVO_InfoLayer* panel = open();
    KORVO_CheckBox* toggle = std::string(c.key) == "SFX_DISABLED" ? panel->getSfxSwitch() : panel->getMusicSwitch();
    EXPECT_EQ(toggle->getChecked(), !c.storedDisabled) << "on means heard";
    EXPECT_EQ(toggle->getImageCheck()->isVisible(), !c.storedDisabled);

    press(toggle);
    EXPECT_EQ(toggle->getChecked(), c.storedDisabled);
    EXPECT_EQ(toggle->getImageCheck()->isVisible(), c.storedDisabled);
    // With `storedDisabled` false the press turns the sound off, so the key must now read true,
    // and the other way round.
    EXPECT_EQ(engine::Settings::getInstance().getBool(c.key, false), !c.storedDisabled);
    const auto written = trace_.events("settings written");
    // Exactly one write, and it names this key: the state is saved on the press and not left for
    // the panel's closing.
    ASSERT_EQ(written.size(), 1u) << "flushed at once";
    EXPECT_NE(written[0].dump().find(c.key), std::string::npos) << written[0].dump();

    // `open` cleared the trace, so these sounds come from the press alone.
    const std::vector<std::string> played = sounds();
    // The tap sound obeys the effects setting, and the new value already applies to this very
    // press. The music switch leaves effects alone, so its tap is heard both ways.
    const bool tapHeard = std::find(played.begin(), played.end(), "tap2_fase1.mp3") != played.end();
    if (std::string(c.key) == "SFX_DISABLED")
        EXPECT_EQ(tapHeard, c.storedDisabled) << "turning the effects off is silent, turning them on is heard";
    else
        EXPECT_TRUE(tapHeard);
}

INSTANTIATE_TEST_SUITE_P(Switches, InfoLayerSwitchTest,
                         testing::Values(SwitchCase{"effects_on", "SFX_DISABLED", false},
                                         SwitchCase{"effects_off", "SFX_DISABLED", true},
                                         SwitchCase{"music_on", "MUSIC_DISABLED", false},
                                         SwitchCase{"music_off", "MUSIC_DISABLED", true}),
                         [](const testing::TestParamInfo<SwitchCase>& param) { return param.param.name; });

TEST_F(InfoLayerTest, TheMusicSwitchStopsAndStartsTheTheme) {
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    // The theme must be playing before the panel opens, or there would be nothing for the switch
    // to stop.
    audio->playBackgroundMusic("maintheme.mp3", true);
    KORVO_InfoLayer* panel = open();
    press(panel->getMusicSwitch());
    bool stopped = false;
    // Not every sound event need carry an "action", so a missing one reads as empty instead of
    // throwing.
    for (const auto& event : trace_.events("sound")) stopped |= event.value("action", "") == "stop";
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(engine::Settings::getInstance().getBool("MUSIC_DISABLED", false));

    // Separates the events of the second press from those of the first.
    trace_.clearLines();
    press(panel->getMusicSwitch());
    bool themeStarted = false;
    for (const auto& event : trace_.events("sound"))
        themeStarted |= event.value("action", "") == "play" && event.value("file", "") == "maintheme.mp3";
    EXPECT_TRUE(themeStarted);
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.2f);
    // The fallback is the opposite of the value expected, here and in the check after the first
    // press, so a key that was never stored fails the test.
    EXPECT_FALSE(engine::Settings::getInstance().getBool("MUSIC_DISABLED", true));
}

// --- Reset ------------------------------------------------------------------------------------------------

class ResetLog : public engine::Ref {
public:
    // Stands in for whoever wants to hear of a reset; the panel's callback takes an object derived
    // from Ref and a method of it.
    void reset(engine::Ref*) { ++resets; }
    int resets = 0;
};

TEST_F(InfoLayerTest, TheResetQuestionDeletesTheProgressOnlyOnYes) {
    const std::filesystem::path progress = dir_ / "data" / "found_dinosauro.xml";
    // `resets` counts calls of the callback and `fileAfter` tells if the progress survived. The
    // two differ in the last case: a yes calls back even when there was no file to delete.
    struct Case {
        const char* name;
        bool fileThere;
        const char* answer;  // "yes", "no" or "back"
        bool fileAfter;
        int resets;
    };
    for (const Case& c :
         {Case{"yes", true, "yes", false, 1}, Case{"no", true, "no", true, 0}, Case{"back key", true, "back", true, 0},
          Case{"yes without a file", false, "yes", false, 1}}) {
        SCOPED_TRACE(c.name);
        if (c.fileThere) std::ofstream(progress) << "<dinosauri/>\n";
        KORVO_InfoLayer* panel = open();
        // RefPtr adds a reference of its own, so the one from `new` is given back, leaving `log`
        // as the owner. The page is removed at the end of the round, before `log` goes, so the
        // panel cannot call a listener that is gone.
        engine::RefPtr<ResetLog> log(new ResetLog());
        log->release();
        panel->setSelectorButtonResetMapClicked(log.get(), &ResetLog::reset);
        // Offset 0 shows the bottom end of the content, where the button is; a tap outside the
        // list's view would not reach it.
        panel->getScrollView()->setContentOffset({0.f, 0.f});  // the reset button in view
        press(panel->getResetButton());
        auto* box = dynamic_cast<KORVO_MessageBox*>(panel->getChildByName("resetBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLocalZOrder(), 103);
        // Lets the question finish appearing before its buttons are pressed.
        frames(1.2f);
        const std::string answer = c.answer;
        if (answer == "yes") press(box->getYesButton());
        if (answer == "no") press(box->getNoButton());
        // The back key has to be taken by the question and count as a no. The check on the panel's
        // parent would fail if the panel behind it had closed as well.
        if (answer == "back") backKey();
        frames(1.f);
        EXPECT_EQ(std::filesystem::exists(progress), c.fileAfter);
        EXPECT_EQ(log->resets, c.resets);
        EXPECT_EQ(panel->getParent(), page_) << "the panel stays open";
        // Each round begins with a new page and no progress file, which the case without a file
        // relies on.
        page_->removeFromParent();
        std::filesystem::remove(progress);
    }
}

TEST_F(InfoLayerTest, TheBackKeyAndTheCloseButtonCloseThePanel) {
    KORVO_InfoLayer* panel = open();
    EXPECT_FALSE(panel->getEditing());
    backKey();
    // Closing takes time: the flag is set at once, while the panel stays a child of the page until
    // it has slid away.
    EXPECT_TRUE(panel->isClosing());
    frames(1.f);
    EXPECT_EQ(page_->getChildByTag(KORVO_PageLayer::INFO_LAYER_TAG), nullptr);

    panel = open();
    input_.touchDown(1, middleOf(panel->getCloseButton()));
    // Checked between touch down and touch up, since a full tap could not tell which of the two
    // closes the panel.
    EXPECT_TRUE(panel->isClosing()) << "on touch down";
    // Ends the touch, so that no finger is left down when the test is over.
    input_.touchUp(1, middleOf(panel->getCloseButton()));
}

// --- What the grown-up sees on opening ------------------------------------------------------------------

struct OpeningCase {
    // `shape` and `language` together form the test's name; both point to string literals, so
    // cases can be copied freely.
    const char* shape;
    Size window;
    const char* language;
    engine::LanguageType type;
};
void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.shape << " " << c.language;
}

class InfoLayerOpeningTest : public InfoLayerTest, public testing::WithParamInterface<OpeningCase> {
protected:
    void SetUp() override {
        InfoLayerTest::SetUp();
        // The language is changed before any panel exists, and the texts kept from the language
        // before are dropped, or the panel would be measured with the wrong ones.
        engine::Device::setCurrentLanguage(GetParam().type);
        clearLocalizedString();
    }
    void TearDown() override {
        // The device language outlives the test, so it goes back to English for the tests that
        // follow.
        engine::Device::setCurrentLanguage(engine::LanguageType::English);
        InfoLayerTest::TearDown();
    }
};

// The list opens at its top; the settings cell is all it holds, so the whole cell, the reset button
// at its foot included, is in view without scrolling, in every window shape and language.
TEST_P(InfoLayerOpeningTest, EveryPartOfTheSettingsIsInViewWithoutScrolling) {
    KORVO_InfoLayer* panel = open(GetParam().window);
    ASSERT_NE(panel, nullptr);
    engine::ScrollView* list = panel->getScrollView();
    // The list's lower left corner in world space. Each part is brought into the same space below,
    // so the comparison holds whatever the scroll offset is.
    const engine::Vec2 corner = list->convertToWorldSpace({0.f, 0.f});
    const Rect view{corner.x, corner.y, list->getViewSize().width, list->getViewSize().height};
    for (const engine::Node* part : panel->getSettingsCell()->getChildren()) {
        const Size size = part->getContentSize();
        const engine::Vec2 low = part->convertToWorldSpace({0.f, 0.f});
        const engine::Vec2 high = part->convertToWorldSpace({size.width, size.height});
        // Both ends of a part must be inside the view. Only heights are compared, as the list
        // scrolls vertically.
        EXPECT_TRUE(view.getMinY() - kTolerance <= low.y && high.y <= view.getMaxY() + kTolerance)
            << part->getName() << " from " << low.y << " to " << high.y << ", the list shows " << view.getMinY()
            << " to " << view.getMaxY();
    }
}

std::vector<OpeningCase> openingCases() {
    static const std::pair<const char*, engine::LanguageType> languages[] = {
        {"en", engine::LanguageType::English},  {"fr", engine::LanguageType::French},
        {"it", engine::LanguageType::Italian},  {"de", engine::LanguageType::German},
        {"es", engine::LanguageType::Spanish},  {"pt", engine::LanguageType::Portuguese},
        {"ru", engine::LanguageType::Russian},  {"zh", engine::LanguageType::Chinese},
        {"ja", engine::LanguageType::Japanese}, {"ko", engine::LanguageType::Korean}};
    std::vector<OpeningCase> cases;
    // 4 shapes times 10 languages make 40 cases. Long texts and low, wide windows are the
    // combinations in which the cell could outgrow the list.
    for (const auto& [shape, window] :
         {std::pair{"4_3", Size{1024.f, 768.f}}, std::pair{"16_10", Size{1280.f, 800.f}},
          std::pair{"16_9", Size{1920.f, 1080.f}}, std::pair{"18_9", Size{2160.f, 1080.f}}})
        for (const auto& [code, type] : languages) cases.push_back({shape, window, code, type});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, InfoLayerOpeningTest, testing::ValuesIn(openingCases()),
                         [](const testing::TestParamInfo<OpeningCase>& c) {
                             // Gives names such as "16_9_de"; an underscore stands for the colon,
                             // which test names may not contain.
                             return std::string(c.param.shape) + "_" + c.param.language;
                         });

}  // namespace
