/*
 * Checks how a CharacterNode turns an XML table and a few generated pictures into pieces: how
 * parts are built and stacked, which ones a placement removes, and how they take touches, snap,
 * animate and get drawn to a picture. The fixture writes the files, loads the table into one
 * modelPackConfig and builds the node on it. Calls on the node name the object first and the
 * category second, while the strings from placed() read category/object. Tests that tap put the
 * node at (512, 384), half the window, so that a piece's final position is also its place on
 * screen.
 */
#include "game/bones/CharacterNode.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "game/bones/BonesStage.h"
#include "game/bones/modelCharacter.h"
#include "game/bones/modelPackConfig.h"

namespace {

using engine::Vec2;

// Category 1 holds a one-part object, a two-part one and one whose picture is never written; 2 is
// the body; 3 allows one object at a time; 4 hangs on an object with id 1. An idowner names an
// object id without its category, so the piece of category 4 can depend on one of category 3. The
// offsets, levels and picture sizes here feed the numbers expected below.
constexpr const char* kConfig = R"(<configuration id="1"><pack id="10"><character id="1">
  <category id="1" level="2" x="10" y="20" onlyone="false" type="dress">
    <object id="1" file1="big.png" offsetx="5" offsety="6" radius="7" idowner="3"/>
    <object id="2" file1="small.png" file2="back.png" level1="3" level2="0" default="true"/>
    <object id="3" file1="missing.png"/>
  </category>
  <category id="2" level="1" type="body"><object id="1" file1="frame.png" offsetx="300" offsety="200"/></category>
  <category id="3" onlyone="true" type="dress"><object id="1" file1="big.png"/><object id="2" file1="big.png"/></category>
  <category id="4" onlyone="false" type="dress"><object id="1" file1="small.png" idowner="1"/></category>
</character></pack></configuration>)";

// Counts the callbacks a node sends, so that a test can tell a touch that was blocked from one
// that reached a piece.
class Recorder : public engine::Ref {
public:
    void pressed(engine::Ref*) { ++presses; }
    void released(engine::Ref*) { ++releases; }
    int presses = 0, releases = 0;
};

// Each test starts with the table loaded and the node in the scene but with no piece on it; the
// test places what it needs.
class CharacterNodeTest : public BonesStage {
protected:
    void SetUp() override {
        // The base goes first, as it sets the window's size and the folder. The table must be in
        // that folder before loadCharacter reads it, and the pictures before a part is built from
        // them. If the node is not made, the assertion ends SetUp and GoogleTest skips the test's
        // body.
        BonesStage::SetUp();
        writeFile(modelPackConfig::FILE_NAME, kConfig);
        halfPicture("big.png", 60, 60);
        halfPicture("small.png", 40, 60);
        halfPicture("back.png", 60, 60);
        picture("frame.png", 200, 150, {200, 180, 150, 255});
        config_.loadCharacter(10, 1, 1);
        node_ = CharacterNode::create(&config_);
        ASSERT_NE(node_, nullptr);
        scene_->addChild(node_);
    }
    // Lists the pieces in the order the node keeps them, lowest layer first, with a trailing b for
    // a back part: object 2 of category 1 gives 1/2b and 1/2.
    std::vector<std::string> placed() const {
        std::vector<std::string> names;
        for (DressObject* piece : node_->pieces())
            names.push_back(std::to_string(piece->getIdCategory()) + "/" + std::to_string(piece->getIdObject()) +
                            (piece->getIsBackObject() ? "b" : ""));
        return names;
    }

    modelPackConfig config_;
    CharacterNode* node_ = nullptr;
};

// One call of getObjectPart and the piece it must give. A row that expects none stops at built,
// which leaves file null and the rest zero.
struct PartCase {
    const char* name;
    int object, category, part;
    bool built;
    const char* file;
    int layer;
    bool enabled, discardOnAlpha;
    Vec2 finalPosition;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a trace
// instead of the struct's bytes.
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.name;
}

