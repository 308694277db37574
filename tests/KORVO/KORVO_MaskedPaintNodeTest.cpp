// The paint surface on the test window (128 x 128 points): strokes painted through real touches,
// read back from the canvas.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "KORVO/KORVO_FloodFill.h"
#include "KORVO/KORVO_MaskedPaintNode.h"
#include "KORVO/KORVO_PaintNode.h"
#include "KORVO_StageFixture.h"
#include "engine/clipping/ClippingNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"

using engine::Color4B;
using engine::Vec2;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kNothing{0, 0, 0, 0};

class MaskedPaintNodeTest : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        engine::FileUtils::getInstance().setWritablePath(dir_.string());
        picture("Brush_1.png", 16, 16, {255, 255, 255, 255});
    }

    // A 64 x 64 drawing on transparent paper: a closed square of lines two pixels thick, columns and
    // rows 16 to 47; with `cornerBlob`, a black blob over the bottom-left corner (and the pixel (1, 1)).
    std::string squareDrawing(bool cornerBlob = false) {
        engine::Image image(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool inSquare = x >= 16 && x <= 47 && y >= 16 && y <= 47;
                const bool onEdge = inSquare && (x <= 17 || x >= 46 || y <= 17 || y >= 46);
                const bool blob = cornerBlob && x <= 2 && y >= 61;
                if (onEdge || blob) image.setPixel(x, y, {0, 0, 0, 255});
            }
        }
        const std::string name = cornerBlob ? "corner_dc.png" : "square_dc.png";
        EXPECT_TRUE(image.saveToPng((dir_ / name).string()));
        return name;
    }

    // A surface on the stage with the drawing at `at`, scale `scale`, a red brush.
    KORVO_MaskedPaintNode* surface(const std::string& drawing, Vec2 at = {32.f, 32.f}, float scale = 1.f,
                                   bool stencil = true) {
        KORVO_MaskedPaintNode* node = KORVO_MaskedPaintNode::create(stencil);
        EXPECT_NE(node, nullptr);
        EXPECT_TRUE(node->setImageToPaint(drawing));
        node->setImageScale(scale);
        node->setImagePosition(at);
        node->setBrushColor(kRed);
        scene_->addChild(node);
        return node;
    }

    void frame() {
        frames(1.f / 60.f);
        drawFrame(*scene_);
    }
    // One finger from the first point to the last, a frame after each.
    void stroke(const std::vector<Vec2>& path, int64_t finger = 1) {
        input_.touchDown(finger, path.front());
        frame();
        for (size_t i = 1; i < path.size(); ++i) {
            input_.touchMove(finger, path[i]);
            frame();
        }
        input_.touchUp(finger, path.back());
        frame();
    }
    // A straight stroke in steps of 4 points.
    static std::vector<Vec2> line(Vec2 from, Vec2 to) {
        std::vector<Vec2> points;
        const Vec2 d = to - from;
        const int steps = std::max(1, static_cast<int>(std::max(std::abs(d.x), std::abs(d.y)) / 4.f));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            points.push_back({from.x + d.x * t, from.y + d.y * t});
        }
        return points;
    }
    static Color4B canvasAt(KORVO_MaskedPaintNode* node, int x, int y) {
        return node->getRenderTexture()->readPixel(x, y);
    }
};

TEST_F(MaskedPaintNodeTest, MagicStaysInsideTheRegionWhereTheStrokeBegan) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->setPaintModality(PaintMagic);
    // From inside the square (world 50 to 77) out across its right edge and beyond the drawing.
    stroke(line({64.f, 64.f}, {124.f, 64.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 64, 64), kRed));
    EXPECT_TRUE(colorNear(canvasAt(node, 74, 64), kRed));
    EXPECT_TRUE(colorNear(canvasAt(node, 86, 64), kNothing)) << "past the line, inside the drawing";
    EXPECT_TRUE(colorNear(canvasAt(node, 110, 64), kNothing)) << "beyond the drawing";
}

TEST_F(MaskedPaintNodeTest, TheAreaAroundTheFigurePaintsBeyondTheEdgesButNotInsideClosedShapes) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    ASSERT_EQ(node->getOuterRegionId(), 1);
    node->setPaintModality(PaintMagic);
    // Begun outside the drawing's box: the outer region, inverted.
    stroke(line({8.f, 64.f}, {64.f, 64.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 12, 64), kRed)) << "beyond the drawing's edge";
    EXPECT_TRUE(colorNear(canvasAt(node, 40, 64), kRed)) << "around the figure";
    EXPECT_TRUE(colorNear(canvasAt(node, 60, 64), kNothing)) << "inside the square";
    EXPECT_TRUE(node->getClipper()->isInverted());
    // Begun around the figure inside the box: the same region, found in the table.
    const int counter = node->getFloodFill()->getRegionCounter();
    stroke(line({40.f, 40.f}, {40.f, 90.f}));
    EXPECT_EQ(node->getFloodFill()->getRegionCounter(), counter);
    EXPECT_TRUE(colorNear(canvasAt(node, 40, 88), kRed));
}

