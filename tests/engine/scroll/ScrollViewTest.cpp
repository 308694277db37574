/*
 * Drives a ScrollView with simulated fingers and engine frames and checks where its content comes
 * to rest. Touches go in through input_ and reach the view, the cell or the listener below by way
 * of the event dispatcher. Glides, springs and eased offsets advance only when frames() runs the
 * Director's main loop, so the tests decide exactly how much time passes between a move and a
 * lift. Results are read from the view's offset, the offsets its delegate recorded, and the counts
 * of touches begun on the cell and below. A last test draws a view and checks its clipping by
 * pixels.
 */
#include "engine/scroll/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/events/TouchStage.h"
#include "engine/render/GLTestContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scroll/ScrollViewDelegate.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Keeps the vertical offset at each notification, in order, so tests can check how often the view
// reported as well as what.
struct RecordingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset().y); }
    std::vector<float> offsets;
};

// A 100x100 view at (50, 50) of a 200x300 window, onto 100x300 of content. The content rests with
// its top in view at offset -200 (the lowest) and with its bottom in view at 0. A cell (a node with
// its own listener) spans content y 120..180; a full-window listener below everything hears what
// the view and the cell leave alone.
class ScrollViewTest : public TouchStage {
protected:
    // The view's height less the content's: 100 - 300.
    static constexpr float kTop = -200.f;

