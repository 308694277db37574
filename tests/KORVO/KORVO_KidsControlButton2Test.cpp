/*
 * Drives a guarded button and its sum gate through simulated touches, key events and timed frames.
 * A tap on the button puts a popup on the nearest KORVO_Layer above it, and the page's action is
 * expected only once the right number has been tapped there. The fixture builds the pictures, the
 * layer and a holder node, and a recording page collects what the button reports. Time moves only
 * when a test asks for frames, so each check depends on how long the entrance, shake or exit has
 * been allowed to run. A second group creates popups directly to check their layout and sums.
 */
#include "KORVO/KORVO_KidsControlButton2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVO/KORVO_KidsControlPopUp.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_Layer.h"
#include "KORVO_ButtonFixture.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"

namespace {

using engine::Vec2;

// Counts what the guarded button reports, and who sent it.
class Page : public engine::Ref {
public:
    // Keeps the bare pointer without retaining it. It serves to count the calls and to compare the
    // sender's identity, so don't call through it once the button may be gone.
    void action(engine::Ref* sender) { actions.push_back(sender); }
    void closed(engine::Ref*) { ++closes; }
    void preOpen(engine::Ref*) { ++preOpens; }
    // Needed by tests that run several cases on one fixture, since the counts would otherwise add
    // up from case to case.
    void clear() {
        actions.clear();
        closes = preOpens = 0;
    }
    std::vector<engine::Ref*> actions;
    int closes = 0, preOpens = 0;
};

class KidsControlTest : public ButtonFixture {
protected:
    // The base fixture goes first because the pictures, the text file and scene_ used below come
    // from it. The picture sizes matter: the layout tests derive their expected positions and
    // scales from the 100 x 100 panel, the 16 x 12 numbers and the 10 x 10 close button.
    void SetUp() override {
        ButtonFixture::SetUp();
        // A fixed seed gives the same sums on every run, so a failure can be repeated.
        engine::Random::seedAll(1234);
        picture("guard.png", 20, 20, {255, 255, 0, 255});
        picture("kidscontrol_panel.png", 100, 100, {200, 200, 200, 255});
        for (int k = 1; k <= 9; ++k) picture("kidscontrol_btn_" + std::to_string(k) + ".png", 16, 12, {0, 0, 255, 255});
        picture("kidscontrol_sfondo_somma.png", 40, 20, {255, 255, 255, 255});
        picture("kidscontrol_btn_close.png", 10, 10, {255, 0, 0, 255});
        picture("ui_bckgrayalpha.png", 4, 4, {0, 0, 0, 128});
        writeText("Localized_en", "\"kidscontrol_title\" = \"Ask a grown-up\";\n");
        layer_ = KORVO_Layer::create();
        scene_->addChild(layer_);
        // The button sits in a plain node inside the page: the gate goes on the page itself.
        holder_ = engine::Node::create();
        layer_->addChild(holder_);
    }
    // The layout permission is static and outlives the test, so it is put back here or it would
    // change the popups of later tests.
    void TearDown() override {
        KORVO_KidsControlPopUp::setSimplifiedLayoutAllowed(false);
        ButtonFixture::TearDown();
    }

