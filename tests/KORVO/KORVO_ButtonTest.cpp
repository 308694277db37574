/*
 * Drives KORVO_Button with simulated touches on a stage and checks its sounds, selectors, pressed
 * look and return to rest. A test sends touches through input_, lets frames() run the animations,
 * then reads the button's scale or colour, the drawn pixels, the sounds or the counter. The rest
 * look is what a press starts from and must come back to, so many cases disturb it: overlapping
 * taps, removal in mid-press, or a scale changed after entry. Switch and radio buttons keep their
 * state after the release instead.
 */
#include "KORVO/KORVO_Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVO_ButtonFixture.h"
#include "engine/actions/Actions.h"
#include "engine/label/Label.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/platform/NotificationCenter.h"

namespace {

using engine::Vec2;
using Sounds = std::vector<std::string>;

// Target for the button's two selectors. It counts calls, so a test can tell a selector that fired
// twice from one that fired once.
class Counter : public engine::Ref {
public:
    void pressed(engine::Ref*) { ++presses; }
    void released(engine::Ref*) { ++releases; }
    int presses = 0, releases = 0;
};

class ButtonTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // The plain picture is red and the pressed one blue, so a single drawn pixel tells which
        // is showing.
        normal_ = picture("btn.png", 20, 10, {255, 0, 0, 255});
        pressed_ = picture("btn_p.png", 20, 10, {0, 0, 255, 255});
        // 40 points is more than a quarter of the 128-point window.
        large_ = picture("big.png", 40, 40, {0, 255, 0, 255});
    }
    // A button with its bottom-left corner at (10, 10), so (15, 15) is on it.
    KORVO_Button* add(KORVO_Button* button) {
        EXPECT_NE(button, nullptr);
        button->setAnchorPoint({0.f, 0.f});
        button->setPosition(10.f, 10.f);
        button->setSelectorPressed(&counter_, &Counter::pressed);
        button->setSelectorRelease(&counter_, &Counter::released);
        // Entering the scene is when the button takes its rest scale, so a test that wants another
        // one sets it before calling add().
        scene_->addChild(button);
        return button;
    }

    std::string normal_, pressed_, large_;
    Counter counter_;
};

// The default sound has two halves, one at the press and one at the lift, and a lift outside the
// button still plays the second. A cancelled touch leaves it out. A custom sound is heard once
// however the touch ends, so it belongs to the press. setNoSound silences both kinds, even when a
// custom sound is given.
TEST_F(ButtonTest, TapSoundsForEveryWayATouchEnds) {
    enum Ending { Inside, Outside, Cancelled };
    struct Case {
        const char* name;
        std::string sound;
        bool noSound;
        Ending ending;
        Sounds expected;
    };
    const std::vector<Case> cases = {
        {"default, lifted inside", "", false, Inside, {"tap2_fase1.mp3", "tap2_fase2.mp3"}},
        {"default, lifted outside", "", false, Outside, {"tap2_fase1.mp3", "tap2_fase2.mp3"}},
        {"default, cancelled", "", false, Cancelled, {"tap2_fase1.mp3"}},
        {"custom, lifted inside", "click.mp3", false, Inside, {"click.mp3"}},
        {"custom, lifted outside", "click.mp3", false, Outside, {"click.mp3"}},
        {"custom, cancelled", "click.mp3", false, Cancelled, {"click.mp3"}},
        {"no sound, lifted inside", "click.mp3", true, Inside, {}},
        {"no sound, default, lifted outside", "", true, Outside, {}},
        {"no sound, cancelled", "", true, Cancelled, {}},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        // Sounds are read back from the trace, so those of the previous case have to go first.
        trace_.clearLines();
        KORVO_Button* button = add(KORVO_Button::create(normal_, "", c.sound));
        button->setNoSound(c.noSound);
        input_.touchDown(1, {15, 15});
        frames(0.1f);
        // The shrink does not depend on the sound settings, so even the silent cases must show it.
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.95f) << c.name;
        if (c.ending == Inside) input_.touchUp(1, {15, 15});
        if (c.ending == Outside) {
            // The button covers (10, 10) to (30, 20), so this point is well outside it.
            input_.touchMove(1, {100, 100});
            input_.touchUp(1, {100, 100});
        }
        if (c.ending == Cancelled) input_.touchCancel(1, {15, 15});
        frames(0.2f);
        EXPECT_EQ(sounds(), c.expected) << c.name;
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.f) << c.name << ": back at rest";
        EXPECT_FLOAT_EQ(button->getScaleY(), 1.f) << c.name;
    }
}

