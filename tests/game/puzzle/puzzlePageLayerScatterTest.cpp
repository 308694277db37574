// The opening scatter of every puzzle of the generated pack, in every screen shape: each piece
// comes to rest wholly on screen with its middle clear of the back and paint buttons, so a finger
// put on a piece's middle picks the piece up instead of pressing a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_TouchObjectShadow.h"
#include "game/GamePageFixture.h"
#include "game/puzzle/puzzlePageLayer.h"

namespace {

struct Shape {
    const char* name;
    float width, height;
};
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

constexpr int kDinosaurs = 18;
// Whole seconds of the wall clock the boards are laid out from: the playthroughs' own and two more.
constexpr double kClocks[] = {1800000000.25, 1700000000.25, 1750000123.5};

class PuzzleScatterTest : public GamePageFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // The puzzle of `key` in place of the page before, after its first frame.
    puzzlePageLayer* openPuzzle(int key) {
        GameManager::sharedInstance()->setKey(key);
        engine::Scene* scene = GameManager::sharedInstance()->getScene(GameManager::ScenePuzzle, false);
        if (!scene) return nullptr;
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        return dynamic_cast<puzzlePageLayer*>(scene->getChildren().front());
    }
};

// How far a point lies outside a box (0 inside or on its edge).
float distanceOutside(const engine::Rect& box, engine::Vec2 p) {
    const float dx = std::max({box.getMinX() - p.x, 0.f, p.x - box.getMaxX()});
    const float dy = std::max({box.getMinY() - p.y, 0.f, p.y - box.getMaxY()});
    return std::hypot(dx, dy);
}

TEST_P(PuzzleScatterTest, EveryPieceRestsOnScreenWithItsMiddleClearOfTheButtons) {
    const Shape shape = GetParam();
    engine::Director::getInstance()->setWinSize({shape.width, shape.height});
    const float fingertip = shape.height * puzzlePageLayer::BUTTON_CLEARANCE;
    for (const double clock : kClocks) {
        for (int key = 1; key <= kDinosaurs; ++key) {
            SCOPED_TRACE("dinosaur " + std::to_string(key) + ", clock " + std::to_string(clock));
            engine::Director::getInstance()->setWallClockStart(clock);
            puzzlePageLayer* page = openPuzzle(key);
            ASSERT_NE(page, nullptr);
            ASSERT_FALSE(page->getPieces().empty());
            ASSERT_NE(page->getBackButton(), nullptr);
            ASSERT_NE(page->getPaintButton(), nullptr);
            step(1.6);  // the scatter
            ASSERT_TRUE(page->getPuzzleReady());
            const engine::Rect buttons[] = {page->getBackButton()->getBoundingBox(),
                                            page->getPaintButton()->getBoundingBox()};
            for (KORVO_TouchObjectShadow* piece : page->getPieces()) {
                SCOPED_TRACE(piece->getName());
                const engine::Vec2 middle = piece->getPosition();
                EXPECT_EQ(middle, piece->getInitialPosition());
                const engine::Rect box = piece->getBoundingBox();
                // On screen, but for the fraction of a point lost when the start is cut to whole points.
                EXPECT_GT(box.getMinX(), -1.f);
                EXPECT_GT(box.getMinY(), -1.f);
                EXPECT_LT(box.getMaxX(), shape.width + 1.f);
                EXPECT_LT(box.getMaxY(), shape.height + 1.f);
                for (const engine::Rect& button : buttons)
                    EXPECT_GE(distanceOutside(button, middle), fingertip)
                        << "middle (" << middle.x << ", " << middle.y << ") by the button at (" << button.getMinX()
                        << ", " << button.getMinY() << ")";
                // A finger on the middle picks a piece up, and presses no button.
                input_.touchDown(1, middle);
                frame();
                EXPECT_NE(page->getDraggedPiece(), nullptr)
                    << "middle (" << middle.x << ", " << middle.y << ") taken by something else";
                input_.touchUp(1, middle);
                frame();
            }
            EXPECT_TRUE(events("runScene").empty()) << "a finger on a piece pressed a button";
            trace_.clearLines();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AspectClasses, PuzzleScatterTest,
                         ::testing::Values(Shape{"4_3", 1024, 768}, Shape{"16_10", 1280, 800},
                                           Shape{"16_9", 1920, 1080}, Shape{"18_9", 2160, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

}  // namespace
