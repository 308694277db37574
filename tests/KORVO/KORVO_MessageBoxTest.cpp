/*
 * Takes a message box through its whole life: sliding in, answering taps, the back key or a
 * time-out, then sliding out and removing itself. Boxes are shown on the fixture's page with their
 * selectors wired to it, so takeLog() returns the calls in order and empties the log for the next
 * step. Sounds and the showing and removal of overlays are read separately. Timing matters
 * throughout: tests run about 1.05 s for the entrance and 0.35 s for the exit before they check
 * the result.
 */
#include "KORVO/KORVO_MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_OverlayFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

using engine::Node;
using engine::Vec2;
using Lines = std::vector<std::string>;

// Long enough to wrap at each of the panel widths tried below.
const std::string kLongText =
    "A much longer message that cannot fit on one line of the box and has to wrap over several lines of text";

class MessageBoxTest : public OverlayFixture {
protected:
    // Lets go of the boxes while what the base fixture set up still exists.
    void TearDown() override {
        kept_.clear();
        OverlayFixture::TearDown();
    }
    // Shown on the page with every selector logged; kept alive after it removes itself.
    KORVO_MessageBox* show(KORVO_MessageBox* box) {
        // An ASSERT cannot be used in a function that returns a value, so the check is followed by
        // an explicit return for null.
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        // The extra reference lets a test question a box that has already taken itself off the
        // page.
        kept_.emplace_back(box);
        box->setYesButtonPressedSelector(page_, &OverlayTestPage::yes);
        box->setNoButtonPressedSelector(page_, &OverlayTestPage::no);
        box->setTimeoutSelector(page_, &OverlayTestPage::timeout);
        box->setClosePanelSelector(page_, &OverlayTestPage::closed);
        page_->addChild(box);
        return box;
    }
    KORVO_MessageBox* question(const std::string& text = "Quit?") {
        return show(KORVO_MessageBox::create(text, "popupmessage.png", 40, "btnok.png", "btncancel.png"));
    }
    bool onStage(const KORVO_MessageBox* box) const { return box->getParent() == page_; }
    // The panel's width and height on screen.
    static engine::Size screenSize(const KORVO_MessageBox* box) {
        // The bounding box includes the panel's scale. getPanelSize() and the button positions are
        // in the panel's own points instead.
        const engine::Rect r = box->getPanel()->getBoundingBox();
        return r.size;
    }

    std::vector<engine::RefPtr<KORVO_MessageBox>> kept_;
};

TEST_F(MessageBoxTest, PlacedInFrontWithItsTagAndAFullVeilAtOnce) {
    KORVO_MessageBox* box = show(KORVO_MessageBox::create("Hello", "popupmessage.png", 40));
    EXPECT_EQ(box->getTag(), 8416);
    EXPECT_EQ(box->getLocalZOrder(), 103);
    EXPECT_EQ(box->getBckGray()->getOpacity(), 255) << "a box's veil does not fade in";
    const engine::Rect veil = box->getBckGray()->getBoundingBox();
    EXPECT_FLOAT_EQ(veil.size.width, kWidth);
    EXPECT_FLOAT_EQ(veil.size.height, kHeight);
    EXPECT_EQ(box->getLabel()->getString(), "Hello");
    EXPECT_EQ(box->getLabel()->getTextColor().r, 255);
    // The overlay entry ends with the tag, here the default one.
    EXPECT_EQ(overlays(), (Lines{"shown KORVO_MessageBox 8416"}));
    EXPECT_EQ(sounds(), (Lines{"boing.mp3"}));

    // It starts below the window and bounces to its middle in a second.
    EXPECT_FLOAT_EQ(box->getPanel()->getPositionY(), -kHeight);
    frames(1.05f);
    EXPECT_NEAR(box->getPanel()->getPositionX(), kWidth / 2.f, 0.01f);
    EXPECT_NEAR(box->getPanel()->getPositionY(), kHeight / 2.f, 0.01f);
    // No action is left running, so the panel has come to rest rather than merely passing through
    // the middle.
    EXPECT_EQ(box->getPanel()->getNumberOfRunningActions(), 0u);
}

