// The pop-out button group: layout, the pop and fold animations, their sounds and gating.
#include <gtest/gtest.h>

#include <vector>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_PopButtons.h"
#include "KORVO_StageFixture.h"

using engine::Vec2;

namespace {

// Records which selectors the group called, with which button.
class Listener : public engine::Ref {
public:
    void changed(engine::Ref* sender) { calls.push_back({"changed", sender}); }
    void displayed(engine::Ref* sender) { calls.push_back({"displayed", sender}); }
    void hidden(engine::Ref* sender) { calls.push_back({"hidden", sender}); }
    struct Call {
        std::string what;
        engine::Ref* button;
        // Compares the text and the button's address, so a check on the whole list covers order,
        // kind and sender at once.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

class PopButtonsTest : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        sound("pop.mp3");
        // All four pictures are 20 x 16. The tap point and the expected positions in the tests are
        // worked out from this size.
        for (const char* name : {"a.png", "a_pop.png", "b.png", "b_pop.png"}) picture(name, 20, 16, {90, 90, 90, 255});
        group = KORVO_PopButtons::create();
        // The choice added first becomes the active one, which the tests count on when they use
        // index 0.
        ASSERT_TRUE(group->addButton("a.png", "", "a_pop.png", "", "", 1));
        ASSERT_TRUE(group->addButton("b.png", "", "b_pop.png", "", "", 2));
        group->setPosition(40.f, 20.f);
        group->setSelectorChangeActiveButton(&listener, &Listener::changed);
        group->setSelectorMenuDisplayed(&listener, &Listener::displayed);
        group->setSelectorMenuHidden(&listener, &Listener::hidden);
        scene_->addChild(group);
        // Forgets what was recorded during the setup, so pops() counts only what the test itself
        // causes.
        trace_.clearLines();
    }
    // {10, 8} is the middle of a 20 x 16 button in its own coordinates. Converting it lets the tap
    // follow the button wherever the group has placed it.
    void tapButton(KORVO_Button* button) { tap(button->convertToWorldSpace({10.f, 8.f})); }
    size_t pops() const {
        size_t n = 0;
        for (const std::string& file : sounds()) n += file == "pop.mp3";
        return n;
    }