    // A guarded button with its corner at (4, 4), so (10, 10) is on it.
    KORVO_KidsControlButton2* addButton(engine::Node* parent = nullptr) {
        KORVO_KidsControlButton2* button = KORVO_KidsControlButton2::create("guard.png");
        // A non-fatal check, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_NE(button, nullptr);
        button->setAnchorPoint({0.f, 0.f});
        button->setPosition(4.f, 4.f);
        button->setSelectorRelease(&page_, &Page::action);
        button->setSelectorClosePopup(&page_, &Page::closed);
        button->setSelectorPreOpenKids(&page_, &Page::preOpen);
        (parent ? parent : holder_)->addChild(button);
        return button;
    }
    // Looks the popup up by tag among the layer's direct children and gives null when none is
    // open. The cast is unchecked, so no other kind of child may carry GATE_TAG.
    KORVO_KidsControlPopUp* gate() const {
        return static_cast<KORVO_KidsControlPopUp*>(layer_->getChildByTag(KORVO_KidsControlButton2::GATE_TAG));
    }
    // Opens the gate and waits for its entrance to end.
    KORVO_KidsControlPopUp* openGate() {
        // May still return null, when the gate could not be made, so callers check the result
        // before using it.
        tap({10, 10});
        frames(1.2f);
        return gate();
    }
    // Converts the middle of the node's own box to world coordinates at the moment of the call.
    // While the panel slides or shakes the result goes stale, so ask for it again right before
    // each touch.
    static Vec2 centreOf(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    // Needs an open gate and a k that has a button, as neither pointer is checked.
    Vec2 number(int k) const { return centreOf(gate()->getNumberButton(k)); }
    // Picks a neighbour of the answer that still has a button: 5 gives 6 and 8 gives 9, while 9
    // would wrap to 1 instead of asking for a tenth number.
    int wrongNumber() const { return gate()->getAnswer() == 9 ? 1 : gate()->getAnswer() + 1; }
    // Goes through the director's dispatcher instead of calling the popup, so the outcome depends
    // on who is listening for the key at that moment.
    void backKey() {
        engine::EventKeyboard event(engine::KeyCode::Back, false);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    // Plain pointers into the scene tree. Removing the layer's children makes holder_ stale, so
    // the tests that do so create a new one straight away.
    KORVO_Layer* layer_ = nullptr;
    engine::Node* holder_ = nullptr;
    Page page_;
};

// The button's parent is the plain holder, yet the popup must land on layer_: the search skips
// ancestors that are not a KORVO_Layer. Opening reports preOpen once, leaves the action waiting,
// and the opening tap does not count as a press on the gate.
TEST_F(KidsControlTest, ATapOpensTheGateOnTheFirstLayerAboveTheButton) {
    addButton();
    tap({10, 10});
    KORVO_KidsControlPopUp* popup = gate();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), layer_);
    EXPECT_EQ(popup->getLocalZOrder(), 101);
    EXPECT_EQ(page_.preOpens, 1);
    EXPECT_TRUE(page_.actions.empty());
    EXPECT_EQ(popup->getAttempts(), 3);
    EXPECT_EQ(popup->getPresses(), 0);
    EXPECT_FALSE(popup->isUnlocked());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap2_fase1.mp3", "tap2_fase2.mp3", "boing.mp3"}));
}

// Each case plays its steps on a fresh button and gate, then compares the action count, the gate,
// the attempts and the close report. The table also fixes when an attempt is spent: a wrong answer
// left to finish its shake goes from 3 to 2, but closing by key or button during the shake leaves
// 3.
TEST_F(KidsControlTest, OnlyTheRightAnswerRunsTheAction) {
    enum Step { Right, Wrong, RightWithASecondFingerDown, CloseButton, BackKey, WrongThenBackKeyMidShake,
                WrongThenCloseMidShake, WrongThenRightDuringTheShake, FingerDownDuringTheShakeUpAfter };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int actions;
        bool gateOpen;  // after the steps and a second of frames
        int attemptsLeft;
    };
    const std::vector<Case> cases = {
        {"right", {Right}, 1, false, 3},
        {"wrong", {Wrong}, 0, true, 2},
        {"wrong, right", {Wrong, Right}, 1, false, 2},
        {"wrong three times", {Wrong, Wrong, Wrong}, 0, false, 0},
        {"two fingers", {RightWithASecondFingerDown}, 0, true, 2},
        {"close button", {CloseButton}, 0, false, 3},
        {"back key", {BackKey}, 0, false, 3},
        {"back key mid-shake", {WrongThenBackKeyMidShake}, 0, false, 3},
        {"close button mid-shake", {WrongThenCloseMidShake}, 0, false, 3},
        {"release while shaking", {WrongThenRightDuringTheShake}, 0, true, 2},
        {"finger put down during the shake, lifted after it", {FingerDownDuringTheShakeUpAfter}, 0, true, 2},
    };
    for (const Case& c : cases) {
        // Clears away a gate that the previous case left open, as "wrong" does; otherwise the
        // lookup by tag could find the old popup.
        layer_->removeAllChildren();
        holder_ = engine::Node::create();
        layer_->addChild(holder_);
        page_.clear();
        KORVO_KidsControlButton2* button = addButton();
        // Holds a reference of its own, because the attempts and the unlocked state are read after
        // the layer may have dropped the popup.
        engine::RefPtr<KORVO_KidsControlPopUp> popup(openGate());
        ASSERT_NE(popup, nullptr) << c.name;
        for (Step step : c.steps) {
            switch (step) {
                case Right: tap(number(popup->getAnswer())); break;
                case Wrong:
                    tap(number(wrongNumber()));
                    EXPECT_TRUE(popup->isShaking()) << c.name;
                    // Longer than the shake, so the next step meets a gate that accepts answers
                    // again and a newly read answer.
                    frames(0.7f);
                    break;
                // The right number is lifted first while another finger still rests on a wrong
                // one. The pair must not unlock the gate and costs one attempt, not two.
                case RightWithASecondFingerDown:
                    input_.touchDown(1, number(popup->getAnswer()));
                    input_.touchDown(2, number(wrongNumber()));
                    input_.touchUp(1, number(popup->getAnswer()));
                    input_.touchUp(2, number(wrongNumber()));
                    break;
                case CloseButton:
                    input_.touchDown(1, centreOf(popup->getCloseButton()));
                    // Checked between press and release, since this button acts on touch down,
                    // unlike the numbers.
                    EXPECT_TRUE(popup->isClosing()) << c.name << ": closes on the press";
                    input_.touchUp(1, centreOf(popup->getCloseButton()));
                    break;
                case BackKey: backKey(); break;
                case WrongThenBackKeyMidShake:
                    tap(number(wrongNumber()));
                    frames(0.2f);
                    backKey();
                    break;
                case WrongThenCloseMidShake:
                    tap(number(wrongNumber()));
                    frames(0.2f);
                    // The panel is displaced by the shake here, so the centre is worked out after
                    // the 0.2 s have run.
                    tap(centreOf(popup->getCloseButton()));
                    break;
                case WrongThenRightDuringTheShake: {
                    // Read before the wrong tap, so the second tap aims at the answer of the sum
                    // that was on show. It is ignored because the shake is still running, and only
                    // the first tap costs an attempt.
                    const int right = popup->getAnswer();
                    tap(number(wrongNumber()));
                    frames(0.1f);
                    tap(number(right));
                    break;
                }
                case FingerDownDuringTheShakeUpAfter:
                    tap(number(wrongNumber()));
                    frames(0.1f);
                    // Number 1 can't be right, as the smallest sum is 1 + 1 = 2. If the late
                    // release were counted it would therefore start another shake, which is what
                    // the check after the release looks for.
                    input_.touchDown(2, number(1));
                    frames(0.7f);
                    EXPECT_FALSE(popup->isShaking()) << c.name;
                    input_.touchUp(2, number(1));
                    EXPECT_FALSE(popup->isShaking()) << c.name << ": it did not read the new sum";
                    break;
            }
        }
        // Gives a closing gate time to slide out and leave the layer before it is looked up.
        frames(1.f);
        // Fatal on a mismatch, because front() below needs at least one entry.
        ASSERT_EQ(static_cast<int>(page_.actions.size()), c.actions) << c.name;
        if (c.actions) {
            EXPECT_EQ(page_.actions.front(), button) << c.name << ": the button is the sender";
        }
        EXPECT_EQ(gate() != nullptr, c.gateOpen) << c.name;
        EXPECT_EQ(popup->getAttempts(), c.attemptsLeft) << c.name;
        // The close report comes once whenever the gate goes away, whether it was passed,
        // cancelled or out of attempts.
        EXPECT_EQ(page_.closes, c.gateOpen ? 0 : 1) << c.name;
        EXPECT_EQ(popup->isUnlocked(), c.actions == 1) << c.name;
    }
}