TEST_F(MaskedPaintNodeTest, ALineAtTheCornerPixelMakesNoOuterRegionAndNothingIsInverted) {
    // The pixel (1, 1) is a line: the set-up finds nothing, so the first tapped region is id 1. It
    // paints as itself, not as the area around the figure.
    KORVO_MaskedPaintNode* node = surface(squareDrawing(true));
    EXPECT_EQ(node->getOuterRegionId(), 0);
    EXPECT_EQ(node->getFloodFill()->getRegionCounter(), 0);
    node->setPaintModality(PaintMagic);
    stroke(line({40.f, 64.f}, {64.f, 64.f}));
    EXPECT_EQ(node->getClipper()->getStencil()->getTag(), 1);
    EXPECT_FALSE(node->getClipper()->isInverted());
    EXPECT_TRUE(colorNear(canvasAt(node, 40, 64), kRed));
    EXPECT_TRUE(colorNear(canvasAt(node, 62, 64), kNothing));
}

TEST_F(MaskedPaintNodeTest, ATouchOnALineKeepsTheRegionAndAfterFreeNothingPaintsUntilOneIsChosen) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->setPaintModality(PaintFree);
    node->setPaintModality(PaintMagic);
    // On the square's left edge (world 48, 49): no region yet, so nothing paints.
    stroke(line({48.5f, 64.f}, {64.f, 64.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 60, 64), kNothing));
    EXPECT_TRUE(colorNear(canvasAt(node, 40, 64), kNothing));
    // A stroke inside the square chooses it; one begun on the line again paints inside it only.
    stroke(line({64.f, 70.f}, {66.f, 70.f}));
    stroke(line({48.5f, 60.f}, {30.f, 60.f}));
    stroke(line({48.5f, 56.f}, {70.f, 56.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 66, 56), kRed));
    EXPECT_TRUE(colorNear(canvasAt(node, 36, 60), kNothing));
}

TEST_F(MaskedPaintNodeTest, FreeStrokesCrossLinesAndRegions) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->setPaintModality(PaintFree);
    stroke(line({64.f, 64.f}, {124.f, 64.f}));
    for (int x : {64, 86, 110}) EXPECT_TRUE(colorNear(canvasAt(node, x, 64), kRed)) << x;
}

TEST_F(MaskedPaintNodeTest, FramesWithNothingNewKeepThePaintAndTheNextMoveStillDraws) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->setPaintModality(PaintFree);
    node->getBrush()->setBrushModality(BrushSpaced);
    input_.touchDown(1, {64.f, 64.f});
    frame();
    // Too short a move for a spaced stamp; the brush waits for a drawn frame before it takes the next.
    input_.touchMove(1, {64.5f, 64.f});
    for (int i = 0; i < 5; ++i) frame();
    node->getBrush()->setBrushModality(BrushContinuous);
    input_.touchMove(1, {110.f, 64.f});
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(colorNear(canvasAt(node, 64, 64), kRed)) << "the first dot, through the frames without points";
    EXPECT_TRUE(colorNear(canvasAt(node, 100, 64), kRed)) << "the move after them, before the finger lifts";
    input_.touchUp(1, {110.f, 64.f});
    frame();
}

TEST_F(MaskedPaintNodeTest, WithoutAStencilTheSurfacePaintsFreely) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing(), {32.f, 32.f}, 1.f, false);
    EXPECT_FALSE(node->getRenderTexture()->hasDepthStencil());
    EXPECT_EQ(node->getOuterRegionId(), 0);
    node->setPaintModality(PaintFree);
    stroke(line({64.f, 64.f}, {110.f, 64.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 100, 64), kRed));
}

TEST_F(MaskedPaintNodeTest, TheRubberErasesToTransparencyUnderTheBrush) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->setPaintModality(PaintFree);
    stroke(line({16.f, 64.f}, {112.f, 64.f}));
    node->setBrushRubber(true);
    stroke(line({64.f, 40.f}, {64.f, 90.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 64, 64), kNothing));
    EXPECT_TRUE(colorNear(canvasAt(node, 30, 64), kRed));
    // A new brush picture ends rubber mode.
    picture("Brush_2.png", 16, 16, {255, 255, 255, 255});
    node->setBrushPredefinedType(1);
    EXPECT_FALSE(node->getBrush()->isRubber());
}

