/*
 * Checks the pause box's layout, its two buttons, the back key and the sound volumes it changes
 * while open. Each box is hooked to the page's selectors, so "play", "back" and "closed" in the
 * page's log tell which path ran. A choice is reported at once, while "closed" follows when the
 * box has left the page. After the first choice the box is closing and takes no other. Volumes
 * drop on opening and rise on leaving, even when the page is removed under the box.
 */
#include "KORVO/KORVO_PauseBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_OverlayFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Sprite.h"

namespace {

using engine::Vec2;
using Lines = std::vector<std::string>;

class PauseBoxTest : public OverlayFixture {
protected:
    void TearDown() override {
        kept_.clear();
        OverlayFixture::TearDown();
    }
    // Adds the box without a z, since create has already given it local z order 93. A reference
    // stays in kept_, so the box can be examined after it leaves the page.
    KORVO_PauseBox* show() {
        KORVO_PauseBox* box = KORVO_PauseBox::create();
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        kept_.emplace_back(box);
        box->setPlayButtonPressedSelector(page_, &OverlayTestPage::play);
        box->setBackButtonPressedSelector(page_, &OverlayTestPage::back);
        box->setClosePanelSelector(page_, &OverlayTestPage::closed);
        page_->addChild(box);
        return box;
    }

    std::vector<engine::RefPtr<KORVO_PauseBox>> kept_;
};

TEST_F(PauseBoxTest, TagPlaceAndSize) {
    struct Case {
        float width, height;
        float expectedScale;
    };
    // The 100 x 80 background fills 90 % of the window's short side.
    const std::vector<Case> cases = {
        {200, 100, 100.f / 80.f * 0.9f}, {100, 200, 100.f / 100.f * 0.9f}, {128, 128, 128.f / 100.f * 0.9f}};
    // The smaller of the two ratios wins, so the background fits both ways: 128 x 128 gives 1.28
    // by width and 1.6 by height, hence 1.28 * 0.9 = 1.152. At 200 x 100 the height limits it,
    // 1.25 * 0.9 = 1.125.
    for (const Case& c : cases) {
        // The window size has to be set before create, because the scale is checked on a box that
        // was never added to a page.
        engine::Director::getInstance()->setWinSize({c.width, c.height});
        KORVO_PauseBox* box = KORVO_PauseBox::create();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->getBackground()->getScale(), c.expectedScale) << c.width << " x " << c.height;
        EXPECT_EQ(box->getTag(), 3221);
        EXPECT_EQ(box->getLocalZOrder(), 93);
        EXPECT_TRUE(box->getTurnDownVolume());
        EXPECT_EQ(box->getPanelNode(), box->getBackground());
        EXPECT_EQ(box->getPlayButton()->getParent(), box->getBackground());
        // Button places are in the background's own unscaled points, so they are the same for
        // every window: the middle of its width, at 44 and 16 of its 80 points of height.
        EXPECT_EQ(box->getPlayButton()->getPosition(), (Vec2{50.f, 80.f * 0.55f}));
        EXPECT_EQ(box->getBackButton()->getPosition(), (Vec2{50.f, 80.f * 0.2f}));
    }
}

TEST_F(PauseBoxTest, ButtonsActOnThePressAndOnlyTheFirstCounts) {
    struct Case {
        const char* name;
        bool play;
        Lines log;
    };
    for (const Case& c : {Case{"play", true, {"play"}}, Case{"back", false, {"back"}}}) {
        SCOPED_TRACE(c.name);
        KORVO_PauseBox* box = show();
        frames(1.05f);
        // Both middles are taken after the entrance, because the buttons are children of the
        // sliding background and move with it.
        const Vec2 pressed = middleOf(c.play ? box->getPlayButton() : box->getBackButton());
        const Vec2 other = middleOf(c.play ? box->getBackButton() : box->getPlayButton());
        input_.touchDown(1, pressed);
        EXPECT_EQ(takeLog(), c.log) << "on the press";
        EXPECT_TRUE(box->isClosing());
        // The rest of the touch, both buttons, the back key and direct calls of both handlers all
        // come after the choice, and none may add a line to the log.
        input_.touchUp(1, pressed);
        tap(other);
        tap(pressed);
        backKey();
        box->onBtnPlayClick(nullptr);
        box->onBtnBackClick(nullptr);
        EXPECT_EQ(takeLog(), Lines{}) << "nothing fires again";
        frames(0.35f);
        EXPECT_EQ(box->getParent(), nullptr);
        EXPECT_EQ(takeLog(), (Lines{"closed"}));
    }
}