// Samples the panel frame by frame and keeps the extremes of x. With a centre at x = 100 they
// should be near 103 and 97; the half unit of slack allows for frames that miss the exact turning
// point.
TEST_F(KidsControlTest, AWrongAnswerShakesSidewaysAboutTheCentreAndDrawsANewSum) {
    addButton();
    KORVO_KidsControlPopUp* popup = openGate();
    ASSERT_NE(popup, nullptr);
    const Vec2 in = popup->getPositionPanelIn();
    EXPECT_EQ(popup->getPanel()->getPosition(), in);
    tap(number(wrongNumber()));
    float lowest = in.x, highest = in.x;
    // 3 x 0.16 s there and back, then 0.1 s home: over before 0.62 s, even with taps meanwhile.
    for (int i = 0; i < 37; ++i) {
        // Ten frames in, about 0.17 s, the panel is still moving. This tap must neither lengthen
        // the shake nor spend a second attempt, hence the 2 expected below.
        if (i == 10) tap(number(wrongNumber()));
        frames(1.f / 60.f);
        const Vec2 at = popup->getPanel()->getPosition();
        EXPECT_FLOAT_EQ(at.y, in.y);
        lowest = std::min(lowest, at.x);
        highest = std::max(highest, at.x);
    }
    EXPECT_NEAR(highest, in.x * 1.03f, 0.5f);
    EXPECT_NEAR(lowest, in.x * 0.97f, 0.5f);
    EXPECT_EQ(popup->getPanel()->getPosition(), in);
    EXPECT_FALSE(popup->isShaking());
    EXPECT_EQ(popup->getAttempts(), 2);
    EXPECT_EQ(popup->getPresses(), 0);
    const int answer = popup->getAnswer();
    // Addends are single digits, so they sit at index 0 and 4: "3 + 2 =" gives 3 + 2 = 5. This
    // proves that the label and the stored answer changed together.
    const std::string expected = popup->getSumLabel()->getString();
    EXPECT_EQ(expected.size(), std::string("1 + 1 =").size());
    EXPECT_EQ((expected[0] - '0') + (expected[4] - '0'), answer) << expected;
}