TEST_F(MessageBoxTest, WidthIsAShareOfTheWindowAndLongerTextsMakeItTaller) {
    struct Case {
        int pictureWidth, pictureHeight;
        float percent;
        float windowWidth;
    };
    // The pictures are wider, much wider and slightly narrower than the target. 40 % of 128 is
    // 51.2, so a 200-point picture shrinks to about a quarter while the 50-point one grows a
    // little.
    const std::vector<Case> cases = {{200, 100, 40, 128}, {600, 300, 40, 128}, {50, 40, 40, 128}, {200, 100, 75, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.pictureWidth) + " x " + std::to_string(c.pictureHeight) + ", " +
                     std::to_string(c.percent) + " %");
        engine::Director::getInstance()->setWinSize({c.windowWidth, 128.f});
        picture("panel.png", c.pictureWidth, c.pictureHeight, {255, 255, 255, 255});
        // Each round writes a new picture under the same name, so the cached texture must go or
        // the old size would be used.
        engine::TextureCache::getInstance().removeAllTextures();
        KORVO_MessageBox* shortBox = KORVO_MessageBox::create("Hi", "panel.png", c.percent);
        KORVO_MessageBox* longBox = KORVO_MessageBox::create(kLongText, "panel.png", c.percent);
        ASSERT_NE(shortBox, nullptr);
        ASSERT_NE(longBox, nullptr);
        EXPECT_NEAR(screenSize(shortBox).width, c.windowWidth * c.percent / 100.f, 0.01f);
        EXPECT_NEAR(screenSize(longBox).width, c.windowWidth * c.percent / 100.f, 0.01f) << "never wider";
        EXPECT_GT(screenSize(longBox).height, screenSize(shortBox).height) << "taller";
        EXPECT_GT(longBox->getLabel()->getLineCount(), 1u);
        // The text wraps inside the panel.
        EXPECT_LE(longBox->getLabel()->getContentSize().width, c.pictureWidth * 0.9f + 0.5f);
    }
}

TEST_F(MessageBoxTest, ButtonsSitUnderTheTextNoLeftYesRight) {
    KORVO_MessageBox* one = KORVO_MessageBox::create("Saved", "popupmessage.png", 40, "btnok.png", "");
    KORVO_MessageBox* two = KORVO_MessageBox::create("Quit?", "popupmessage.png", 40, "btnok.png", "btncancel.png");
    KORVO_MessageBox* none = KORVO_MessageBox::create("Quit?", "popupmessage.png", 40);
    ASSERT_TRUE(one && two && none);
    EXPECT_EQ(one->getNoButton(), nullptr);
    EXPECT_FLOAT_EQ(one->getYesButton()->getPositionX(), 100.f) << "a single button is centred";
    // The buttons stand at 28 % and 72 % of the 200-point panel, that is at 56 and 144, equally
    // far from its middle.
    EXPECT_FLOAT_EQ(two->getNoButton()->getPositionX(), 200.f * 0.28f);
    EXPECT_FLOAT_EQ(two->getYesButton()->getPositionX(), 200.f * 0.72f);
    EXPECT_FLOAT_EQ(two->getYesButton()->getPositionY(), two->getNoButton()->getPositionY());
    // The button row makes the panel taller by a button and stays under the text.
    EXPECT_FLOAT_EQ(two->getPanelSize().height, none->getPanelSize().height + 20.f);
    const float labelBottom = two->getLabel()->getBoundingBox().getMinY();
    // The y axis points up, so the top of the button must be lower than the bottom of the label.
    EXPECT_LT(two->getYesButton()->getBoundingBox().getMaxY(), labelBottom);
    EXPECT_GT(two->getYesButton()->getBoundingBox().getMinY(), 0.f);
    EXPECT_LT(two->getLabel()->getBoundingBox().getMaxY(), two->getPanelSize().height);
}

TEST_F(MessageBoxTest, NothingUnderTheBoxGetsATouchUntilItHasGone) {
    KORVO_MessageBox* box = question();
    frames(1.05f);
    // Near two opposite corners and in the middle, so touches beside the panel are covered as well
    // as those on it.
    for (Vec2 at : {Vec2{5, 5}, Vec2{64, 64}, Vec2{120, 120}}) tap(at);
    EXPECT_EQ(takeLog(), Lines{}) << "the box swallows every touch";

    tap(middleOf(box->getNoButton()));
    EXPECT_EQ(takeLog(), (Lines{"no", "closed"}));
    frames(0.35f);
    EXPECT_FALSE(onStage(box));
    // The same point that was swallowed at the start now reaches the page.
    tap({5, 5});
    EXPECT_EQ(takeLog(), (Lines{"page touch"}));
}