// The limit for a large picture is a quarter of the window, 32 points. The 20-point picture at
// scale 2 is 40 points wide and so gets the weaker 0.985, applied to its own scale: 2 x 0.985 =
// 1.97. The elastic effect may move differently but must settle at the same 0.95.
TEST_F(ButtonTest, PressEffectsReachTheirTargetAndComeBack) {
    struct Case {
        const char* name;
        std::string picture;
        float scale;
        enumPressEffect effect;
        float pressedScale;
    };
    const std::vector<Case> cases = {
        {"shrink", normal_, 1.f, PressEffectShrink, 0.95f},
        {"elastic shrink", normal_, 1.f, PressEffectShrinkElastic, 0.95f},
        {"large picture", large_, 1.f, PressEffectShrink, 0.985f},
        {"small picture made large by its scale", normal_, 2.f, PressEffectShrink, 2.f * 0.985f},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        KORVO_Button* button = KORVO_Button::create(c.picture);
        // Set before add(), so that this scale is the rest scale taken at entry.
        button->setScale(c.scale);
        button->setEffect(c.effect);
        add(button);
        input_.touchDown(1, {15, 15});
        frames(0.2f);
        EXPECT_NEAR(button->getScaleX(), c.pressedScale, 1e-4f) << c.name;
        EXPECT_NEAR(button->getScaleY(), c.pressedScale, 1e-4f) << c.name;
        input_.touchUp(1, {15, 15});
        frames(0.2f);
        EXPECT_FLOAT_EQ(button->getScaleX(), c.scale) << c.name;
    }
}

// Each channel loses 100 and stops at 0, so {200, 150, 50} darkens to {100, 50, 0}. The way back
// must lead to the stored rest colour: adding 100 again would turn the clamped blue into 100
// instead of 50.
TEST_F(ButtonTest, DarkeningGoesToRestLessAHundredClampedAndNeverDrifts) {
    KORVO_Button* button = KORVO_Button::create(normal_);
    button->setColor({200, 150, 50});
    button->setEffect(PressEffectDarken);
    add(button);
    input_.touchDown(1, {15, 15});
    frames(0.1f);
    EXPECT_EQ(button->getColor(), (engine::Color3B{100, 50, 0}));
    input_.touchUp(1, {15, 15});
    frames(0.1f);
    EXPECT_EQ(button->getColor(), (engine::Color3B{200, 150, 50}));

    // Taps shorter than the animation, some of them swallowed by a running one.
    for (int i = 0; i < 6; ++i) {
        // The lift follows the press at once and just one frame passes before the next tap, so
        // presses meet animations still running. If a half-darkened colour were taken as rest, the
        // button would end darker than it began.
        tap({15, 15});
        frames(1.f / 60.f);
    }
    frames(0.2f);
    EXPECT_EQ(button->getColor(), (engine::Color3B{200, 150, 50}));
}

// The second tap brings neither sound nor animation, yet both selectors count it. Game logic can
// rely on the selectors even when the look is busy.
TEST_F(ButtonTest, APressDuringThePressAnimationChangesNothingButItsSelectorStillFires) {
    KORVO_Button* button = add(KORVO_Button::create(normal_));
    tap({15, 15});
    frames(2.f / 60.f);  // the release animation is still under way
    tap({15, 15});
    frames(0.3f);
    EXPECT_EQ(sounds(), (Sounds{"tap2_fase1.mp3", "tap2_fase2.mp3"})) << "one click-clack";
    EXPECT_EQ(counter_.presses, 2);
    EXPECT_EQ(counter_.releases, 2);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);

    // Any action tagged 12 counts, whoever ran it.
    trace_.clearLines();
    // A plain delay changes nothing on the button, so its tag alone must be what holds back the
    // pressed look and the sound.
    engine::Action* busy = engine::DelayTime::create(1.f);
    busy->setTag(KORVO_Button::PRESS_ACTION_TAG);
    button->runAction(busy);
    input_.touchDown(1, {15, 15});
    frames(0.1f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f) << "no pressed look";
    input_.touchUp(1, {15, 15});
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(counter_.presses, 3);
}