// The release point decides: lifted at (100, 100), outside the button, the touch makes its two tap
// sounds but no gate opens. With the inside check disabled, the same slide opens it.
TEST_F(KidsControlTest, SlidingOffTheButtonOpensNothing) {
    addButton();
    input_.touchDown(1, {10, 10});
    input_.touchMove(1, {100, 100});
    input_.touchUp(1, {100, 100});
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(page_.preOpens, 0);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap2_fase1.mp3", "tap2_fase2.mp3"}));

    // The cast holds because addButton put the only child into holder_.
    KORVO_KidsControlButton2* anywhere = static_cast<KORVO_KidsControlButton2*>(holder_->getChildren().front());
    anywhere->setDisableCheckTouchInside(true);
    input_.touchDown(1, {10, 10});
    input_.touchMove(1, {100, 100});
    input_.touchUp(1, {100, 100});
    EXPECT_NE(gate(), nullptr);
}

// With the third argument true, a tap runs the action at once, with no gate and no preOpen report.
// The second tap opens a gate and the count stays at 1.
TEST_F(KidsControlTest, ABypassedButtonIsAPlainButton) {
    KORVO_KidsControlButton2* button = addButton();
    button->setSelectorRelease(&page_, &Page::action, true);
    tap({10, 10});
    EXPECT_EQ(gate(), nullptr);
    ASSERT_EQ(page_.actions.size(), 1u);
    EXPECT_EQ(page_.preOpens, 0);

    // The flag-less setter guards again.
    button->setSelectorRelease(&page_, &Page::action);
    EXPECT_FALSE(button->getBypassKidsControl());
    tap({10, 10});
    EXPECT_NE(gate(), nullptr);
    EXPECT_EQ(page_.actions.size(), 1u);
}