// The table's y counts down from the top of the window: object 1 gets x = 10 + 5 = 15 and y = 768
// - (20 + 6) = 742. A part's own level replaces its category's, so object 1 falls back to layer 2
// while object 2 uses 3 for its front and 0 for its back. With 90 less the layer as touch
// priority, these give 88, 87 and 90.
TEST_F(CharacterNodeTest, PartsAreBuiltFromTheConfiguration) {
    const PartCase cases[] = {
        {"negative object", -1, 1, 0, false},
        {"negative category", 1, -1, 0, false},
        {"unknown category", 1, 9, 0, false},
        {"unknown object", 9, 1, 0, false},
        {"no back part", 1, 1, 1, false},
        {"missing picture", 3, 1, 0, false},
        {"front, 60 points: transparent pixels ignored", 1, 1, 0, true, "big.png", 2, true, true, {15.f, 768.f - 26.f}},
        {"front, 40 points wide: hit anywhere", 2, 1, 0, true, "small.png", 3, true, false, {10.f, 748.f}},
        {"back part on its own layer", 2, 1, 1, true, "back.png", 0, true, true, {10.f, 748.f}},
        {"body front: blocks without reacting", 1, 2, 0, true, "frame.png", 1, false, true, {300.f, 568.f}},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        engine::RefPtr<DressObject> piece =
            node_->getObjectPart(c.object, c.category, static_cast<DressObject::enObjectPart>(c.part));
        ASSERT_EQ(piece != nullptr, c.built);
        // Rows that expect nothing must leave here, before their null file name is compared with a
        // string.
        if (!piece) continue;
        EXPECT_EQ(piece->getfilename(), c.file);
        EXPECT_EQ(piece->getFinalLayer(), c.layer);
        EXPECT_EQ(piece->getPriorityTouch(), 90 - c.layer);
        // Reacting to a touch and blocking it are separate settings: the body is not enabled, yet
        // like the others it does not let a touch through.
        EXPECT_EQ(piece->getEnabled(), c.enabled);
        EXPECT_TRUE(piece->getNotPassThrough());
        // Hits by pixel depend on the picture's size: the pictures 60 points wide or more ignore
        // transparent pixels, the one 40 wide does not.
        EXPECT_EQ(piece->getDiscardTouchOnAlphaChannel(), c.discardOnAlpha);
        EXPECT_EQ(piece->getFinalPosition(), c.finalPosition);
        EXPECT_EQ(piece->getAnchorPoint(), Vec2(0.f, 1.f));
        EXPECT_EQ(piece->getIdObject(), c.object);
        EXPECT_EQ(piece->getIdCategory(), c.category);
        // This holds for the back part too. getObjectPart builds a lone part; the back flag shows
        // up once a two-part object is placed or copied with getObject.
        EXPECT_FALSE(piece->getIsBackObject());
    }
    engine::RefPtr<DressObject> first = node_->getObjectPart(1, 1, DressObject::FrontPart);
    EXPECT_EQ(first->getRadius(), 7);
    EXPECT_EQ(first->getDep_idOwner(), 3);
    EXPECT_TRUE(node_->getObjectPart(2, 1, DressObject::FrontPart)->getDeleteNotAllow() == false);
}

// Object 3 marks the edge: 90 + 2147483558 = 2147483648 is one above the largest int, so it is
// held at the limit like the two lower layers. At the other end 90 - 2147483647 = -2147483557
// still fits and is kept as it is.
TEST_F(CharacterNodeTest, LayersAtTheLimitsOfAnIntKeepTheirTouchPrioritiesInOrder) {
    // Past an int the file's numbers read as its limits; 90 less the lowest one does not fit in one.
    writeFile(modelPackConfig::FILE_NAME, R"(<configuration id="1"><pack id="10"><character id="1"><category id="1">
      <object id="1" file1="big.png" level1="-2147483648"/>
      <object id="2" file1="big.png" level1="-99999999999"/>
      <object id="3" file1="big.png" level1="-2147483558"/>
      <object id="4" file1="big.png" level1="2147483647"/>
    </category></character></pack></configuration>)");
    // The node made in SetUp works from this same object, so loading again is enough to change
    // what it builds.
    config_.loadCharacter(10, 1, 1);
    const struct {
        int object;
        int priority;
    } cases[] = {
        {1, std::numeric_limits<int>::max()},
        {2, std::numeric_limits<int>::max()},
        {3, std::numeric_limits<int>::max()},
        {4, 90 - std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        engine::RefPtr<DressObject> piece = node_->getObjectPart(c.object, 1, DressObject::FrontPart);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getPriorityTouch(), c.priority);
    }
}