    // The group's selectors point at this member, which lives until after TearDown.
    Listener listener;
    KORVO_PopButtons* group = nullptr;
};

TEST_F(PopButtonsTest, TheFirstChoiceIsActiveAndTheOptionsWaitFolded) {
    EXPECT_EQ(group->getActiveButton(), group->getActiveVariants()[0]);
    // The group is as large as one button. The folded options add nothing to its size.
    EXPECT_EQ(group->getContentSize(), engine::Size(20.f, 16.f));
    EXPECT_EQ(group->getActiveVariants()[1]->getOpacity(), 0);
    for (KORVO_Button* option : group->getOptions()) EXPECT_EQ(option->getScaleX(), 0.f);
    // A button whose picture is missing is refused as a whole, so the number of options stays at
    // 2.
    EXPECT_FALSE(group->addButton("missing.png", "", "b_pop.png", "", "", 3));
    EXPECT_EQ(group->getOptions().size(), 2u);
}

TEST_F(PopButtonsTest, OptionsStackInTheirDirectionOneButtonAndAGapApart) {
    struct Row {
        KORVO_CardinalDirection direction;
        Vec2 first, second;
    };
    // A 20 x 16 button, padding 10 %: 1.6 up or down, 2 left or right.
    const Row rows[] = {{CardinalUp, {10.f, 8.f + 17.6f}, {10.f, 8.f + 35.2f}},
                        {CardinalDown, {10.f, 8.f - 17.6f}, {10.f, 8.f - 35.2f}},
                        {CardinalLeft, {10.f - 22.f, 8.f}, {10.f - 44.f, 8.f}},
                        {CardinalRight, {10.f + 22.f, 8.f}, {10.f + 44.f, 8.f}}};
    group->setPadding(10.f);
    for (const Row& row : rows) {
        group->setDirection(row.direction);
        // Positions are read only after this call. For CardinalUp the step is 16 + 1.6 = 17.6,
        // which puts the options at y 25.6 and 43.2. For CardinalLeft it is 20 + 2 = 22, which
        // gives x -12 and -34.
        group->setupButtonPosition();
        EXPECT_NEAR(group->getOptions()[0]->getPositionX(), row.first.x, 1e-4) << row.direction;
        EXPECT_NEAR(group->getOptions()[0]->getPositionY(), row.first.y, 1e-4) << row.direction;
        EXPECT_NEAR(group->getOptions()[1]->getPositionX(), row.second.x, 1e-4) << row.direction;
        EXPECT_NEAR(group->getOptions()[1]->getPositionY(), row.second.y, 1e-4) << row.direction;
        // The direction moves the options only. Both active variants stay in the middle of the
        // group.
        for (KORVO_Button* variant : group->getActiveVariants()) EXPECT_EQ(variant->getPosition(), (Vec2{10.f, 8.f}));
    }
}

TEST_F(PopButtonsTest, TheRowPopsOutOneAfterAnotherEachWithItsSound) {
    tapButton(group->getActiveButton());
    EXPECT_TRUE(group->getMenuVisible());
    // The selector is called on the tap itself, before a frame has run and while the options are
    // still folded.
    EXPECT_EQ(listener.calls, (std::vector<Listener::Call>{{"displayed", group->getActiveButton()}}));
    frames(1.f / 60.f);
    EXPECT_EQ(pops(), 1u) << "the first at once";
    // Six more frames after the first make 7/60, about 0.117 s, just past the second option's
    // delay of 0.1 s.
    frames(0.1f);
    EXPECT_EQ(pops(), 2u) << "the second 0.1 s later";
    EXPECT_TRUE(group->isAnitionRunning());
    // Another 24 frames bring the total to 31, about 0.52 s, by which time both options have
    // reached full size.
    frames(0.4f);
    EXPECT_FALSE(group->isAnitionRunning());
    for (KORVO_Button* option : group->getOptions()) EXPECT_FLOAT_EQ(option->getScaleX(), 1.f);
}

TEST_F(PopButtonsTest, WhileAnimatingTapsAreIgnoredAndShowOrHideDoNothing) {
    ASSERT_TRUE(group->showPopButtons());
    // Three frames, well inside the animation.
    frames(0.05f);
    EXPECT_FALSE(group->showPopButtons());
    EXPECT_FALSE(group->hidePopButtons());
    // A tap on a popping option, and one on the active button: nothing changes.
    group->onBtnPopClick(group->getOptions()[1]);
    group->onBtnActiveClick(group->getActiveButton());
    EXPECT_EQ(group->getActiveButton(), group->getActiveVariants()[0]);
    EXPECT_TRUE(group->getMenuVisible());
    // The one call is the "displayed" from opening. The ignored taps added neither "changed" nor
    // "hidden".
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(PopButtonsTest, AChoiceBecomesActiveAndTheRowFoldsWithOnePop) {
    group->showPopButtons();
    frames(0.5f);
    // Drops the two pops of the opening so that only the fold is counted below.
    trace_.clearLines();
    // Each choice has two buttons, an option in the row and a variant shown when active. The tap
    // goes to the option, but the selectors receive the variant.
    KORVO_Button* second = group->getActiveVariants()[1];
    tapButton(group->getOptions()[1]);
    EXPECT_EQ(group->getActiveButton(), second);
    EXPECT_FALSE(group->getMenuVisible());
    // "displayed" still carries the old active button. "changed" comes before "hidden", and both
    // already carry the new one.
    EXPECT_EQ(listener.calls,
              (std::vector<Listener::Call>{
                  {"displayed", group->getActiveVariants()[0]}, {"changed", second}, {"hidden", second}}));
    frames(0.6f);
    EXPECT_EQ(pops(), 1u);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(group->getActiveVariants()[0]->getOpacity(), 0);
    for (KORVO_Button* option : group->getOptions()) EXPECT_FLOAT_EQ(option->getScaleX(), 0.f);
    // The new active button is the one a tap finds now.
    tapButton(second);
    EXPECT_TRUE(group->getMenuVisible());
}

TEST_F(PopButtonsTest, ChoosingTheActiveChoiceAgainFoldsWithoutAChange) {
    group->showPopButtons();
    frames(0.5f);
    // The option stands for the choice that is already active, so nothing is set and false comes
    // back. The click below still folds the row.
    EXPECT_FALSE(group->setActiveButton(group->getOptions()[0]));
    group->onBtnPopClick(group->getOptions()[0]);
    EXPECT_FALSE(group->getMenuVisible());
    for (const auto& call : listener.calls) EXPECT_NE(call.what, "changed");
}

TEST_F(PopButtonsTest, ADisabledGroupIgnoresItsActiveButton) {
    group->setEnabled(false);
    // A real tap through the touch input, so this covers the whole way from finger to group.
    tapButton(group->getActiveButton());
    EXPECT_FALSE(group->getMenuVisible());
    EXPECT_TRUE(listener.calls.empty());
}

}  // namespace