// Placed straight under the scene, the button finds no KORVO_Layer to carry a gate. The expected
// result is preOpen, then the action without a question, and one error event.
TEST_F(KidsControlTest, WithoutALayerTheActionRunsAndIsReported) {
    addButton(scene_);
    tap({10, 10});
    EXPECT_EQ(page_.preOpens, 1);
    EXPECT_EQ(page_.actions.size(), 1u);
    const auto events = analytics();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["category"], "Error");
    EXPECT_EQ(events[0]["action"], "KidsControl");
    EXPECT_EQ(events[0]["label"], "eventReleasedInternal");
}

// One missing number picture is enough for the popup's creation to fail. Unlike the case with no
// layer, the action does not run and preOpen is not reported, but an error event is still sent.
TEST_F(KidsControlTest, AGateThatCannotBeMadeOpensAndRunsNothing) {
    std::filesystem::remove(dir_ / "kidscontrol_btn_5.png");
    addButton();
    tap({10, 10});
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(layer_->getChildrenCount(), 1u) << "only the button's holder";
    EXPECT_TRUE(page_.actions.empty());
    EXPECT_EQ(page_.preOpens, 0);
    const auto events = analytics();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["category"], "Error");
    EXPECT_EQ(events[0]["action"], "KidsControl");
}

// The tag lookup still finds the popup during its exit, so a tap then must yield the same pointer.
// Only after the exit has ended does a tap open a new one.
TEST_F(KidsControlTest, OneGateAtATimeEvenWhileOneSlidesOut) {
    addButton();
    KORVO_KidsControlPopUp* popup = openGate();
    ASSERT_NE(popup, nullptr);
    backKey();
    tap({10, 10});  // while it slides out: no second gate
    EXPECT_EQ(gate(), popup);
    frames(1.f);
    EXPECT_EQ(gate(), nullptr);
    tap({10, 10});
    EXPECT_NE(gate(), nullptr);
}

// The button's setting matters only when the gate is passed: with it off, the page's key stays
// disabled after a right answer, but a cancelled gate gives the key back all the same.
TEST_F(KidsControlTest, TheGateHandsTheBackKeyBackUnlessPassedWithoutIt) {
    struct Case {
        bool buttonHandsBack, passed, pageKeyAfter;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, true}}) {
        layer_->removeAllChildren();
        holder_ = engine::Node::create();
        layer_->addChild(holder_);
        // Set for every case, because the second one ends with the key disabled.
        layer_->setKeyBackButtonEnabled(true);
        KORVO_KidsControlButton2* button = addButton();
        button->setEnabledManageKeyBackOnExit(c.buttonHandsBack);
        KORVO_KidsControlPopUp* popup = openGate();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(layer_->isKeyBackButtonEnabled()) << "the gate holds the key";
        if (c.passed) {
            tap(number(popup->getAnswer()));
        } else {
            backKey();
        }
        frames(1.f);
        EXPECT_EQ(layer_->isKeyBackButtonEnabled(), c.pageKeyAfter)
            << "hands back " << c.buttonHandsBack << ", passed " << c.passed;
    }
}

// Reuses the pictures and texts of the parent fixture; the popups are created directly and never
// added to a scene.
class KidsControlPopUpLayoutTest : public KidsControlTest {};

TEST_F(KidsControlPopUpLayoutTest, NumbersRunLeftToRightThenDownTheGrid) {
    KORVO_KidsControlPopUp* popup = KORVO_KidsControlPopUp::create(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isSimplified());
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // Row 2, column 3 gives 1 + 3 + 2 = 6, expected at x = 3 * 25 = 75 and y = 67 - 2 * 18
            // = 31.
            const int k = 1 + 3 * (row - 1) + (column - 1);
            KORVO_Button* button = popup->getNumberButton(k);
            ASSERT_NE(button, nullptr) << k;
            EXPECT_EQ(button->getTag(), k);
            EXPECT_TRUE(button->getDisableCheckTouchInside());
            EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
            EXPECT_FLOAT_EQ(button->getPositionX(), column * 25.f) << k;
            EXPECT_FLOAT_EQ(button->getPositionY(), 67.f - row * 18.f) << k;
        }
    }
    EXPECT_EQ(popup->getNumberButton(10), nullptr);
    KORVO_Button* close = popup->getCloseButton();
    // The picture is 10 high, so a drawn height of 12 means a scale of 1.2.
    EXPECT_FLOAT_EQ(close->getScaleX() * close->getContentSize().height, 12.f);
    EXPECT_EQ(close->getPosition(), (Vec2{100.f, 100.f}));
}

