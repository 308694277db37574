/*
 * Tests the drop shadow of a touchable object: made on the first show, faded in and out, and drawn
 * behind the object. Once made, the shadow stays a child and is reused, so hiding changes its
 * opacity and not the number of children. Two tests run without drawing; the main one also reads
 * pixels to prove where the shadow falls.
 */
#include "KORVO/KORVO_TouchObjectShadow.h"

#include <gtest/gtest.h>

#include "KORVO_ButtonFixture.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

class TouchObjectShadowTest : public ButtonFixture {
protected:
    // A 100 x 100 red piece with its corner at (10, 20): its shadow is offset by 2 points.
    KORVO_TouchObjectShadow* addPiece() {
        KORVO_TouchObjectShadow* piece = KORVO_TouchObjectShadow::create(picture("piece.png", 100, 100, {255, 0, 0, 255}));
        EXPECT_NE(piece, nullptr);
        piece->setAnchorPoint({0.f, 0.f});
        piece->setPosition(10.f, 20.f);
        scene_->addChild(piece);
        return piece;
    }
};

TEST_F(TouchObjectShadowTest, HidingAShadowNeverShownDoesNothing) {
    KORVO_TouchObjectShadow* piece = addPiece();
    // Hiding first must not create a shadow just to fade it out, hence no child at all.
    piece->hideShadow();
    EXPECT_EQ(piece->getShadow(), nullptr);
    EXPECT_EQ(piece->getChildrenCount(), 0u);
    EXPECT_FALSE(piece->getShadowVisible());
}

TEST_F(TouchObjectShadowTest, ShownHiddenAndShownAgain) {
    KORVO_TouchObjectShadow* piece = addPiece();
    piece->showShadow();
    engine::Sprite* shadow = piece->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), piece);
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_EQ(shadow->getAnchorPoint(), (engine::Vec2{0.f, 0.f}));
    EXPECT_EQ(shadow->getPosition(), (engine::Vec2{2.f, -2.f}));
    EXPECT_EQ(shadow->getOpacity(), 0) << "fades in from nothing";
    frames(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 60);
    EXPECT_EQ(shadow->getColor(), (engine::Color3B{20, 20, 20}));

    // Drawn behind the piece: the piece covers it, it shows only past the piece's right and bottom edges.
    drawFrame(*scene_, {1.f, 1.f, 1.f, 1.f});
    // The piece covers x 10 to 110 and y 20 to 120, and its shadow x 12 to 112 and y 18 to 118. So
    // (50, 60) is piece, (111, 19) shadow alone, and (11, 19) just left of both. At opacity 60 of
    // 255, white keeps 195 and the tinted red adds about 5, giving 200, 195, 195.
    EXPECT_TRUE(colorNear(pixel(50, 60), {255, 0, 0, 255}));
    // Red tinted by 20 is (20, 0, 0); at opacity 60 over white.
    EXPECT_TRUE(colorNear(pixel(111, 19), {200, 195, 195, 255}));
    EXPECT_TRUE(colorNear(pixel(11, 19), {255, 255, 255, 255})) << "not left of the piece";

    piece->hideShadow();
    EXPECT_FALSE(piece->getShadowVisible());
    frames(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 1) << "hidden means almost, never fully, transparent";

    piece->showShadow();
    frames(0.2f);
    EXPECT_EQ(piece->getShadow(), shadow) << "the same shadow comes back";
    // One child after two shows: the second call made no new sprite.
    EXPECT_EQ(piece->getChildrenCount(), 1u);
    EXPECT_EQ(shadow->getOpacity(), 60);
}

TEST_F(TouchObjectShadowTest, AnObjectFromASpriteFrameCastsTheShapeOfItsFrame) {
    // An atlas of two halves: the frame is the right, green one.
    engine::Image atlas(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) atlas.setPixel(x, y, x < 20 ? engine::Color4B{0, 0, 255, 255} : engine::Color4B{0, 255, 0, 255});
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create(atlas);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture.get(), {20, 0, 20, 20}), "bone.png");
    KORVO_TouchObjectShadow* bone = KORVO_TouchObjectShadow::createWithSpriteFrameName("bone.png");
    ASSERT_NE(bone, nullptr);
    // There is no file name to load the shadow from, so it has to take the texture and rectangle
    // of the object's frame.
    EXPECT_TRUE(bone->getfilename().empty());
    scene_->addChild(bone);
    bone->showShadow();
    engine::Sprite* shadow = bone->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getTexture(), texture.get());
    // The frame starts at x 20 in the atlas; 0 here would mean the shadow was cut from the blue
    // half.
    EXPECT_EQ(shadow->getTextureRect().origin.x, 20.f);
    EXPECT_EQ(shadow->getContentSize(), bone->getContentSize());
}

TEST_F(TouchObjectShadowTest, MissingPicturesGiveNoObject) {
    EXPECT_EQ(KORVO_TouchObjectShadow::create("missing.png"), nullptr);
    EXPECT_EQ(KORVO_TouchObjectShadow::createWithSpriteFrameName("missing frame"), nullptr);
}

}  // namespace