TEST_F(MessageBoxTest, YesTwiceRunsItsSelectorOnce) {
    KORVO_MessageBox* box = question();
    frames(1.05f);
    // The place is noted once, so the second tap lands where the button was when the first one
    // started the closing.
    const Vec2 yes = middleOf(box->getYesButton());
    tap(yes);
    tap(yes);
    EXPECT_FALSE(box->getYesButton()->getEnabled());
    EXPECT_FALSE(box->getNoButton()->getEnabled());
    // Three more ways to close the box, by tap, by direct call and by starting the animation
    // again, have no effect once it is closing.
    tap(middleOf(box->getNoButton()));
    box->onBtnNoClick(nullptr);
    box->runCloseAnimationAndRemove();
    EXPECT_EQ(takeLog(), (Lines{"yes", "closed"})) << "the close-panel selector runs when the closing starts";
    frames(0.35f);
    EXPECT_FALSE(onStage(box));
    EXPECT_EQ(overlays(), (Lines{"shown KORVO_MessageBox 8416", "removed KORVO_MessageBox 8416"}));
    int boings = 0;
    // The comparison adds 1 for each matching sound and 0 for others.
    for (const std::string& sound : sounds()) boings += sound == "boing.mp3";
    EXPECT_EQ(boings, 2) << "in and out, once each";
}

TEST_F(MessageBoxTest, BackKeyOnlyWithManageKeyBackAndOnlyOnceStill) {
    KORVO_MessageBox* box = question();
    frames(1.05f);
    backKey();
    EXPECT_EQ(takeLog(), Lines{}) << "without ManageKeyBack the key does nothing, not even on the page";
    EXPECT_TRUE(onStage(box));

    // This box lies over the first one, which stays on the page, so the test can follow the key
    // from one to the other and back.
    KORVO_MessageBox* managed = question();
    managed->setTag(77);
    managed->setManageKeyBack(true);
    // Half way through the one-second entrance; the 0.6 s that follow bring it past the end.
    frames(0.5f);
    backKey();
    EXPECT_EQ(takeLog(), Lines{}) << "ignored while it slides in";
    EXPECT_FALSE(managed->isClosing());
    frames(0.6f);
    backKey();
    EXPECT_EQ(takeLog(), (Lines{"no", "closed"})) << "exactly the no button";
    backKey();
    EXPECT_EQ(takeLog(), Lines{}) << "ignored while it slides out";
    frames(0.35f);
    EXPECT_FALSE(onStage(managed));
    EXPECT_TRUE(onStage(box));
    // The lower box does not manage the key, but it still holds it, so the press is used up
    // without an effect.
    backKey();
    EXPECT_EQ(takeLog(), Lines{}) << "the key went back to the box under it, not to the page";
    EXPECT_TRUE(box->isKeyBackButtonEnabled());
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
}