// The scale is 0.8 times the shorter side over the panel's 100: 128 gives 1.024 whichever side it
// is, and 250 gives 2.
TEST_F(KidsControlPopUpLayoutTest, ThePanelFillsFourFifthsOfTheShorterSide) {
    struct Case {
        engine::Size window;
        float scale;
    };
    for (const Case& c : {Case{{128, 128}, 1.024f}, Case{{256, 128}, 1.024f}, Case{{128, 300}, 1.024f},
                          Case{{400, 250}, 2.f}}) {
        engine::Director::getInstance()->setWinSize(c.window);
        KORVO_KidsControlPopUp* popup = KORVO_KidsControlPopUp::create(false);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getPanel()->getScaleX(), c.scale) << c.window.width << "x" << c.window.height;
    }
}

// Counts how often each sum turns up in 200 popups. Every value from 1 + 1 = 2 to 4 + 4 = 8 must
// appear at least once.
TEST_F(KidsControlPopUpLayoutTest, SumsAreTwoAddendsFromOneToFour) {
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 200; ++i) {
        KORVO_KidsControlPopUp* popup = KORVO_KidsControlPopUp::create(false);
        ASSERT_NE(popup, nullptr);
        const std::string text = popup->getSumLabel()->getString();
        ASSERT_EQ(text.size(), 7u) << text;
        const int a = text[0] - '0', b = text[4] - '0';
        EXPECT_TRUE(a >= 1 && a <= 4 && b >= 1 && b <= 4) << text;
        EXPECT_EQ(text.substr(1, 3), " + ");
        EXPECT_EQ(popup->getAnswer(), a + b);
        ++seen[a + b];
    }
    for (int sum = 2; sum <= 8; ++sum) EXPECT_GT(seen[sum], 0) << sum;
}

// Two conditions have to meet: the caller's request and the static permission. Either one alone
// gives the normal nine numbers.
TEST_F(KidsControlPopUpLayoutTest, TheSimplifiedLayoutNeedsItsConfiguration) {
    KORVO_KidsControlPopUp* normal = KORVO_KidsControlPopUp::create(true);
    ASSERT_NE(normal, nullptr);
    EXPECT_FALSE(normal->isSimplified());
    EXPECT_NE(normal->getNumberButton(9), nullptr);
    EXPECT_EQ(normal->getAttempts(), 3);

    KORVO_KidsControlPopUp::setSimplifiedLayoutAllowed(true);
    KORVO_KidsControlPopUp* simple = KORVO_KidsControlPopUp::create(true);
    ASSERT_NE(simple, nullptr);
    EXPECT_TRUE(simple->isSimplified());
    EXPECT_EQ(simple->getNumberButton(5), nullptr);
    EXPECT_GE(simple->getAttempts(), 5);
    // Number 4 is the second column of the second row in this smaller grid: x is two thirds of the
    // panel's 100 and y is 67 - 48 = 19.
    KORVO_Button* four = simple->getNumberButton(4);
    ASSERT_NE(four, nullptr);
    EXPECT_FLOAT_EQ(four->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(four->getPositionX(), 2.f * 100.f / 3.f);
    EXPECT_FLOAT_EQ(four->getPositionY(), 67.f - 2.f * 24.f);
    EXPECT_GE(simple->getAnswer(), 2);
    EXPECT_LE(simple->getAnswer(), 4);
    EXPECT_EQ(KORVO_KidsControlPopUp::create(false)->isSimplified(), false);
}

}  // namespace
