/*
 * Puts panels, message boxes and a pause box on a page and drives them with simulated frames,
 * touches and back-key presses. Each overlay goes through show(), which adds it to the page and
 * keeps a reference, so a test can still question it after it has removed itself. Results are read
 * back from the page's log, the recorded sounds and each layer's back-key flag. Most tests open an
 * overlay, run frames until the entrance is over, close it, then run 0.35 s for the exit, so the
 * order of input and frames matters.
 */
#include "KORVO/KORVO_PanelLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_OverlayFixture.h"
#include "KORVO/KORVO_PauseBox.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Sprite.h"

namespace {

using engine::Vec2;
using Lines = std::vector<std::string>;

// A panel whose sliding card is a plain picture.
class CardPanel : public KORVO_PanelLayer {
public:
    static CardPanel* create() { return engine::initAutoreleased(new CardPanel()); }
    bool init() override {
        // The base goes first and its failure is passed on: a panel whose veil picture is missing
        // cannot be created.
        if (!KORVO_PanelLayer::init()) return false;
        card = engine::Sprite::create("pause_background.png");
        if (!card) return false;
        // Names the node that slides. The tests follow its position and running actions through
        // `card`.
        setPanelNode(card);
        addChild(card);
        return true;
    }
    engine::Sprite* card = nullptr;
};

// Logs the end of a touch it took, to see whether a panel opening meanwhile silences it.
class PageObjectLog : public engine::Ref {
public:
    void released(engine::Ref*) { log.push_back("object released"); }
    void pressed(engine::Ref*) { log.push_back("object pressed"); }
    Lines log;
};

class PanelLayerTest : public OverlayFixture {
protected:
    void TearDown() override {
        // Lets go of the overlays while the stage still stands, before the base class takes it
        // down.
        kept_.clear();
        OverlayFixture::TearDown();
    }
    template <class T>
    T* show(T* overlay, int z) {
        EXPECT_NE(overlay, nullptr);
        if (!overlay) return nullptr;
        // This reference outlives the panel's removal from the page. Checks such as getParent()
        // being null after the exit depend on it.
        kept_.emplace_back(overlay);
        page_->addChild(overlay, z);
        return overlay;
    }
    // The default z of 50 lies below a notice at 103. Tests pass 93 or 101 to choose which overlay
    // is in front.
    CardPanel* card(int z = 50) {
        CardPanel* panel = show(CardPanel::create(), z);
        panel->setClosePanelSelector(page_, &OverlayTestPage::closed);
        return panel;
    }
    KORVO_MessageBox* notice(bool managesKey) {
        KORVO_MessageBox* box = show(KORVO_MessageBox::create("Hello", "popupmessage.png", 40, "btnok.png", ""), 103);
        // With false the box can still hold the back key, but a press then does not reach its no
        // button.
        box->setManageKeyBack(managesKey);
        box->setNoButtonPressedSelector(page_, &OverlayTestPage::no);
        return box;
    }
    int boings() const {
        int count = 0;
        // Each comparison adds 0 or 1. One full opening and closing of a panel gives 2.
        for (const std::string& sound : sounds()) count += sound == "boing.mp3";
        return count;
    }