// The body is placed although the table does not mark it as a default; object 2 of category 1
// carries the mark. The body's final position (300, 568) becomes (-212, 184) in the node.
TEST_F(CharacterNodeTest, DefaultsPlaceTheBodyFirstAndATwoPartObjectAsTwoLinkedPieces) {
    node_->loadDefaultObject();
    // Drawn by layer: the back part (0) under the body (1) under the front part (3).
    EXPECT_EQ(placed(), (std::vector<std::string>{"1/2b", "2/1", "1/2"}));
    const std::vector<DressObject*> pieces = node_->pieces();
    // Placed halves are siblings that point at each other, so either one leads to the other. A
    // loose copy from getObject nests them instead.
    EXPECT_EQ(pieces[0]->getObjectPart(), pieces[2]);
    EXPECT_EQ(pieces[2]->getObjectPart(), pieces[0]);
    // Final position less half the window.
    EXPECT_EQ(pieces[1]->getPosition(), Vec2(300.f - 512.f, 568.f - 384.f));
    EXPECT_TRUE(node_->isVisible(2));
    EXPECT_FALSE(node_->isVisible(3));
}

// Placing 3/2 clears category 3, and 4/1 goes with 3/1 because that was its owner. 1/1 stays: it
// belongs to another category, and the absence of its owner 3 neither keeps it from being placed
// nor takes it away later.
TEST_F(CharacterNodeTest, OnlyOneRemovesTheCategorysPiecesAndTheirDependants) {
    node_->loadObject(1, 3);
    node_->loadObject(1, 4);  // depends on object 1
    node_->loadObject(1, 1);  // depends on 3, which is not there
    node_->loadObject(2, 3);
    EXPECT_EQ(placed(), (std::vector<std::string>{"3/2", "1/1"}));
}

// A zombie stays among the pieces until the next loadObject. Object 2 has two parts, so with
// object 1 there are still three pieces after the marking; placing the body then drops both parts
// at once.
TEST_F(CharacterNodeTest, ZombiesGoAtTheNextPlacementAndRemovalTakesBothParts) {
    node_->loadObject(2, 1);
    node_->loadObject(1, 1);
    node_->makeZombie(2, 1);
    EXPECT_EQ(placed().size(), 3u);
    engine::RefPtr<modelCharacter> model = node_->createModel();
    EXPECT_EQ(model->getObjects().size(), 1u) << "zombies and back parts are not in the snapshot";
    EXPECT_EQ(model->getCharacterTypeId(), 1);
    node_->loadObject(1, 2);
    EXPECT_EQ(placed(), (std::vector<std::string>{"2/1", "1/1"}));
    node_->removeObject(1, 1);
    EXPECT_EQ(placed(), (std::vector<std::string>{"2/1"}));
}

TEST_F(CharacterNodeTest, SnapsWithinThreePercentOfTheWindowHeightOnScreen) {
    node_->setScale(0.5f);
    node_->setPosition(400.f, 300.f);
    // 768 points high: 23.04 points on screen, 46.08 node units at scale 0.5.
    for (const auto& [offset, snaps] : {std::pair{0.f, true}, {46.f, true}, {47.f, false}, {-47.f, false}}) {
        SCOPED_TRACE(offset);
        engine::RefPtr<DressObject> copy = node_->getObject(1, 1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getScale(), 0.5f);
        // An anchor away from the top-left corner shows that the check works back from the anchor
        // to the corner. For offset 0 the place (15, 742) gives the node point (15 - 512 + 54, 742
        // - 384 - 60 + 6) = (-443, 304).
        copy->setAnchorPoint({0.9f, 0.1f});
        const Vec2 target = copy->getFinalPosition();
        const float w = 60.f, h = 60.f;
        // The node point where the copy's top-left corner lies `offset` units right of its place.
        const Vec2 nodePoint{target.x - 512.f + w * 0.9f + offset, target.y - 384.f - h + h * 0.1f};
        // The conversion applies the node's scale: 46 units become 23 points, just within 23.04,
        // and 47 become 23.5, just beyond.
        EXPECT_EQ(node_->isInFinalPosition(copy.get(), node_->convertToWorldSpace(nodePoint)), snaps);
    }
}

