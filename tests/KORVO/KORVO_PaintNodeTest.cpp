// The brush: how touches become points, the presets, rubber and the per-frame rotation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "KORVO/KORVO_PaintNode.h"
#include "KORVO_StageFixture.h"

using engine::Vec2;

namespace {

// Drives the brush by hand: it is never added to the scene, so points come only from direct calls
// to createLine and the touch handlers, and they are consumed only when drawBrush visits the node.
// A test can therefore put any number of touches before, between or after frames.
class PaintNodeTest : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        // 16 pixels high: at 50 % the point size is 8, so spaced stamps come every 16 pixels.
        picture("Brush_1.png", 16, 16, {255, 255, 255, 255});
        picture("Brush_2.png", 16, 32, {255, 255, 255, 255});
        picture("Brush_3.png", 16, 16, {255, 255, 255, 255});
        // Created after the pictures are written, because a new brush already uses Brush_1.png:
        // its 16 pixels give the point size of 8 the spaced cases rely on.
        brush = KORVO_PaintNode::create();
        ASSERT_NE(brush, nullptr);
        brush->setAnchorPoint({0.f, 0.f});
    }
    // The brush's frame: its points are drawn, then forgotten.
    void drawBrush() {
        renderer().beginFrame();
        brush->visit(renderer(), engine::AffineTransform::identity(), 0);
        renderer().endFrame();
    }
    // Returns a copy of the waiting points, so the list stays valid when the next frame empties
    // the buffer or a longer line makes it grow.
    std::vector<Vec2> points() const { return {brush->getPoints(), brush->getPoints() + brush->getPointCount()}; }

    KORVO_PaintNode* brush = nullptr;
};

// One table row. `lengths` and `pointsAfter` are read with the same index and must have equal
// size. No frame is drawn between segments, so the counts are running totals.
struct LineCase {
    std::string name;
    KORVO_Brush_Modality modality;
    int pixelStep;
    std::vector<float> lengths;    // segments along x, one createLine each
    std::vector<int> pointsAfter;  // points waiting after each
    // Length still saved up towards the next spaced stamp, checked once after the last segment;
    // the other modalities leave it at 0.
    float accumulatorAfter;
};
// Found by argument-dependent lookup, so it must stay in the namespace of LineCase; failures then
// show the row's name instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class PaintNodeLineTest : public PaintNodeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PaintNodeLineTest, LaysPointsByModalityLengthAndStep) {
    const LineCase& c = GetParam();
    brush->setBrushModality(c.modality);
    brush->setPixelStep(c.pixelStep);
    // The spaced rows assume a threshold of 2 x 8 = 16, so a different point size stops the test
    // here.
    ASSERT_FLOAT_EQ(brush->getPointSize(), 8.f);
    float x = 0.f;
    for (size_t i = 0; i < c.lengths.size(); ++i) {
        // Each segment starts where the one before ended, as in a real stroke.
        brush->createLine({x, 5.f}, {x + c.lengths[i], 5.f});
        x += c.lengths[i];
        EXPECT_EQ(brush->getPointCount(), c.pointsAfter[i]) << "after segment " << i;
    }
    EXPECT_FLOAT_EQ(brush->getSpacingAccumulator(), c.accumulatorAfter);
}

// Continuous: the length is rounded up to whole pixels, then divided by the step without
// remainder, with at least one point: 7.2 becomes 8, 8 / 4 = 2; 100 / 12 gives 8; 3 / 12 gives 0,
// raised to 1. Spaced: lengths add up until they pass 16, so 0 + 10 + 5 waits at 15 and 2 more
// makes 17 and one stamp. The accumulator then restarts at 0 and drops the excess: 40 gives one
// stamp, not two, and the following 15 stays whole.
const LineCase kLineCases[] = {
    {"ContinuousTapIsOneDot", BrushContinuous, 4, {0.f}, {1}, 0.f},
    {"ContinuousEveryStepPixels", BrushContinuous, 4, {10.f}, {2}, 0.f},
    {"ContinuousLengthRoundsUp", BrushContinuous, 4, {7.2f}, {2}, 0.f},
    {"ContinuousShortSegmentStillOnePoint", BrushContinuous, 12, {3.f}, {1}, 0.f},
    {"ContinuousWideStep", BrushContinuous, 12, {100.f}, {8}, 0.f},
    {"ContinuousSegmentsAppend", BrushContinuous, 4, {8.f, 8.f, 40.f}, {2, 4, 14}, 0.f},
    {"SpacedWaitsForTwicePointSize", BrushSpaced, 4, {0.f, 10.f, 5.f, 2.f}, {0, 0, 0, 1}, 0.f},
    {"SpacedOneStampPerFullAccumulator", BrushSpaced, 4, {40.f, 15.f}, {1, 1}, 15.f},
    {"SingleIsOneStampWhateverTheLength", BrushSingle, 4, {100.f, 0.f}, {1, 2}, 0.f},
};