// The button hides itself by setting its own opacity to 0 while the pressed picture, its child,
// stays at 255. If opacity were passed down to children, both would vanish.
TEST_F(ButtonTest, ThePressedPictureShowsWhileTheButtonGoesTransparentAlone) {
    KORVO_Button* button = add(KORVO_Button::create(normal_, pressed_, ""));
    engine::Sprite* pressedImage = button->getPressedImage();
    ASSERT_NE(pressedImage, nullptr);
    drawFrame(*scene_);
    EXPECT_TRUE(colorNear(pixel(15, 15), {255, 0, 0, 255}));

    // No frames() call follows, because with a pressed picture the look has to change within the
    // touch event itself.
    input_.touchDown(1, {15, 15});
    EXPECT_TRUE(pressedImage->isVisible());
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_EQ(pressedImage->getDisplayedOpacity(), 255);
    drawFrame(*scene_);
    EXPECT_TRUE(colorNear(pixel(15, 15), {0, 0, 255, 255})) << "the pressed picture, and only it";
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u) << "no animation with a pressed picture";

    input_.touchUp(1, {15, 15});
    EXPECT_FALSE(pressedImage->isVisible());
    EXPECT_EQ(button->getOpacity(), 255);
    drawFrame(*scene_);
    EXPECT_TRUE(colorNear(pixel(15, 15), {255, 0, 0, 255}));
}

TEST_F(ButtonTest, RestScaleIsTakenAtEveryEntryAndALeftPressLeavesNoTrace) {
    KORVO_Button* button = add(KORVO_Button::create(normal_));
    // Holds the button while it has no parent, since removeFromParent gives up the scene's
    // reference and could destroy it.
    engine::RefPtr<KORVO_Button> keep(button);
    button->removeFromParent();
    button->setScale(1.5f);
    scene_->addChild(button);
    EXPECT_FLOAT_EQ(button->getRestScale().x, 1.5f);
    input_.touchDown(1, {15, 15});
    frames(0.1f);
    // 95 % of the new rest scale: 1.5 x 0.95 = 1.425.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.425f);

    // Taken off the stage in the middle of the press: it comes back at rest, not shrunk.
    button->removeFromParent();
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
    // The lift arrives while the button is off the stage and must not disturb the scale that is
    // taken at the next entry.
    input_.touchUp(1, {15, 15});
    scene_->addChild(button);
    EXPECT_FLOAT_EQ(button->getRestScale().x, 1.5f);
    // A second touch id shows that the button is not still waiting for the first touch to end.
    input_.touchDown(2, {15, 15});
    frames(0.1f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.425f) << "a new press is taken";
    input_.touchUp(2, {15, 15});
    frames(0.2f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
}

TEST_F(ButtonTest, APagesOwnScaleAndTintAfterEntryAreTheNewRest) {
    KORVO_Button* popped = KORVO_Button::create(normal_);
    popped->setScale(0.f);
    add(popped);
    popped->runAction(engine::ScaleTo::create(0.2f, 1.f));
    // Outlasts the 0.2 s growth, so the button stands at full size when it is pressed.
    frames(0.3f);
    input_.touchDown(1, {15, 15});
    frames(0.1f);
    EXPECT_FLOAT_EQ(popped->getScaleX(), 0.95f) << "not shrunk to nothing";
    input_.touchUp(1, {15, 15});
    frames(0.2f);
    EXPECT_FLOAT_EQ(popped->getScaleX(), 1.f);

    popped->setEffect(PressEffectDarken);
    popped->setColor({150, 150, 150});
    input_.touchDown(1, {15, 15});
    frames(0.1f);
    EXPECT_EQ(popped->getColor(), (engine::Color3B{50, 50, 50}));
    input_.touchUp(1, {15, 15});
    frames(0.1f);
    EXPECT_EQ(popped->getColor(), (engine::Color3B{150, 150, 150})) << "the page's grey stays";
}

// The notification arrives between press and lift. It ends the press, so the later lift finds
// nothing to release: the look is back, but the second half of the sound and the release selector
// are left out.
TEST_F(ButtonTest, APanelOpeningMidPressRestoresTheLookSilently) {
    KORVO_Button* button = add(KORVO_Button::create(normal_, pressed_, ""));
    input_.touchDown(1, {15, 15});
    engine::NotificationCenter::getInstance()->postNotification(KORVO_TouchObject::NOTIFY_DISABLE_PROPAGATE_EVENT);
    input_.touchUp(1, {15, 15});
    EXPECT_FALSE(button->getPressedImage()->isVisible());
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(sounds(), (Sounds{"tap2_fase1.mp3"}));
    EXPECT_EQ(counter_.releases, 0);
}

// Each tap flips the state, and the pressed picture shows that state rather than the finger.
// setSwitchState changes the picture without a touch, but only while the switch modality is on.
TEST_F(ButtonTest, ASwitchButtonTogglesOnPressAndStaysThere) {
    KORVO_Button* button = add(KORVO_Button::create(normal_, pressed_, ""));
    button->setSwitchModality(true);
    tap({15, 15});
    EXPECT_TRUE(button->getSwitchState());
    EXPECT_TRUE(button->getPressedImage()->isVisible()) << "no spring back on release";
    tap({15, 15});
    EXPECT_FALSE(button->getSwitchState());
    EXPECT_FALSE(button->getPressedImage()->isVisible());

    button->setSwitchState(true);
    EXPECT_TRUE(button->getPressedImage()->isVisible());
    button->setSwitchModality(false);
    // The picture was left visible by the switch state set above. With the modality off, this call
    // must not hide it.
    button->setSwitchState(false);
    EXPECT_TRUE(button->getPressedImage()->isVisible()) << "a plain button's look ignores the state";
}

// Pressing the member that is on passes the state to the other one, so exactly one of the two is
// on after each tap.
TEST_F(ButtonTest, RadioButtonsAnswerOneAnother) {
    KORVO_Button* a = add(KORVO_Button::create(normal_, pressed_, ""));
    // Placed by hand rather than with add(), which would put it on top of `a`. It covers x from 60
    // to 80, clear of `a` at 10 to 30, so each tap hits one button.
    KORVO_Button* b = KORVO_Button::create(normal_, pressed_, "");
    b->setAnchorPoint({0.f, 0.f});
    b->setPosition(60.f, 10.f);
    scene_->addChild(b);
    for (KORVO_Button* button : {a, b}) button->setSwitchModality(true);
    // Each list names the other button and not its owner, and can be filled only once both exist.
    a->setRadioButtons({b});
    b->setRadioButtons({a});
    a->setSwitchState(true);

    tap({65, 15});  // b is off: an off member does not react
    EXPECT_TRUE(a->getSwitchState());
    EXPECT_FALSE(b->getSwitchState());

    tap({15, 15});
    EXPECT_FALSE(a->getSwitchState());
    EXPECT_TRUE(b->getSwitchState());
    EXPECT_FALSE(a->getPressedImage()->isVisible());
    EXPECT_TRUE(b->getPressedImage()->isVisible());
}

// A missing pressed picture also fails the whole creation, rather than giving a button without
// one. When no pressed picture is asked for, the button is made and getPressedImage() returns
// null.
TEST_F(ButtonTest, MissingPicturesGiveNoButton) {
    EXPECT_EQ(KORVO_Button::create("missing.png"), nullptr);
    EXPECT_EQ(KORVO_Button::create(normal_, "missing.png", ""), nullptr);
    EXPECT_EQ(KORVO_Button::createWithSpriteFrameName("no frame"), nullptr);
    KORVO_Button* button = KORVO_Button::create(normal_, "", "click.mp3");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getfilename(), normal_);
    EXPECT_EQ(button->getSoundTap(), "click.mp3");
    EXPECT_EQ(button->getPressedImage(), nullptr);
}