    void SetUp() override {
        setUpStage({200.f, 300.f});

        view_ = ScrollView::create({100.f, 100.f});
        view_->setPosition(50.f, 50.f);
        view_->setContainerSize({100.f, 300.f});
        view_->setContentOffset({0.f, kTop});
        view_->setDelegate(&delegate_);
        scene_->addChild(view_);

        cell_ = Node::create();
        cell_->setContentSize({100.f, 60.f});
        cell_->setPosition(0.f, 120.f);
        view_->addChild(cell_);
        cellListener_ = EventListenerTouchOneByOne::create();
        cellListener_->onTouchBegan = [this](Touch* touch, Event*) {
            // The bounding box is in the parent's coordinates, so the touch is converted to the
            // parent's space, not the cell's own. Returning false leaves the touch to others, and
            // only accepted touches are counted.
            if (!cell_->getBoundingBox().containsPoint(cell_->getParent()->convertToNodeSpace(touch->getLocation())))
                return false;
            ++cellBegan_;
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(cellListener_.get(), cell_);
        // Each test starts with an empty record, whatever the set-up reported.
        delegate_.offsets.clear();
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    float offset() const { return view_->getContentOffset().y; }
    // A drag of finger `id` from `from` by `dy`, one move per frame in `steps` steps (not lifted).
    void drag(Vec2 from, float dy, int steps, int64_t id = 1) {
        // A frame runs before each move, so the moves are 1/60 s apart and the drag has a speed:
        // 60 points in 6 steps is 10 a frame, or 600 a second. No frame follows the last move, so
        // a lift straight after it is a flick.
        input_.touchDown(id, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            input_.touchMove(id, {from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
        }
    }
    // Ten seconds of engine time, longer than the glides tested here last.
    void settle() { frames(600); }

    ScrollView* view_ = nullptr;
    Node* cell_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> cellListener_;
    int cellBegan_ = 0;
    RecordingDelegate delegate_;
};

TEST_F(ScrollViewTest, TheContentFollowsTheFingerOneToOneAndTheDelegateHearsEachMove) {
    drag({100.f, 60.f}, 37.f, 3);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_TRUE(view_->isTouchMoved());
    EXPECT_FLOAT_EQ(offset(), kTop + 37.f);
    // One report for each of the three moves; the touch going down adds none.
    ASSERT_EQ(delegate_.offsets.size(), 3u);
    EXPECT_FLOAT_EQ(delegate_.offsets.back(), kTop + 37.f);
    // Sideways motion does not move a vertical view.
    input_.touchMove(1, {160.f, 60.f + 37.f});
    // The finger went 60 points to the right at the same height.
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0.f);
    // The view swallowed the touch, so the listener below heard nothing.
    EXPECT_EQ(belowBegan_, 0);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsDownButAStillFingerStops) {
    drag({100.f, 60.f}, 60.f, 6);
    input_.touchUp(1, {100.f, 120.f});
    const float lifted = offset();
    EXPECT_TRUE(view_->isMoving());
    frames(5);
    const float early = offset() - lifted;
    EXPECT_GT(early, 0.f) << "the content goes on in the finger's direction";
    settle();
    EXPECT_FALSE(view_->isMoving());
    const float glide = offset() - lifted;
    EXPECT_GT(glide, early);
    EXPECT_LE(offset(), 0.f) << "the glide ends inside the range";

    // The same drag, held still for longer than STILL_TIME before the lift, stops at the lift.
    view_->setContentOffset({0.f, kTop});
    drag({100.f, 60.f}, 60.f, 6);
    // Ten frames are about 0.17 s.
    frames(10);
    input_.touchUp(1, {100.f, 120.f});
    const float held = offset();
    EXPECT_FALSE(view_->isMoving());
    settle();
    EXPECT_FLOAT_EQ(offset(), held);
    EXPECT_FLOAT_EQ(held, kTop + 60.f);
}

TEST_F(ScrollViewTest, PastEitherEndTheContentSpringsBackToThatEnd) {
    struct Case {
        const char* name;
        // Half the travel is made by each of the two drags below.
        float dy;    // finger travel, slow enough not to fling
        float rest;  // where the content comes to rest
    };
    for (const Case& c :
         {Case{"pulled down past the top", -60.f, kTop}, Case{"pushed up past the bottom", 260.f, 0.f}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from the top again, since the one before may have ended at the other
        // end.
        view_->setContentOffset({0.f, kTop});
        // Travel of -60 takes the finger from 100 to 70 and then to 40. At half speed past the
        // end, the content is then 30 below kTop. Travel of 260 uses 200 to reach the bottom end,
        // and the other 60 carry it 30 beyond.
        drag({100.f, 100.f}, c.dy / 2.f, 1);
        drag({100.f, 100.f + c.dy / 2.f}, c.dy / 2.f, 1, 1);  // same finger: the second down is ignored
        // Holding still for a third of a second takes the speed out of the drag, so what follows
        // the lift is the spring and not a glide.
        frames(20);
        const float released = offset();
        EXPECT_TRUE(c.rest == kTop ? released < kTop : released > 0.f) << released;
        input_.touchUp(1, {100.f, 100.f + c.dy});
        EXPECT_TRUE(view_->isMoving());
        // Two frames more than the duration, to cover the rounding down to whole frames and the
        // frame in which the motion ends.
        frames(static_cast<int>(ScrollView::SPRING_BACK_DURATION / kFrame) + 2);
        EXPECT_FALSE(view_->isMoving());
        EXPECT_FLOAT_EQ(offset(), c.rest);
        // Compared exactly: the last report has to be the end itself, not a value close to it.
        EXPECT_EQ(delegate_.offsets.back(), c.rest);
    }
}

TEST_F(ScrollViewTest, PastAnEndTheFingerMovesTheContentHalfAsFar) {
    // Ten points past the top move the content 5, to -205. Back at 100 it is at -200 again, and
    // from there the next 10 points inside the range count in full, to -190.
    drag({100.f, 100.f}, -10.f, 1);
    EXPECT_FLOAT_EQ(offset(), kTop - 5.f);
    input_.touchMove(1, {100.f, 100.f});
    EXPECT_FLOAT_EQ(offset(), kTop) << "coming back, the finger finds the content where it left it";
    input_.touchMove(1, {100.f, 110.f});
    EXPECT_FLOAT_EQ(offset(), kTop + 10.f);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewRestsAtItsTopAndDoesNotScroll) {
    view_->setContainerSize({100.f, 60.f});
    // With content shorter than the view the lowest offset is positive, 100 - 60 = 40, which puts
    // the content's top edge on the view's.
    view_->setContentOffset(view_->minContainerOffset());
    EXPECT_FALSE(view_->isScrollable());
    EXPECT_FLOAT_EQ(offset(), 40.f) << "top of the content on the top of the view";
    drag({100.f, 100.f}, 40.f, 4);
    input_.touchUp(1, {100.f, 140.f});
    settle();
    EXPECT_FLOAT_EQ(offset(), 40.f);
    EXPECT_EQ(belowBegan_, 0) << "the view still takes the touch";
}

TEST_F(ScrollViewTest, OffsetsAreSetAtOnceOrEasedAndTheDelegateHearsBoth) {
    view_->setContentOffset({0.f, -50.f});
    ASSERT_EQ(delegate_.offsets, (std::vector<float>{-50.f}));

    view_->setContentOffset({0.f, -150.f}, true);
    // An animated set moves nothing until a frame runs.
    EXPECT_FLOAT_EQ(offset(), -50.f);
    frames(static_cast<int>(ScrollView::ANIMATION_DURATION / kFrame) + 2);
    EXPECT_FLOAT_EQ(offset(), -150.f);
    EXPECT_GT(delegate_.offsets.size(), 3u);
    // Entry 0 is the plain set to -50, so the comparison starts within the animation. The offsets
    // must fall steadily to -150 without overshooting and turning back.
    for (size_t i = 2; i < delegate_.offsets.size(); ++i) EXPECT_LE(delegate_.offsets[i], delegate_.offsets[i - 1]);
    EXPECT_EQ(delegate_.offsets.back(), -150.f);

    // A plain set stops an animation where it is going.
    view_->setContentOffsetInDuration({0.f, 0.f}, 1.f);
    frames(3);
    view_->setContentOffset({0.f, -120.f});
    // Two seconds, well past the one second the stopped animation had, so any remainder of it
    // would have moved the content by now.
    frames(120);
    EXPECT_FLOAT_EQ(offset(), -120.f);
}

TEST_F(ScrollViewTest, ATouchOutsideTheViewIsRefusedAndLeavesNoState) {
    view_->setContentOffset({0.f, -10.f});  // the cell spans world y 160..220, the view 50..150
    input_.touchDown(1, {100.f, 200.f});    // on the clipped part of the cell
    EXPECT_EQ(cellBegan_, 0) << "what is clipped away is not touched";
    EXPECT_EQ(belowBegan_, 1);
    EXPECT_FALSE(view_->isDragging());
    // The finger moves into the view's area, but the view refused this touch when it began, so it
    // must not start scrolling now.
    input_.touchMove(1, {100.f, 120.f});
    input_.touchUp(1, {100.f, 120.f});
    EXPECT_FLOAT_EQ(offset(), -10.f);
    EXPECT_FALSE(view_->isMoving());

    // The next touch, inside, is the view's as if nothing had happened.
    drag({100.f, 100.f}, -20.f, 2);
    // Counted from -10, where the refused touch left the content.
    EXPECT_FLOAT_EQ(offset(), -30.f);
    EXPECT_EQ(belowBegan_, 1);
}

TEST_F(ScrollViewTest, APartlyClippedCellIsTouchedOnlyInsideTheView) {
    view_->setContentOffset({0.f, -50.f});  // the cell spans world y 120..180, the view 50..150
    input_.touchDown(1, {100.f, 130.f});
    input_.touchUp(1, {100.f, 130.f});
    EXPECT_EQ(cellBegan_, 1);
    // 160 is inside the cell but above the view's top edge at 150, so neither takes the touch and
    // it goes on below.
    input_.touchDown(1, {100.f, 160.f});
    input_.touchUp(1, {100.f, 160.f});
    EXPECT_EQ(cellBegan_, 1);
    EXPECT_EQ(belowBegan_, 1);
}

TEST_F(ScrollViewTest, ASecondFingerIsNotTheViewsAndATouchStopsAGlide) {
    drag({100.f, 60.f}, 30.f, 3);
    // The point is inside the view, which is already following finger 1.
    input_.touchDown(2, {120.f, 100.f});
    EXPECT_EQ(belowBegan_, 1) << "the second finger goes on below";
    input_.touchMove(2, {120.f, 140.f});
    EXPECT_FLOAT_EQ(offset(), kTop + 30.f);
    input_.touchUp(2, {120.f, 140.f});

    input_.touchUp(1, {100.f, 90.f});
    // An assertion that ends the test, because without a glide there would be nothing for the next
    // touch to stop.
    ASSERT_TRUE(view_->isMoving());
    frames(2);
    input_.touchDown(3, {100.f, 100.f});
    EXPECT_FALSE(view_->isMoving());
    const float caught = offset();
    // Finger 3 stays down and still for half a second, and the content must not creep on.
    frames(30);
    EXPECT_FLOAT_EQ(offset(), caught);
}

TEST_F(ScrollViewTest, ItsTouchListenerCanBeReplaced) {
    view_->setTouchEnabled(false);
    input_.touchDown(1, {100.f, 100.f});
    input_.touchUp(1, {100.f, 100.f});
    EXPECT_EQ(belowBegan_, 1) << "with its own listener off the view takes nothing";

    // A listener after the scene graph's, driving the view's own handlers.
    RefPtr<EventListenerTouchOneByOne> replacement = EventListenerTouchOneByOne::create();
    // Needed for the last count below: without swallowing, the full-window listener would hear
    // this touch as well.
    replacement->setSwallowTouches(true);
    replacement->onTouchBegan = [this](Touch* t, Event* e) { return view_->onTouchBegan(t, e); };
    replacement->onTouchMoved = [this](Touch* t, Event* e) { view_->onTouchMoved(t, e); };
    replacement->onTouchEnded = [this](Touch* t, Event* e) { view_->onTouchEnded(t, e); };
    replacement->onTouchCancelled = [this](Touch* t, Event* e) { view_->onTouchCancelled(t, e); };
    dispatcher()->addEventListenerWithFixedPriority(replacement.get(), 2);
    drag({100.f, 60.f}, 25.f, 1);
    EXPECT_FLOAT_EQ(offset(), kTop + 25.f);
    // Cancelled at y 85, where the drag of 25 from 60 ended, and with no frame in between. A lift
    // here could have started a glide.
    input_.touchCancel(1, {100.f, 85.f});
    EXPECT_FALSE(view_->isDragging());
    EXPECT_FALSE(view_->isMoving()) << "a cancelled touch does not glide";
    EXPECT_EQ(belowBegan_, 1);
    // The dispatcher belongs to the Director's shared instance and the callbacks hold this
    // fixture, so the listener must not stay registered after the test.
    dispatcher()->removeEventListener(replacement.get());
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsEnds) {
    view_->setBounceable(false);
    // The content is already at its top end, so pulling it down further moves nothing, and the
    // lift has nothing to spring back from.
    drag({100.f, 100.f}, -40.f, 2);
    EXPECT_FLOAT_EQ(offset(), kTop);
    input_.touchUp(1, {100.f, 60.f});
    EXPECT_FALSE(view_->isMoving());
}

// Drawing: the container shows only inside the view.
class ScrollViewDrawTest : public GLTestContext {};

TEST_F(ScrollViewDrawTest, NothingDrawsOutsideTheView) {
    constexpr Color4B RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};
    Node* root = Node::create();
    ScrollView* view = ScrollView::create({40.f, 40.f});
    view->setPosition(30.f, 30.f);
    Sprite* block = Sprite::createWithTexture(solidTexture(RED, kWidth, kHeight));
    block->setAnchorPoint({0.f, 0.f});
    // With its anchor at the lower left, -30 cancels the view's own position. The sprite would
    // cover the whole window if it were not clipped to the view's 30..70.
    block->setPosition(-30.f, -30.f);
    view->addChild(block);
    root->addChild(view);
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(50, 50), RED));
    EXPECT_TRUE(colorNear(pixel(31, 68), RED));
    // One point beyond each side of the view, then two near opposite corners of the window.
    for (auto [x, y] : {std::pair{20, 50}, {80, 50}, {50, 20}, {50, 80}, {5, 5}, {120, 120}})
        EXPECT_TRUE(colorNear(pixel(x, y), BLACK)) << x << ", " << y;
}

}  // namespace
}  // namespace engine