TEST_F(MessageBoxTest, TimeOuts) {
    // One row for each combination of notice text and OK button; the expected log covers
    // everything up to ten seconds after the other checks.
    struct Case {
        const char* name;
        std::string timeoutText;
        bool ok;
        Lines log;        // by the end
        bool stillThere;  // 10 s after the time-out
    };
    const std::vector<Case> cases = {
        {"no text: closes at the time-out", "", false, {"closed"}, false},
        {"text, no OK: the text for 4 s", "Done!", false, {"timeout", "closed"}, false},
        {"text and OK: waits for the button", "Done!", true, {"timeout"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties what the previous round logged.
        takeLog();
        KORVO_MessageBox* box = show(KORVO_MessageBox::create("Saving", "popupmessage.png", 40));
        box->setAutoCloseDelay(2.f, c.timeoutText, c.ok);
        const float heightBefore = box->getPanelSize().height;
        // 1.9 s and then 0.2 s enclose the delay of 2 s: nothing may happen in the first stretch,
        // and the time-out must fall in the second.
        frames(1.9f);
        EXPECT_EQ(takeLog(), Lines{}) << "nothing before the delay";
        frames(0.2f);
        if (!c.timeoutText.empty()) {
            EXPECT_EQ(box->getLabel()->getString(), c.timeoutText);
            EXPECT_FALSE(box->isClosing());
            // The panel bumps down by 48 points and back.
            float lowest = kHeight;
            // 18 frames are 0.3 s, sampled one by one to catch the lowest point of the bump.
            for (int i = 0; i < 18; ++i) {
                frames(1.f / 60.f);
                lowest = std::min(lowest, box->getPanel()->getPositionY());
            }
            // The bump must go down by more than 30 of its 48 points; a sample need not fall
            // exactly on the lowest one.
            EXPECT_LT(lowest, kHeight / 2.f - 30.f);
            EXPECT_GE(lowest, kHeight / 2.f - 48.f);
            frames(0.7f);
            EXPECT_NEAR(box->getPanel()->getPositionY(), kHeight / 2.f, 0.01f);
            if (c.ok) {
                ASSERT_NE(box->getYesButton(), nullptr);
                EXPECT_EQ(box->getYesButton()->getfilename(), "btnok.png");
                // The button is added after the time-out, and the panel is laid out again so that
                // it sits below the new text.
                EXPECT_LT(box->getYesButton()->getBoundingBox().getMaxY(), box->getLabel()->getBoundingBox().getMinY());
            } else {
                EXPECT_EQ(box->getYesButton(), nullptr);
                EXPECT_LT(box->getPanelSize().height, heightBefore) << "the notice is smaller";
                // The time since the time-out is now 0.1 + 0.3 + 0.7 + 2.7 = 3.8 s, still inside
                // the notice's 4 s. The next 0.6 s cover its end and the exit.
                frames(2.7f);
                EXPECT_FALSE(box->isClosing()) << "4 s of notice";
                frames(0.6f);
                EXPECT_FALSE(onStage(box));
            }
        }
        // A long wait shows that a box with OK does not close by itself, and that the others call
        // nothing more.
        frames(10.f);
        EXPECT_EQ(takeLog(), c.log);
        EXPECT_EQ(onStage(box), c.stillThere);
        if (c.stillThere) {
            tap(middleOf(box->getYesButton()));
            EXPECT_EQ(takeLog(), (Lines{"yes", "closed"}));
            frames(0.35f);
            EXPECT_FALSE(onStage(box));
        }
    }
}

TEST_F(MessageBoxTest, ClosingStopsTheTimeOutAndTheBump) {
    // Closed before the time-out: the time-out never fires.
    KORVO_MessageBox* box = question();
    box->setAutoCloseDelay(1.5f, "Too late", false);
    // The entrance is over and 0.4 s of the delay are left. The five seconds after the tap go far
    // past the moment the time-out would have come.
    frames(1.1f);
    tap(middleOf(box->getYesButton()));
    frames(5.f);
    EXPECT_EQ(takeLog(), (Lines{"yes", "closed"}));
    EXPECT_FALSE(onStage(box));

    // Closed in the middle of the bump, then a late time-out call: one close, out from where it was.
    KORVO_MessageBox* notice = show(KORVO_MessageBox::create("Saving", "popupmessage.png", 40));
    notice->setAutoCloseDelay(1.f, "Saved", true);
    frames(1.05f);
    // 1.1 s in all, about 0.1 s after the time-out, while the panel is still moving.
    frames(0.05f);
    ASSERT_NE(notice->getPanel()->getNumberOfRunningActions(), 0u) << "bumping";
    notice->onBtnYesClick(nullptr);
    // Neither a late time-out nor a new delay may act on a box that is closing; the log shows a
    // single close.
    notice->closeTimeout();
    notice->setAutoCloseDelay(0.5f, "", false);
    EXPECT_EQ(takeLog(), (Lines{"timeout", "yes", "closed"}));
    // The bump was stopped when the exit began. With both running, two actions would set the
    // panel's position at once.
    EXPECT_EQ(notice->getPanel()->getNumberOfRunningActions(), 1u) << "only the exit moves the panel";
    frames(2.f);
    EXPECT_FALSE(onStage(notice));
    EXPECT_EQ(takeLog(), Lines{});
}

TEST_F(MessageBoxTest, AQuestionThatTimesOutLosesItsButtons) {
    KORVO_MessageBox* box = question();
    box->setAutoCloseDelay(1.5f, "Too slow", false);
    frames(1.05f);
    // Taken after the entrance and before the time-out at 1.5 s, while the button still exists and
    // stands still.
    const Vec2 yes = middleOf(box->getYesButton());
    frames(0.5f);
    EXPECT_EQ(box->getLabel()->getString(), "Too slow");
    EXPECT_EQ(box->getYesButton(), nullptr);
    EXPECT_EQ(box->getNoButton(), nullptr);
    // The getters could be null with the buttons still in place, so the panel's children are
    // searched as well.
    for (Node* child : box->getPanel()->getChildren()) EXPECT_EQ(dynamic_cast<KORVO_Button*>(child), nullptr);
    // A tap where the button was gives neither "yes" nor a touch on the page, since the box still
    // swallows it.
    tap(yes);
    EXPECT_EQ(takeLog(), (Lines{"timeout"}));
    // The notice ends at 1.5 + 4 = 5.5 s; this runs to about 5.95 s and so includes the exit.
    frames(4.4f);
    EXPECT_FALSE(onStage(box));
    EXPECT_EQ(takeLog(), (Lines{"closed"}));
}

TEST_F(MessageBoxTest, AnOKButtonThatCannotBeMadeClosesTheNoticeInstead) {
    KORVO_MessageBox* box = show(KORVO_MessageBox::create("Saving", "popupmessage.png", 40));
    box->setAutoCloseDelay(1.f, "Saved", true);
    // The picture goes after the box is made but before the time-out needs it. The cache is
    // emptied too, or the texture could still be served from memory.
    std::filesystem::remove(dir_ / "btnok.png");
    engine::TextureCache::getInstance().removeAllTextures();
    frames(1.1f);
    EXPECT_EQ(box->getLabel()->getString(), "Saved");
    EXPECT_EQ(box->getYesButton(), nullptr);
    const auto events = trace_.events("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].dump().find("btnok.png"), std::string::npos) << events[0].dump();
    // Without a button the box falls back to the 4 s notice: it ends at 5 s, and the test has now
    // reached 5.6 s.
    frames(4.5f);
    EXPECT_FALSE(onStage(box)) << "it does not wait for a button that is not there";
    EXPECT_EQ(takeLog(), (Lines{"timeout", "closed"}));
}

TEST_F(MessageBoxTest, AMissingPictureMakesNoBox) {
    struct Case {
        const char* name;
        std::string background, yes, no;
        std::string missing;
    };
    // Each row makes one picture unavailable and names the file that the last analytics event must
    // mention.
    const std::vector<Case> cases = {
        {"background", "nothing.png", "", "", "nothing.png"},
        {"yes", "popupmessage.png", "nobutton.png", "", "nobutton.png"},
        {"no", "popupmessage.png", "btnok.png", "nobutton.png", "nobutton.png"},
    };
    for (const Case& c : cases) {
        trace_.clearLines();
        EXPECT_EQ(KORVO_MessageBox::create("Text", c.background, 40, c.yes, c.no), nullptr) << c.name;
        const auto events = trace_.events("analytics");
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(events.back().dump().find("Error") != std::string::npos, true) << events.back().dump();
        EXPECT_NE(events.back().dump().find(c.missing), std::string::npos) << events.back().dump();
    }
    // The veil's picture is needed by every box, so it is removed after the rows above, which rely
    // on it.
    std::filesystem::remove(dir_ / "ui_bckgrayalpha.png");
    engine::TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(KORVO_MessageBox::create("Text", "popupmessage.png", 40), nullptr) << "no veil";
}

// An opener that takes the box away itself from inside the yes selector.
class RemovingOpener : public engine::Ref {
public:
    // The sender is the box itself, so it leaves the page while its own click handler is still
    // running.
    void yes(engine::Ref* sender) {
        log.push_back("yes");
        static_cast<engine::Node*>(sender)->removeFromParentAndCleanup(true);
    }
    void closed(engine::Ref*) { log.push_back("closed"); }
    Lines log;
};

TEST_F(MessageBoxTest, ASelectorThatRemovesTheBoxEndsItQuietly) {
    RemovingOpener opener;
    KORVO_MessageBox* box = question();
    // These replace the selectors that show() pointed at the page.
    box->setYesButtonPressedSelector(&opener, &RemovingOpener::yes);
    box->setClosePanelSelector(&opener, &RemovingOpener::closed);
    frames(1.05f);
    // Forgets the sound of the entrance, so the count below covers just what follows the tap.
    trace_.clearLines();
    tap(middleOf(box->getYesButton()));
    EXPECT_EQ(opener.log, (Lines{"yes"})) << "already gone: no closing of its own";
    EXPECT_EQ(box->getParent(), nullptr);
    // The box counts as closing although no exit animation or sound was started, so later calls to
    // close it have nothing to do.
    EXPECT_TRUE(box->isClosing());
    frames(0.5f);
    int boings = 0;
    for (const std::string& sound : sounds()) boings += sound == "boing.mp3";
    EXPECT_EQ(boings, 0);
    // Leaving the page is enough to give the back key back to it, even without the normal exit.
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
}

TEST_F(MessageBoxTest, TheOpenerRemovingTheBoxHandsTheKeyBack) {
    KORVO_MessageBox* box = question();
    // Showing the box took the back key away from the page.
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
    EXPECT_TRUE(box->isKeyBackButtonEnabled());
    // The opener takes the box off from outside, with no button pressed; the page must get the key
    // back at once, before another frame runs.
    box->removeFromParentAndCleanup(true);
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
    backKey();
    EXPECT_EQ(takeLog(), (Lines{"page back key"}));
}

}  // namespace