TEST_F(ButtonTest, FramesWorkLikeFilesAndTheLabelFollowsItsColour) {
    // This local hides the fixture's frames() helper, so no time can be advanced in this test; the
    // touches below rely on the pressed picture changing at once.
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFrame(engine::SpriteFrame::create(normal_), "btn frame");
    frames.addSpriteFrame(engine::SpriteFrame::create(pressed_), "btn pressed frame");
    KORVO_Button* button = KORVO_Button::createWithSpriteFrameName("btn frame", "btn pressed frame", "");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getFromSpriteFrame());
    ASSERT_NE(button->getPressedImage(), nullptr);
    add(button);
    input_.touchDown(1, {15, 15});
    EXPECT_TRUE(button->getPressedImage()->isVisible());
    input_.touchUp(1, {15, 15});
    // As with files, a named but unknown pressed frame gives no button, even though the plain
    // frame exists.
    EXPECT_EQ(KORVO_Button::createWithSpriteFrameName("btn frame", "no such frame", ""), nullptr);

    button->setFontDimension(8);
    button->setText("Go");
    button->setText("OK");  // replaces, never stacks
    std::vector<engine::Label*> labels;
    // The pressed picture may be among the children too, so the labels are picked out by type
    // before they are counted.
    for (engine::Node* child : button->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "OK");
    EXPECT_EQ(labels[0]->getFontSize(), 8.f);
    EXPECT_EQ(labels[0]->getTextColor(), (engine::Color4B{0, 0, 0, 255}));
    // The text is already set, so the new colour has to reach the existing label and not just
    // later ones.
    button->setLabelColor({255, 255, 0});
    EXPECT_EQ(labels[0]->getTextColor(), (engine::Color4B{255, 255, 0, 255}));
}

}  // namespace