// The row's name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, PaintNodeLineTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST_F(PaintNodeTest, PointsAreLaidFromTheStartAndTheEndStartsTheNextSegment) {
    brush->createLine({0.f, 0.f}, {12.f, 0.f});
    // The end (12, 0) is left out, since the next segment lays it as its own start; otherwise
    // joints would be stamped twice.
    EXPECT_EQ(points(), (std::vector<Vec2>{{0.f, 0.f}, {4.f, 0.f}, {8.f, 0.f}}));
}

TEST_F(PaintNodeTest, TheBufferGrowsByHalfAndIsEmptiedByTheFrame) {
    EXPECT_EQ(brush->getPointCapacity(), 64);
    // 260 / 4 = 65 points, one more than the 64 that fit, so the capacity becomes 64 + 32 = 96.
    brush->createLine({0.f, 0.f}, {260.f, 0.f});  // 65 points
    EXPECT_EQ(brush->getPointCount(), 65);
    EXPECT_EQ(brush->getPointCapacity(), 96);
    EXPECT_EQ(brush->getPoints()[64], (Vec2{256.f, 0.f}));
    drawBrush();
    EXPECT_EQ(brush->getPointCount(), 0);
    EXPECT_EQ(brush->getPointCapacity(), 96) << "kept for the next frames";
}

TEST_F(PaintNodeTest, OnlyFingersZeroToNinePaintAndOnlyWhilePaintIsOn) {
    for (int id : {10, 11, -1}) {
        engine::Touch touch(id, {5.f, 5.f});
        EXPECT_FALSE(brush->onTouchBegan(&touch, nullptr)) << id;
        EXPECT_EQ(brush->getPointCount(), 0);
    }
    engine::Touch nine(9, {5.f, 5.f});
    EXPECT_TRUE(brush->onTouchBegan(&nine, nullptr));
    brush->setEnablePaint(false);
    engine::Touch zero(0, {5.f, 5.f});
    EXPECT_FALSE(brush->onTouchBegan(&zero, nullptr));
}

// A move is taken only if a frame was drawn since the last one taken. A skipped move does not
// advance the stroke's last point, so the next line starts further back and covers the gap.
TEST_F(PaintNodeTest, MovesBeforeTheNextFrameAreSkippedAndTheStrokeHasNoGap) {
    engine::Touch finger(0, {0.f, 0.f});
    ASSERT_TRUE(brush->onTouchBegan(&finger, nullptr));
    finger.moveTo({8.f, 0.f});
    brush->onTouchMoved(&finger, nullptr);
    EXPECT_EQ(brush->getPointCount(), 0) << "no frame drawn yet";
    drawBrush();
    finger.moveTo({16.f, 0.f});
    brush->onTouchMoved(&finger, nullptr);
    EXPECT_EQ(points(), (std::vector<Vec2>{{0.f, 0.f}, {4.f, 0.f}, {8.f, 0.f}, {12.f, 0.f}}));
    finger.moveTo({24.f, 0.f});
    brush->onTouchMoved(&finger, nullptr);  // skipped: same frame
    EXPECT_EQ(brush->getPointCount(), 4);
    drawBrush();
    finger.moveTo({32.f, 0.f});
    brush->onTouchMoved(&finger, nullptr);
    ASSERT_EQ(brush->getPointCount(), 4);
    // The move to 24 was skipped, so this segment runs from 16 to 32: 16 / 4 = 4 points.
    EXPECT_EQ(brush->getPoints()[0], (Vec2{16.f, 0.f})) << "from the last drawn point";
}

TEST_F(PaintNodeTest, TwoSegmentsInOneFrameBothWait) {
    // Two fingers in single modality, both before the frame: two stamps.
    brush->setBrushModality(BrushSingle);
    engine::Touch first(0, {10.f, 10.f}), second(1, {50.f, 50.f});
    EXPECT_FALSE(brush->onTouchBegan(&first, nullptr)) << "a single stamp follows no finger";
    EXPECT_FALSE(brush->onTouchBegan(&second, nullptr));
    EXPECT_EQ(points(), (std::vector<Vec2>{{10.f, 10.f}, {50.f, 50.f}}));
}