TEST_F(MaskedPaintNodeTest, ABucketTapFillsTheRegionAtTheDrawingsScale) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing(), {0.f, 0.f}, 2.f);
    node->setPaintModality(PaintBucket);
    // The square's inside is pixels 18 to 45: world 36 to 91 at scale 2.
    tap({64.f, 64.f});
    frame();
    ASSERT_NE(node->getBucketRegion(), nullptr);
    EXPECT_FALSE(node->getBrush()->getEnablePaint());
    EXPECT_TRUE(colorNear(canvasAt(node, 40, 40), kRed));
    EXPECT_TRUE(colorNear(canvasAt(node, 88, 88), kRed));
    EXPECT_TRUE(colorNear(canvasAt(node, 100, 100), kNothing));
    // The area around the figure is never bucket-filled.
    tap({4.f, 4.f});
    EXPECT_EQ(node->getBucketRegion(), nullptr);
}

// A picture with opaque, half-transparent and empty parts, drawn onto the canvas.
engine::Image testPainting() {
    engine::Image image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.setPixel(x, y,
                           x < 64   ? Color4B{220, 40, 30, 255}
                           : y < 64 ? Color4B{20, 90, 250, 128}
                                    : Color4B{0, 0, 0, 0});
    return image;
}

TEST_F(MaskedPaintNodeTest, SavingEmptiesTheCanvasAndLoadingBringsThePaintingBackCycleAfterCycle) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->renderScreenshot(testPainting());
    const int probes[][2] = {{10, 10}, {100, 20}, {100, 100}, {63, 64}};
    std::vector<Color4B> original;
    for (auto [x, y] : probes) original.push_back(canvasAt(node, x, y));
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_TRUE(node->saveRenderTexture());
        EXPECT_TRUE(std::filesystem::exists(dir_ / "DrawingTexture.png"));
        for (auto [x, y] : probes) EXPECT_TRUE(colorNear(canvasAt(node, x, y), kNothing)) << x << ", " << y;
        node->loadRenderTexture();
        EXPECT_TRUE(colorNear(canvasAt(node, 10, 10), kNothing)) << "loaded at the next frame";
        frame();
        for (size_t i = 0; i < std::size(probes); ++i)
            EXPECT_TRUE(colorNear(canvasAt(node, probes[i][0], probes[i][1]), original[i], 2))
                << probes[i][0] << ", " << probes[i][1];
    }
}

TEST_F(MaskedPaintNodeTest, AFailedSaveKeepsThePaintAndRemovesTheOlderPicture) {
    KORVO_MaskedPaintNode* node = surface(squareDrawing());
    node->renderScreenshot(testPainting());
    ASSERT_TRUE(node->saveRenderTexture());
    node->renderScreenshot(testPainting());
    ASSERT_TRUE(std::filesystem::exists(dir_ / "DrawingTexture.png"));
    // Files may not grow past a few bytes now: the write fails.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit tiny{64, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = node->saveRenderTexture();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(colorNear(canvasAt(node, 10, 10), {220, 40, 30, 255}, 2)) << "the paint stays";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "DrawingTexture.png"));
    EXPECT_EQ(trace_.events("file removed").size(), 1u);
    // Coming back from the background then finds nothing to draw over the current painting.
    node->loadRenderTexture();
    frame();
    EXPECT_TRUE(colorNear(canvasAt(node, 10, 10), {220, 40, 30, 255}, 2));
}

TEST_F(MaskedPaintNodeTest, AMissingOrBrokenDrawingIsRefused) {
    KORVO_MaskedPaintNode* node = KORVO_MaskedPaintNode::create(true);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->setImageToPaint("nothing_dc.png"));
    std::ofstream(dir_ / "broken_dc.png") << "not a picture";
    EXPECT_FALSE(node->setImageToPaint("broken_dc.png"));
    EXPECT_EQ(node->getDrawing(), nullptr);
    // Touches then paint freely without a finder.
    scene_->addChild(node);
    node->setBrushColor(kRed);
    stroke(line({20.f, 20.f}, {60.f, 20.f}));
    EXPECT_TRUE(colorNear(canvasAt(node, 40, 20), kNothing)) << "magic without a drawing chooses no region";
}

}  // namespace