// Unlike a plain panel, this box refuses the key until its entrance is over: at 0.9 s the press is
// swallowed, at 1.05 s it counts as the play button.
TEST_F(PauseBoxTest, BackKeyIsPlayOnceTheEntranceHasEnded) {
    KORVO_PauseBox* box = show();
    frames(0.9f);
    backKey();
    EXPECT_EQ(takeLog(), Lines{}) << "ignored while it slides in; not the page's either";
    EXPECT_FALSE(box->isClosing());
    frames(0.15f);
    backKey();
    EXPECT_EQ(takeLog(), (Lines{"play"}));
    EXPECT_TRUE(box->isClosing());
    frames(0.35f);
    EXPECT_EQ(takeLog(), (Lines{"closed"}));
    EXPECT_EQ(overlays(), (Lines{"shown KORVO_PauseBox 3221", "removed KORVO_PauseBox 3221"}));
}

// Closing does not bring back the earlier volumes: from 0.7 and 0.6, music ends at 0.2 and effects
// at 1.0. A kind that is disabled in the settings is left alone both on opening and on closing.
TEST_F(PauseBoxTest, VolumesGoDownAndBackUnlessSwitchedOff) {
    struct Case {
        bool musicOff, effectsOff;
        float musicShown, effectsShown, musicAfter, effectsAfter;
    };
    // Volumes before opening: music 0.7, effects 0.6, so an untouched one is seen as such.
    const std::vector<Case> cases = {
        {false, false, 0.1f, 0.1f, 0.2f, 1.0f},
        {true, false, 0.7f, 0.1f, 0.7f, 1.0f},
        {false, true, 0.1f, 0.6f, 0.2f, 0.6f},
        {true, true, 0.7f, 0.6f, 0.7f, 0.6f},
    };
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.musicOff ? "off" : "on") + ", effects " +
                     (c.effectsOff ? "off" : "on"));
        engine::Settings::getInstance().setBool("MUSIC_DISABLED", c.musicOff);
        engine::Settings::getInstance().setBool("SFX_DISABLED", c.effectsOff);
        audio->setBackgroundMusicVolume(0.7f);
        audio->setEffectsVolume(0.6f);
        // Cleared after the two setters, so the trace read below holds just the changes made by
        // the box.
        trace_.clearLines();
        KORVO_PauseBox* box = show();
        EXPECT_FLOAT_EQ(audio->getMusicVolume(), c.musicShown);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsShown);
        frames(1.05f);
        box->onBtnPlayClick(nullptr);
        // The exit is looked at twice: at 0.2 s the volume is still low, and by 0.35 s the box is
        // gone and the volume is up.
        frames(0.2f);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsShown) << "still down while it slides out";
        frames(0.15f);
        ASSERT_EQ(box->getParent(), nullptr);
        EXPECT_FLOAT_EQ(audio->getMusicVolume(), c.musicAfter);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsAfter);
        // The trace holds the same story.
        std::vector<float> traced;
        // Events without an "effects" value are skipped. With effects on, exactly one drop and one
        // rise must remain, so a repeated change would fail here.
        for (const auto& event : trace_.events("sound volume"))
            if (event.contains("effects")) traced.push_back(event["effects"].get<float>());
        EXPECT_EQ(traced, c.effectsOff ? std::vector<float>{} : (std::vector<float>{0.1f, 1.0f}));
    }
}

TEST_F(PauseBoxTest, TheVolumeComesBackWhenThePageGoesWithThePanel) {
    KORVO_PauseBox* box = show();
    frames(0.5f);
    EXPECT_FLOAT_EQ(KORVO_AudioEngine::sharedInstance()->getEffectsVolume(), 0.1f);
    // Removing the page would otherwise risk destroying it while its log is still needed to see
    // "closed".
    engine::RefPtr<OverlayTestPage> page(page_);
    // The box is halfway through its entrance and was never told to close, so the restored volumes
    // and the close selector come from leaving the scene.
    page_->removeFromParentAndCleanup(true);
    EXPECT_FALSE(box->isRunning());
    EXPECT_FLOAT_EQ(KORVO_AudioEngine::sharedInstance()->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(KORVO_AudioEngine::sharedInstance()->getMusicVolume(), 0.2f);
    EXPECT_EQ(takeLog(), (Lines{"closed"}));
}

TEST_F(PauseBoxTest, AMissingPictureMakesNoBox) {
    for (const char* picture : {"pause_background.png", "pause_btnPlay.png", "pause_btnBack.png"}) {
        SCOPED_TRACE(picture);
        const auto kept = dir_ / "kept.png";
        std::filesystem::rename(dir_ / picture, kept);
        // Cached textures would hide the missing file, so the cache is emptied for each picture.
        engine::TextureCache::getInstance().removeAllTextures();
        trace_.clearLines();
        EXPECT_EQ(KORVO_PauseBox::create(), nullptr);
        const auto events = trace_.events("analytics");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].dump().find(picture), std::string::npos) << events[0].dump();
        // Put back before the next round, so that each failure has one missing picture as its
        // cause; the final create then succeeds with the full set.
        std::filesystem::rename(kept, dir_ / picture);
    }
    EXPECT_NE(KORVO_PauseBox::create(), nullptr);
}

}  // namespace