TEST_F(PaintNodeTest, ATapLeavesADotAndACancelDropsThePoints) {
    engine::Touch tap(0, {20.f, 30.f});
    ASSERT_TRUE(brush->onTouchBegan(&tap, nullptr));
    brush->onTouchEnded(&tap, nullptr);
    EXPECT_EQ(points(), (std::vector<Vec2>{{20.f, 30.f}}));
    // This frame also lets the move below count: beginning a touch does not itself make the brush
    // ready for one.
    drawBrush();

    engine::Touch cancelled(0, {0.f, 0.f});
    ASSERT_TRUE(brush->onTouchBegan(&cancelled, nullptr));
    cancelled.moveTo({40.f, 0.f});
    brush->onTouchMoved(&cancelled, nullptr);
    ASSERT_GT(brush->getPointCount(), 0);
    brush->onTouchCancelled(&cancelled, nullptr);
    EXPECT_EQ(brush->getPointCount(), 0);
    brush->onTouchEnded(&cancelled, nullptr);
    EXPECT_EQ(brush->getPointCount(), 0) << "nothing more after a cancel";
}

TEST_F(PaintNodeTest, PresetsSetPictureStepRotationAndSize) {
    brush->setBrushScale(2.f);
    brush->setBrushPredefinedType(1);
    EXPECT_EQ(brush->getTexture()->getPixelsHigh(), 32);
    EXPECT_EQ(brush->getPixelStep(), 12);
    EXPECT_TRUE(brush->getRandomRotation());
    EXPECT_FLOAT_EQ(brush->getBrushDimension(), 100.f);
    EXPECT_FLOAT_EQ(brush->getPointSize(), 32.f);
    brush->setBrushPredefinedType(7);
    // Preset 7 must leave the step at 12, the value preset 1 set.
    EXPECT_EQ(brush->getPixelStep(), 12) << "unknown presets change nothing";
    brush->setBrushPredefinedType(2);
    EXPECT_EQ(brush->getPixelStep(), 4);
    EXPECT_FALSE(brush->getRandomRotation());
}

TEST_F(PaintNodeTest, EachFramesStampsShareOneRandomTurnOnlyWithTheTurningPreset) {
    std::vector<float> angles;
    for (int preset : {0, 1}) {
        brush->setBrushPredefinedType(preset);
        for (int i = 0; i < 3; ++i) {
            brush->createLine({0.f, 0.f}, {20.f, 0.f});
            drawBrush();
            // Read after the frame, as the angle belongs to the drawing and not to createLine.
            // Entries 0 to 2 come from preset 0, entries 3 to 5 from preset 1.
            angles.push_back(brush->getLastRotation());
        }
    }
    EXPECT_EQ(angles[0], 0.f);
    EXPECT_EQ(angles[1], 0.f);
    EXPECT_EQ(angles[2], 0.f);
    EXPECT_NE(angles[3], angles[4]);
    EXPECT_NE(angles[4], angles[5]);
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_GE(angles[i], 0.f);
        EXPECT_LT(angles[i], 360.f);
    }
}

TEST_F(PaintNodeTest, RubberUntilTheBrushPictureChanges) {
    brush->setBrushRubber(true);
    // This blend adds no source colour and scales what is there by one minus the stamp's alpha, so
    // an opaque stamp leaves full transparency whatever the brush colour.
    EXPECT_EQ(brush->getBlend(), (engine::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(brush->setBrushTexture("Brush_1.png")) << "the picture in use";
    EXPECT_TRUE(brush->isRubber()) << "the same picture keeps the rubber";
    EXPECT_FALSE(brush->setBrushTexture("missing.png"));
    EXPECT_TRUE(brush->isRubber());
    EXPECT_TRUE(brush->setBrushTexture("Brush_3.png"));
    EXPECT_EQ(brush->getBlend(), engine::BlendFunc::alphaPremultiplied());
}

TEST_F(PaintNodeTest, StampsTakeTheBrushColourThroughItsPicture) {
    // A 16 x 16 stamp (100 % of the picture) of green at (64, 64).
    brush->setBrushDimension(100.f);
    brush->setBrushColor({0, 200, 0, 255});
    // A segment of zero length lays one dot. At 16 pixels wide it covers about 56 to 72 on both
    // axes, so (60, 68) is inside and (75, 64) outside.
    brush->createLine({64.f, 64.f}, {64.f, 64.f});
    renderer().beginFrame();
    // Not drawBrush here: the clear to opaque black has to fall between beginFrame and the visit,
    // giving the outside probe a known colour.
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    brush->visit(renderer(), engine::AffineTransform::identity(), 0);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(64, 64), {0, 200, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(60, 68), {0, 200, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(75, 64), {0, 0, 0, 255})) << "outside the stamp";
}

}  // namespace
