/*
 * Checks that a pressed row turns grey, 155 in each channel, only with the press effect on, and is
 * white again after a cancel or a tap.
 */
#include "KORVO/KORVO_ScrollTouchObject.h"

#include <gtest/gtest.h>

#include "KORVO_ButtonFixture.h"

namespace {

class ScrollTouchObjectTest : public ButtonFixture {};

TEST_F(ScrollTouchObjectTest, GreyWhilePressedOnlyWithTheEffect) {
    for (bool effect : {true, false}) {
        // Removes the row of the previous round, so the touch at (5, 5) meets just the one being
        // tested.
        scene_->removeAllChildren();
        KORVO_ScrollTouchObject* row = KORVO_ScrollTouchObject::create(picture("row.png", 40, 20, {255, 255, 255, 255}));
        ASSERT_NE(row, nullptr);
        row->setAnchorPoint({0.f, 0.f});
        row->setPressEffectEnabled(effect);
        scene_->addChild(row);
        input_.touchDown(1, {5, 5});
        frames(0.2f);
        EXPECT_EQ(row->getColor(), effect ? (engine::Color3B{155, 155, 155}) : engine::Color3B::white());
        input_.touchCancel(1, {5, 5});
        frames(0.2f);
        EXPECT_EQ(row->getColor(), engine::Color3B::white());

        // A tap shorter than the tint ends white.
        tap({5, 5});
        frames(0.2f);
        EXPECT_EQ(row->getColor(), engine::Color3B::white());
    }
}

}  // namespace