    std::vector<engine::RefPtr<engine::Node>> kept_;
};

TEST_F(PanelLayerTest, VeilFadesInCardBouncesUpAndTheCloseSelectorWaitsForTheExit) {
    CardPanel* panel = card();
    EXPECT_EQ(panel->getBckGray()->getOpacity(), 0);
    EXPECT_EQ(panel->card->getPosition(), (Vec2{kWidth / 2.f, -static_cast<float>(kHeight)}));
    // The sound starts as the panel is added, before a single frame has run.
    EXPECT_EQ(sounds(), (Lines{"boing.mp3"}));
    frames(0.3f);
    EXPECT_EQ(panel->getBckGray()->getOpacity(), 255);
    frames(0.75f);
    EXPECT_EQ(panel->card->getPosition(), (Vec2{kWidth / 2.f, kHeight / 2.f}));
    EXPECT_TRUE(panel->getEnablePanelAnimationOnEnter());
    EXPECT_FALSE(panel->getTurnDownVolume());
    EXPECT_FLOAT_EQ(panel->getElasticForceIn(), 0.4f);

    panel->onBtnCloseClick(nullptr);
    EXPECT_TRUE(panel->isClosing());
    EXPECT_EQ(takeLog(), Lines{}) << "a panel's close selector runs when it has left";
    // Brackets the moment of removal: at 0.28 s the veil is already clear but the panel is still a
    // child of the page, and 0.05 s later it is gone and its selector has run.
    frames(0.28f);
    EXPECT_EQ(panel->getBckGray()->getOpacity(), 0);
    EXPECT_EQ(panel->getParent(), page_);
    frames(0.05f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(takeLog(), (Lines{"closed"}));
    EXPECT_EQ(boings(), 2);
    EXPECT_EQ(overlays(), (Lines{"shown KORVO_PanelLayer -1", "removed KORVO_PanelLayer -1"}));
}

TEST_F(PanelLayerTest, NothingUnderAPanelGetsATouchAndATouchInProgressIsSilenced) {
    PageObjectLog objectLog;
    KORVO_TouchObject* object = KORVO_TouchObject::create("btnok.png");
    ASSERT_NE(object, nullptr);
    object->setPosition(20.f, 20.f);
    object->setSelectorPressed(&objectLog, &PageObjectLog::pressed);
    object->setSelectorRelease(&objectLog, &PageObjectLog::released);
    page_->addChild(object);

    input_.touchDown(1, {20.f, 20.f});
    // The panel opens between the finger going down and coming up, so the object has had its press
    // but must not hear the release.
    CardPanel* panel = card();
    input_.touchUp(1, {20.f, 20.f});
    EXPECT_EQ(objectLog.log, (Lines{"object pressed"})) << "the panel's appearance drops the end of that touch";

    frames(1.05f);
    // One tap on the object and two elsewhere. Neither the object nor the page may record
    // anything.
    for (Vec2 at : {Vec2{20, 20}, Vec2{64, 64}, Vec2{1, 127}}) tap(at);
    EXPECT_EQ(objectLog.log, (Lines{"object pressed"}));
    EXPECT_EQ(takeLog(), Lines{});

    panel->runCloseAnimationAndRemove();
    frames(0.35f);
    tap({20.f, 20.f});
    // The first entry is left from the interrupted touch. The other two come from the last tap and
    // show that the object works again once the panel has gone.
    EXPECT_EQ(objectLog.log, (Lines{"object pressed", "object pressed", "object released"}));
}

TEST_F(PanelLayerTest, BackKeyClosesOnceAndASecondCloseDoesNothing) {
    CardPanel* panel = card();
    frames(0.2f);
    backKey();
    EXPECT_TRUE(panel->isClosing()) << "a plain panel takes the key even while it slides in";
    EXPECT_EQ(panel->card->getNumberOfRunningActions(), 1u) << "the entrance stopped, only the exit runs";
    // The closing panel drops the key at once, while the page gets it back only after the removal.
    // In between, neither of them holds it.
    EXPECT_FALSE(panel->isKeyBackButtonEnabled());
    EXPECT_FALSE(page_->isKeyBackButtonEnabled()) << "not before the panel has gone";
    // A touch, a second key press and both ways of closing, all during the exit. The single
    // "closed" and the two sounds checked below show that none of them started another exit.
    tap({64.f, 64.f});
    backKey();
    panel->onBtnCloseClick(nullptr);
    panel->runCloseAnimationAndRemove();
    EXPECT_EQ(takeLog(), Lines{}) << "the page gets neither the key nor the touch while the panel goes";
    frames(0.35f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(takeLog(), (Lines{"closed"}));
    EXPECT_EQ(boings(), 2) << "in once, out once";
    EXPECT_FLOAT_EQ(panel->card->getPositionY(), -kHeight) << "it went out";
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
    backKey();
    EXPECT_EQ(takeLog(), (Lines{"page back key"}));
}

// Who holds the back key as overlays come and go on one page.
TEST_F(PanelLayerTest, OnlyTheFrontMostOverlayHoldsTheBackKey) {
    // Writes one digit per layer in the order given, so "001" for page, pause, box means that only
    // the box holds the key.
    auto holders = [&](std::initializer_list<KORVO_Layer*> layers) {
        std::string out;
        for (KORVO_Layer* layer : layers) out += layer->isKeyBackButtonEnabled() ? '1' : '0';
        return out;
    };
    KORVO_PauseBox* pause = show(KORVO_PauseBox::create(), KORVO_PauseBox::Z_ORDER);
    pause->setPlayButtonPressedSelector(page_, &OverlayTestPage::play);
    EXPECT_EQ(holders({page_, pause}), "01");
    frames(1.05f);

    // A notice over the pause panel takes the key from the panel, not from the page.
    KORVO_MessageBox* box = notice(true);
    EXPECT_EQ(holders({page_, pause, box}), "001");
    frames(1.05f);
    backKey();
    // Read before any frame runs: the box calls its selector on the press itself, unlike the plain
    // panel's close selector, which waits for the exit.
    EXPECT_EQ(takeLog(), (Lines{"no"})) << "the box's no button; the pause panel stays";
    EXPECT_FALSE(pause->isClosing());
    frames(0.35f);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(holders({page_, pause}), "01") << "the notice gave it back to the pause panel";

    backKey();
    EXPECT_EQ(takeLog(), (Lines{"play"}));
    frames(0.35f);
    EXPECT_EQ(holders({page_}), "1");
    backKey();
    EXPECT_EQ(takeLog(), (Lines{"page back key"}));
}

TEST_F(PanelLayerTest, AnOverlayOpenedBehindAnotherWaitsForTheKey) {
    KORVO_MessageBox* box = notice(true);
    // Opened later but at 93, under the box at 103. The z-order decides who holds the key, not the
    // order of opening.
    CardPanel* panel = card(93);
    EXPECT_TRUE(box->isKeyBackButtonEnabled());
    EXPECT_FALSE(panel->isKeyBackButtonEnabled());
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
    frames(1.05f);
    backKey();
    frames(0.35f);
    EXPECT_EQ(takeLog(), (Lines{"no"}));
    EXPECT_TRUE(panel->isKeyBackButtonEnabled()) << "the panel behind is now the front-most";
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());

    // Closing the panel while the box is up leaves the key with the box.
    KORVO_MessageBox* second = notice(false);
    // The panel leaves from behind the second box, so its exit must hand the key neither to itself
    // nor to the page.
    panel->runCloseAnimationAndRemove();
    frames(0.35f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(second->isKeyBackButtonEnabled());
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
    backKey();
    EXPECT_EQ(takeLog(), (Lines{"closed"})) << "only the panel's close selector; the key reached nobody";
}

TEST_F(PanelLayerTest, WithoutManageKeyBackOnExitThePageIsLeftAlone) {
    CardPanel* panel = card();
    // Turns off the handing back, so the page is still without the key after the panel has gone.
    panel->setEnabledManageKeyBackOnExit(false);
    frames(1.05f);
    panel->runCloseAnimationAndRemove();
    frames(0.35f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
}

// A gate that opens a panel and then leaves without handing the key back: the panel it leaves on
// screen hears the key, the page does not.
TEST_F(PanelLayerTest, WithoutManageKeyBackOnExitTheOverlayLeftOnScreenGetsTheKey) {
    CardPanel* gate = card(101);
    gate->setEnabledManageKeyBackOnExit(false);
    frames(1.05f);
    CardPanel* opened = card(93);
    EXPECT_TRUE(gate->isKeyBackButtonEnabled());
    EXPECT_FALSE(opened->isKeyBackButtonEnabled()) << "behind the gate";
    gate->runCloseAnimationAndRemove();
    frames(0.35f);
    EXPECT_EQ(gate->getParent(), nullptr);
    // The gate's flag keeps the key from the page only. An overlay that remains on screen still
    // receives it.
    EXPECT_TRUE(opened->isKeyBackButtonEnabled());
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
    frames(1.05f);
    backKey();
    EXPECT_TRUE(opened->isClosing());
    frames(0.35f);
    // The opened panel kept the default setting, so its own exit does return the key.
    EXPECT_TRUE(page_->isKeyBackButtonEnabled()) << "the panel hands it on to the page";
}

TEST_F(PanelLayerTest, NoVeilPictureNoPanel) {
    std::filesystem::remove(dir_ / "ui_bckgrayalpha.png");
    // The cached textures must go too, otherwise the veil picture could still be found without its
    // file.
    engine::TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(KORVO_PanelLayer::create(), nullptr);
    EXPECT_EQ(KORVO_PauseBox::create(), nullptr);
    const auto events = trace_.events("analytics");
    // One event for each of the two failed creations.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].dump().find("ui_bckgrayalpha.png"), std::string::npos) << events[0].dump();
}

}  // namespace