TEST_F(CharacterNodeTest, ALooseTwoPartCopyIsTheBackCarryingTheFront) {
    // The copy has to carry the node's current scale itself, and its two parts must come with
    // their dispatchers disabled.
    node_->setScale(0.7f);
    engine::RefPtr<DressObject> copy = node_->getObject(2, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getfilename(), "back.png");
    EXPECT_TRUE(copy->getIsBackObject());
    EXPECT_TRUE(copy->getDisableDispatcher());
    EXPECT_EQ(copy->getScale(), 0.7f);
    DressObject* front = copy->getObjectPart();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getParent(), copy.get());
    EXPECT_EQ(front->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_TRUE(front->getDisableDispatcher());
    EXPECT_EQ(node_->getObject(3, 1), nullptr) << "no front picture, no copy";
}

TEST_F(CharacterNodeTest, TheBodyBlocksWhatLiesUnderItAndAPieceTakesOneTouchInItsLife) {
    Recorder recorder;
    node_->setSelectorPressed(&recorder, &Recorder::pressed);
    node_->setSelectorRelease(&recorder, &Recorder::released);
    node_->setPosition(512.f, 384.f);
    // Object 1 of category 4 lies at (0, 768) top-left, 40 x 60; put the body over its corner.
    node_->loadObject(1, 4);
    node_->loadObject(1, 2);
    // The body's layer 1 is the highest here, which makes it the last piece.
    DressObject* body = node_->pieces().back();
    body->setPosition(Vec2{0.f, 768.f} - Vec2{512.f, 384.f});
    // Moving a placed piece to another layer takes three steps: the layer it remembers, its
    // drawing order and its touch priority. 85 is 90 - 5, the rule the pieces are built by.
    body->setFinalLayer(5);
    node_->reorderChild(body, 5);
    body->updatePriorityTouch(85);
    tap({10.f, 740.f});  // on the body, over the small piece
    EXPECT_EQ(recorder.presses, 0);
    EXPECT_EQ(recorder.releases, 0);
    body->setVisible(false);
    tap({30.f, 740.f});  // the small piece, on its transparent half: hit by its whole rectangle
    EXPECT_EQ(recorder.presses, 1);
    EXPECT_EQ(recorder.releases, 1);
    EXPECT_EQ(node_->getCurrentObject(), nullptr);
    // This point is on the piece's opaque half with the body hidden, so nothing but the touch it
    // already took can hold back a second press.
    tap({10.f, 740.f});
    EXPECT_EQ(recorder.presses, 1) << "the piece keeps the touch it took";
}

// The picture is opaque for x from 0 to 30, so x = 45 falls on a transparent pixel and x = 15 on a
// solid one.
TEST_F(CharacterNodeTest, ALargePieceIgnoresItsTransparentPixels) {
    Recorder recorder;
    node_->setSelectorPressed(&recorder, &Recorder::pressed);
    node_->setPosition(512.f, 384.f);
    node_->loadObject(1, 3);  // 60 x 60 at top-left (0, 768)
    tap({45.f, 740.f});
    EXPECT_EQ(recorder.presses, 0);
    tap({15.f, 740.f});
    EXPECT_EQ(recorder.presses, 1);
    node_->setEnableCharacterTouch(false);
    EXPECT_EQ(node_->getCurrentObject(), nullptr);
}

// The animation is looked up by the picture's name: big.png is matched with big_anim, while
// small.png finds nothing in the cache and stays still.
TEST_F(CharacterNodeTest, AnIdleAnimationPlaysWhenTheCacheHasItAndStopsOnRequest) {
    engine::SpriteFrame* frame = engine::SpriteFrame::create("back.png", {0.f, 0.f, 60.f, 60.f});
    ASSERT_NE(frame, nullptr);
    engine::AnimationCache::getInstance().addAnimation(engine::Animation::createWithSpriteFrames({frame, frame}, 0.1f),
                                                       "big_anim");
    // Animations are switched on before the pieces are loaded, so the idle one starts as big.png
    // is placed.
    node_->enableAllAnimation();
    node_->loadObject(1, 1);  // big.png: has an animation
    node_->loadObject(2, 1);  // small.png: has none
    DressObject* big = nullptr;
    DressObject* small = nullptr;
    for (DressObject* piece : node_->pieces()) {
        if (piece->getfilename() == "big.png") big = piece;
        if (piece->getfilename() == "small.png") small = piece;
    }
    ASSERT_TRUE(big && small);
    engine::Action* idle = big->getActionByTag(DressObject::IDLE_ANIMATION_TAG);
    ASSERT_NE(idle, nullptr);
    // A second call must leave the running action alone; the pointer kept from before shows
    // whether it was replaced.
    big->loadAnimation();
    EXPECT_EQ(big->getActionByTag(DressObject::IDLE_ANIMATION_TAG), idle) << "one idle animation at a time";
    EXPECT_EQ(small->getActionByTag(DressObject::IDLE_ANIMATION_TAG), nullptr);
    node_->disableAllAnimation();
    EXPECT_FALSE(node_->getAnimationEnabled());
    EXPECT_EQ(big->getActionByTag(DressObject::IDLE_ANIMATION_TAG), nullptr);
}

TEST_F(CharacterNodeTest, ItsPictureShowsTheCharacterCentredAtItsImageScaleAndLeavesTheNodeAsItWas) {
    node_->loadObject(1, 2);  // the 200 x 150 body, left of and above the node's origin
    DressObject* body = nullptr;
    for (DressObject* piece : node_->pieces())
        if (piece->getfilename() == "frame.png") body = piece;
    ASSERT_NE(body, nullptr);
    // An uneven scale and an off-centre place show that the picture depends on neither, and that
    // both axes are restored separately.
    node_->setScale(0.7f, 0.5f);
    node_->setPosition(300.f, 200.f);

    const std::unique_ptr<engine::Image> image = node_->createImage();
    ASSERT_NE(image, nullptr);
    constexpr int side = CharacterNode::IMAGE_SIZE;
    ASSERT_EQ(image->width(), side);
    ASSERT_EQ(image->height(), side);
    EXPECT_EQ(node_->getScaleX(), 0.7f) << "scale and place are given back";
    EXPECT_EQ(node_->getScaleY(), 0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(300.f, 200.f));

    // The node's origin is the picture's centre; the body keeps its place at the picture's scale.
    // Rows of the picture count from the top.
    const engine::Rect box = body->getBoundingBox();
    // Turns a point in the node's own units into a pixel of the picture. The body spans x from
    // -212 to -12 and y from 34 to 184, so it lands left of and above the centre.
    auto at = [&](float x, float y) {
        const float s = CharacterNode::IMAGE_SCALE;
        return image->pixel(static_cast<int>(side / 2.f + x * s), static_cast<int>(side / 2.f - y * s));
    };
    EXPECT_TRUE(colorNear(at(box.getMidX(), box.getMidY()), {200, 180, 150, 255}));
    // The samples lie 5 units inside two opposite corners and 10 units outside two edges, which
    // leaves room for rounding and blended edge pixels.
    EXPECT_TRUE(colorNear(at(box.getMinX() + 5.f, box.getMaxY() - 5.f), {200, 180, 150, 255}));
    EXPECT_TRUE(colorNear(at(box.getMaxX() - 5.f, box.getMinY() + 5.f), {200, 180, 150, 255}));
    EXPECT_EQ(at(box.getMaxX() + 10.f, box.getMidY()).a, 0) << "nothing but the character is drawn";
    EXPECT_EQ(at(box.getMidX(), box.getMinY() - 10.f).a, 0);
    EXPECT_EQ(image->pixel(0, 0).a, 0);
    EXPECT_EQ(image->pixel(side - 1, side - 1).a, 0);
}

}  // namespace
