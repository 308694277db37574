/*
 * Tests the puzzle page by building it through a shared fixture, playing touches on a simulated
 * clock and reading back piece state and traced events. The board tests follow a page through its
 * life: layout and random start places, the scatter, dragging and snapping, completion, then the
 * timed hint, pulse and buttons. Touch rules that fit one pattern are rows of a table, each played
 * by the same parameterised test on a fresh board. A page has to be built and the scatter run out
 * before pieces can be dragged. Sounds, analytics and scene switches are read from the trace,
 * which some tests clear midway so that later checks see just the last steps.
 */
#include "game/puzzle/puzzlePageLayer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_PositionsObj.h"
#include "PuzzlePageFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"

namespace {

// On 1280 x 800 the 200 x 100 picture at scale 0.5 is drawn 3.2 times its size around (640, 400).
const engine::Vec2 kTargets[] = {{480.f, 480.f}, {800.f, 480.f}, {480.f, 320.f}, {800.f, 320.f}};
constexpr float kTolerance = 24.f;  // 3 % of 800

class PuzzleBoardTest : public PuzzlePageFixture {};

TEST_F(PuzzleBoardTest, PiecesLandExactlyOverTheirPartOfThePicture) {
    // The second case moves the picture as well as resizing it: an offset of 10 lifts it by 10 %
    // of the height, 384 + 76.8 = 460.8.
    for (const auto& [size, offset, picture] :
         {std::tuple{engine::Size{1280.f, 800.f}, 0, engine::Vec2{640.f, 400.f}},
          std::tuple{engine::Size{1024.f, 768.f}, 10, engine::Vec2{512.f, 460.8f}}}) {
        SCOPED_TRACE(std::to_string(size.width));
        engine::Director::getInstance()->setWinSize(size);
        writeLayout({{0, 0}, {100, 0}, {0, 50}, {100, 50}}, 0.5, offset);
        buildReady();
        // The smaller of the two ratios sets the size. On 1280 x 800 the width gives 1280 / 200 =
        // 6.4 and the height 800 / 100 = 8, so 6.4 * 0.5 = 3.2; on 1024 x 768 it is 2.56.
        const float s = size.width / 200.f * 0.5f;  // the picture is wider than the screen's shape
        ASSERT_EQ(page_->getDinoImage()->getScale(), s);
        EXPECT_EQ(page_->getDinoImage()->getPosition(), picture);
        ASSERT_EQ(page_->getPieces().size(), 4u);
        const engine::Rect whole = page_->getDinoImage()->getBoundingBox();
        const std::vector<KORVO_TouchObjectShadow*> pieces = page_->getPieces();  // emptied by the solve
        engine::Rect covered;
        for (int k = 1; k <= 4; ++k) {
            KORVO_TouchObjectShadow* p = pieces[static_cast<size_t>(k - 1)];
            // Layout positions are top left corners with y growing downwards, while the screen's y
            // grows upwards, hence the minus signs. Half a piece (50, 25) leads to its centre and
            // half the picture (100, 50) makes that relative to the picture's centre. Piece 1 on
            // the first screen: 640 + 3.2 * (0 + 50 - 100) = 480 and 400 + 3.2 * (0 - 25 + 50) =
            // 480.
            const engine::Vec2 expected{picture.x + s * ((k % 2 ? 0.f : 100.f) + 50.f - 100.f),
                                        picture.y + s * (-(k <= 2 ? 0.f : 50.f) - 25.f + 50.f)};
            EXPECT_NEAR(p->getFinalPosition().x, expected.x, 1e-3f) << k;
            EXPECT_NEAR(p->getFinalPosition().y, expected.y, 1e-3f) << k;
            EXPECT_EQ(p->getScale(), s);
            dragPiece(k, p->getFinalPosition());
            EXPECT_TRUE(p->getLocked()) << k;
            EXPECT_EQ(p->getPosition(), p->getFinalPosition());
            // The union starts from the first piece's box, so the default rectangle never
            // stretches the result.
            covered = k == 1 ? p->getBoundingBox() : covered.unionWithRect(p->getBoundingBox());
        }
        EXPECT_NEAR(covered.getMinX(), whole.getMinX(), 1e-3f);
        EXPECT_NEAR(covered.getMaxX(), whole.getMaxX(), 1e-3f);
        EXPECT_NEAR(covered.getMinY(), whole.getMinY(), 1e-3f);
        EXPECT_NEAR(covered.getMaxY(), whole.getMaxY(), 1e-3f);
    }
}

TEST_F(PuzzleBoardTest, PiecesStartOnScreenApartAndScatterFromTheMiddle) {
    // No frames are run after this build, so the checks that follow see the board at the very
    // start of the scatter.
    build();
    ASSERT_EQ(page_->getPieces().size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(piece(k)->getPosition().fuzzyEquals({640.f, 400.f}, 1.f))
            << "in the middle when the scatter starts";
        EXPECT_EQ(piece(k)->getLocalZOrder(), puzzlePageLayer::PIECE_LOOSE_Z);
        EXPECT_TRUE(piece(k)->getDisableDispatcher());
    }
    EXPECT_FALSE(page_->getPuzzleReady());
    // Long enough for the scatter to end; only then does the page count as ready.
    frames(1.6f);
    EXPECT_TRUE(page_->getPuzzleReady());
    for (int k = 1; k <= 4; ++k) {
        const engine::Vec2 start = piece(k)->getInitialPosition();
        EXPECT_EQ(piece(k)->getPosition(), start);
        // Start places come from integer draws, so x has no fraction here.
        EXPECT_EQ(start.x, std::trunc(start.x));
        const engine::Rect box = piece(k)->getBoundingBox();
        EXPECT_TRUE(box.getMinX() >= 0.f && box.getMaxX() <= 1280.f && box.getMinY() >= 0.f && box.getMaxY() <= 800.f)
            << k;
        // Comparing with lower numbers only still covers each pair once.
        for (int j = 1; j < k; ++j) EXPECT_FALSE(box.intersectsRect(piece(j)->getBoundingBox())) << j << " and " << k;
    }
}

TEST_F(PuzzleBoardTest, TheLayoutFollowsTheWholeSecondNotTheSeed) {
    // Builds a page under the given seed and clock and copies the start places out, so they can be
    // compared after a later build.
    auto layout = [&](uint64_t seed, double clock) {
        engine::Random::seedAll(seed);
        engine::Director::getInstance()->setWallClockStart(clock);
        build();
        std::vector<engine::Vec2> starts;
        for (const auto* p : page_->getPieces()) starts.push_back(p->getInitialPosition());
        return starts;
    };
    const auto first = layout(1, kClock);
    // Holds only while kClock's fraction is below 0.3; otherwise adding 0.7 would reach the next
    // whole second.
    EXPECT_EQ(layout(99, kClock + 0.7), first) << "same second, another seed";
    EXPECT_NE(layout(1, kClock + 1.0), first) << "the next second";
}

TEST_F(PuzzleBoardTest, APieceWithNoRoomLeftStaysWhereItsHundredthAttemptPutsIt) {
    // Twelve pieces of a quarter of the picture cannot all lie apart on the screen.
    writeLayout(std::vector<engine::Vec2>(12, {0.f, 0.f}), 0.5, 0);
    // The longer layout needs a picture for each of its added pieces, in place before the build.
    for (int k = 5; k <= 12; ++k) picture("1_" + std::to_string(k) + ".png", 100, 50, {40, 160, 40, 255});
    build();
    ASSERT_EQ(page_->getPieces().size(), 12u);
    // Attempt 100's seed overflows 32 bits: the whole second times 100, cut down.
    std::srand(static_cast<unsigned>(uint64_t{1800000000} * 100u));
    // A piece is 100 * 3.2 = 320 wide and 50 * 3.2 = 160 high. Subtracting that from the screen
    // leaves 960 x 640 places, so a centre lies between 160 and 1119 across and between 80 and 719
    // up.
    const int room = 1280 - 320, height = 800 - 160;
    // The order matters: x takes the first number after seeding and y the second. Swapping the
    // draws would predict another place.
    const int x = std::rand() % room, y = std::rand() % height;
    const engine::Vec2 hundredth{static_cast<float>(160 + x), static_cast<float>(80 + y)};
    int crowded = 0;
    for (const auto* p : page_->getPieces()) crowded += p->getInitialPosition() == hundredth;
    EXPECT_GE(crowded, 1) << "every piece that found no free place";
    std::set<std::pair<float, float>> distinct;
    for (const auto* p : page_->getPieces()) distinct.insert({p->getInitialPosition().x, p->getInitialPosition().y});
    // The crowded pieces share one place and the others must each have their own. With 3 crowded
    // pieces that makes 12 - 3 + 1 = 10 places.
    EXPECT_EQ(distinct.size(), 12u - static_cast<size_t>(crowded) + 1u);
}

TEST_F(PuzzleBoardTest, APieceWithNoRoomLeftWhoseLastAttemptIsUnderAButtonMovesDownOutOfItsReach) {
    // A back button wider than the screen: it and a fingertip below it take the whole top band.
    picture("btn_back.png", 2000, 100, {240, 140, 20, 255});
    writeLayout(std::vector<engine::Vec2>(12, {0.f, 0.f}), 0.5, 0);
    for (int k = 5; k <= 12; ++k) picture("1_" + std::to_string(k) + ".png", 100, 50, {40, 160, 40, 255});
    // The lowest height at which a piece's centre is still too close to the button: the screen's
    // top less the button's height and the clearance, both fractions of the screen height.
    const float bandBottom =
        800.f - 800.f * puzzlePageLayer::BACK_BUTTON_HEIGHT - 800.f * puzzlePageLayer::BUTTON_CLEARANCE;
    // A whole second whose hundredth attempt puts a piece's middle in that band.
    uint64_t second = 1800000000;
    int x = 0, y = 0;
    // Tries one second after another until the hundredth attempt falls in the band. The extra 1
    // keeps the result clear of rounding at the band's edge. x and y keep the values of the second
    // that was found, which the expected place below relies on.
    for (;; ++second) {
        std::srand(static_cast<unsigned>(second * 100u));
        x = std::rand() % (1280 - 320);
        // Unlike x, which stays the bare draw until 160 is added later, y already includes half
        // the piece's height and is the centre.
        y = 80 + std::rand() % (800 - 160);
        if (static_cast<float>(y) >= bandBottom + 1.f) break;
    }
    // The quarter second must not change the layout, since only the whole second feeds the seed.
    engine::Director::getInstance()->setWallClockStart(static_cast<double>(second) + 0.25);
    build();
    ASSERT_EQ(page_->getPieces().size(), 12u);
    // Ties the computed band to the button as really built; if the button were laid out
    // differently, the search above would have picked its second for the wrong band.
    ASSERT_NEAR(page_->getBackButton()->getBoundingBox().getMinY() - 800.f * puzzlePageLayer::BUTTON_CLEARANCE,
                bandBottom, 1e-3f);
    // The move keeps the drawn x and changes only y, to one below the band's edge rounded down.
    const engine::Vec2 movedDown{static_cast<float>(160 + x), std::floor(bandBottom) - 1.f};
    int crowded = 0;
    for (const auto* p : page_->getPieces()) {
        // Applies to pieces that found a free place too: none may start within the button's reach.
        EXPECT_LT(p->getInitialPosition().y, bandBottom) << p->getName();
        crowded += p->getInitialPosition() == movedDown;
    }
    EXPECT_GE(crowded, 1) << "every piece that found no free place, straight below the band";
}

TEST_F(PuzzleBoardTest, APieceAsWideAsTheScreenStartsOnItsMiddleLine) {
    // Scale 1: the picture fills the width, a piece of the picture's full width is as wide as the screen.
    picture("1_1.png", 200, 20, {40, 160, 40, 255});
    writeLayout({{0, 0}}, 1.0, 0);
    build();
    ASSERT_EQ(page_->getPieces().size(), 1u);
    // 200 * 6.4 = 1280, which leaves no room to draw an x from, so the middle is the one place
    // that fits.
    EXPECT_EQ(piece(1)->getBoundingBox().size.width, 1280.f);
    EXPECT_EQ(piece(1)->getInitialPosition().x, 640.f);
    // The piece is 20 * 6.4 = 128 high, so its centre must stay 64 away from the top and bottom
    // edges.
    EXPECT_GE(piece(1)->getInitialPosition().y, 64.f);
    EXPECT_LE(piece(1)->getInitialPosition().y, 800.f - 64.f);
}

TEST_F(PuzzleBoardTest, NoLayoutNoPiecesAndNoCompletion) {
    // Must come before the build, which is when the page looks for its layout.
    std::filesystem::remove(dir_ / "1-ipad-normal.xml");
    buildReady();
    EXPECT_TRUE(page_->getPieces().empty());
    press({640.f, 400.f});
    release({640.f, 400.f});
    // With no pieces, none is left loose either; a touch end must not take that for a solved
    // puzzle.
    EXPECT_FALSE(page_->getPuzzleSolved());
    EXPECT_TRUE(soundTimes("wow.mp3").empty());
}

// --- Touch rules ---------------------------------------------------------------------------------------

struct TouchCase {
    const char* name;
    // Plays the touches on a ready board; pieces are numbered from 1.
    std::function<void(PuzzlePageFixture&, puzzlePageLayer&)> play;
    int piece;      // the piece to look at afterwards
    bool dragging;  // it is the dragged piece now
    bool locked;
    // The cases expect 2 for a piece not yet touched, 3 for the one held or dropped last, and 1
    // once it is locked.
    int z;
    std::vector<std::string> sounds;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failures rather than the raw bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes the fixture's helpers public here, because the lambdas in touchCases() are not members and
// could not call them if they were protected.
class PuzzleTouchTest : public PuzzlePageFixture, public testing::WithParamInterface<TouchCase> {
public:
    using PuzzlePageFixture::centre;
    using PuzzlePageFixture::moveTo;
    using PuzzlePageFixture::piece;
    using PuzzlePageFixture::press;
    using PuzzlePageFixture::release;
};

std::vector<TouchCase> touchCases() {
    using F = PuzzlePageFixture;
    // Makes a play that presses piece k at its centre and moves the finger so that the centre
    // would come to rest at its target plus by. The finger stays down, so a case can go on from
    // there. Other lambdas capture it by value because they run long after touchCases() has
    // returned.
    auto near = [](int k, engine::Vec2 by) {
        return [k, by](F& f, puzzlePageLayer&) {
            // Valid because these plays are only handed the running PuzzleTouchTest.
            PuzzleTouchTest& t = static_cast<PuzzleTouchTest&>(f);
            t.press(t.centre(t.piece(k)));
            t.moveTo(t.centre(t.piece(k)) + (kTargets[k - 1] + by - t.centre(t.piece(k))));
        };
    };
    // The tolerance is checked on each axis alone and is exclusive. An offset of 23.76 on both
    // axes snaps although the straight distance is about 33.6, 24 on one axis does not, and
    // neither does (1, 48).
    return {
        {"picked up: on top with its shadow, the others fade", near(1, {200.f, 0.f}), 1, true, false, 3, {}},
        {"snaps at 0.99 of the tolerance on both axes",
         near(2, {0.99f * kTolerance, -0.99f * kTolerance}),
         2,
         false,
         true,
         1,
         {"servicebell.mp3"}},
        {"exactly at the tolerance: no snap", near(2, {kTolerance, 0.f}), 2, true, false, 3, {}},
        {"one axis inside, the other out: no snap", near(3, {1.f, 2.f * kTolerance}), 3, true, false, 3, {}},
        {"released off its place: it stays, with a tap",
         [](F& f, puzzlePageLayer&) {
             auto& t = static_cast<PuzzleTouchTest&>(f);
             const engine::Vec2 from = t.centre(t.piece(1));
             t.press(from);
             // Piece 1 belongs at (480, 480), so this is 120 off on both axes, far outside the
             // tolerance.
             t.moveTo({600.f, 600.f});
             t.release({600.f, 600.f});
         },
         1,
         false,
         false,
         3,
         {"piecetap.mp3"}},
        {"snapped, then released: silent",
         [near](F& f, puzzlePageLayer& page) {
             near(4, {})(f, page);
             // The snap has already ended the drag, so a release far away must neither move the
             // piece nor add a tap sound.
             static_cast<PuzzleTouchTest&>(f).release({0.f, 0.f});
         },
         4,
         false,
         true,
         1,
         {"servicebell.mp3"}},
        {"a second finger while dragging is refused",
         [near](F& f, puzzlePageLayer& page) {
             near(1, {300.f, 0.f})(f, page);
             auto& t = static_cast<PuzzleTouchTest&>(f);
             // Finger 1 is still down with piece 1, so piece 2 must keep its untouched state:
             // loose, at its old depth and silent.
             t.press(t.centre(t.piece(2)), 2);
             t.moveTo({10.f, 10.f}, 2);
         },
         2,
         false,
         false,
         2,
         {}},
        {"a locked piece cannot be picked up again",
         [near](F& f, puzzlePageLayer& page) {
             near(1, {})(f, page);
             auto& t = static_cast<PuzzleTouchTest&>(f);
             // The first touch has to end here. Otherwise the next press could be refused as a
             // second touch, and the lock would not be tested.
             t.release(kTargets[0]);
             t.press(kTargets[0]);
             t.moveTo({100.f, 100.f});
         },
         1,
         false,
         true,
         1,
         {"servicebell.mp3"}},
        {"dragged past the corner: the centre stays on screen",
         [](F& f, puzzlePageLayer&) {
             auto& t = static_cast<PuzzleTouchTest&>(f);
             const engine::Vec2 from = t.centre(t.piece(3));
             t.press(from);
             // Far beyond the bottom right corner; the test body checks that a dragged piece's
             // centre is still within the screen.
             t.moveTo(from + engine::Vec2{5000.f, -5000.f});
         },
         3,
         true,
         false,
         3,
         {}},
    };
}

TEST_P(PuzzleTouchTest, Rule) {
    const TouchCase& c = GetParam();
    buildReady();
    ASSERT_EQ(page_->getPieces().size(), 4u);
    c.play(*this, *page_);
    // Gives the fade time to finish, since the other pieces are then expected at opacity 0
    // exactly.
    frames(0.25f);
    KORVO_TouchObjectShadow* p = piece(c.piece);
    EXPECT_EQ(page_->getDraggedPiece() == p, c.dragging);
    EXPECT_EQ(p->getLocked(), c.locked);
    EXPECT_EQ(p->getLocalZOrder(), c.z);
    // Compares the whole list, so an unexpected extra sound fails the case, and an empty list
    // demands silence.
    EXPECT_EQ(sounds(), c.sounds);
    if (c.locked) {
        EXPECT_EQ(p->getPosition(), p->getFinalPosition());
    }
    if (c.dragging) {
        EXPECT_TRUE(p->getShadowVisible());
        EXPECT_EQ(p->getOpacity(), 255);
        for (int k = 1; k <= 4; ++k)
            if (piece(k) != p && !piece(k)->getLocked()) {
                EXPECT_EQ(piece(k)->getOpacity(), 0) << "faded: " << k;
            }
        const engine::Vec2 at = p->getPosition();
        EXPECT_TRUE(at.x >= 0.f && at.x <= 1280.f && at.y >= 0.f && at.y <= 800.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Board, PuzzleTouchTest, testing::ValuesIn(touchCases()),
                         [](const testing::TestParamInfo<TouchCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "exactly at the tolerance: no snap" becomes
                             // "exactly_at_the_tolerance__no_snap". Case names must stay distinct
                             // after this change.
                             std::string name;
                             for (const char* ch = param.param.name; *ch; ++ch)
                                 name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                             return name;
                         });

TEST_F(PuzzleBoardTest, ATouchDuringTheScatterStopsAndStraightensThePieceButTakesNothing) {
    build();
    frames(0.5f);
    piece(1)->setRotation(12.f);
    const engine::Vec2 caught = piece(1)->getPosition();
    // Makes sure the piece is still on its way; a piece already at its start would prove nothing
    // about stopping it.
    ASSERT_NE(caught, piece(1)->getInitialPosition());
    press(caught);
    EXPECT_EQ(page_->getDraggedPiece(), nullptr);
    EXPECT_EQ(piece(1)->getRotation(), 0.f);
    // Runs past the end of the scatter, so a movement that was still alive would have carried the
    // piece on to its start.
    frames(1.5f);
    EXPECT_EQ(piece(1)->getPosition(), caught) << "stays off its start";
    release(caught);
    EXPECT_TRUE(page_->getPuzzleReady());
}

TEST_F(PuzzleBoardTest, TheLastDraggedPieceOnTopIsTakenWhereItCoversAnEarlierOne) {
    buildReady();
    // Piece 3 is left lying over piece 1's centre; it is the top piece (z 3).
    const engine::Vec2 spot = centre(piece(1));
    // A piece reaches 160 to each side of its centre, so from 100 to the right piece 3 still
    // covers the spot.
    dragPiece(3, spot + engine::Vec2{100.f, 0.f});
    ASSERT_EQ(piece(3)->getLocalZOrder(), 3);
    press(spot);
    EXPECT_EQ(page_->getDraggedPiece(), piece(3));
    release(spot);
    // Where only piece 1 is, piece 1 is taken.
    const engine::Vec2 onlyOne = centre(piece(1)) - engine::Vec2{140.f, 0.f};
    ASSERT_FALSE(piece(3)->containsTouchLocation(onlyOne));
    press(onlyOne);
    EXPECT_EQ(page_->getDraggedPiece(), piece(1));
}

TEST_F(PuzzleBoardTest, ATouchEndBringsEveryPieceBackAndStopsWhatRuns) {
    buildReady();
    press(centre(piece(1)));
    frames(0.1f);
    // Shows that the fade is caught halfway; the release then has something to stop and restore.
    EXPECT_GT(piece(2)->getOpacity(), 0) << "still fading";
    release(centre(piece(1)));
    // No frames run between the release and these checks, so the restoring has to be immediate
    // rather than another fade.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(piece(k)->getOpacity(), 255) << k;
        EXPECT_EQ(piece(k)->getNumberOfRunningActions(), 0u) << k;
        EXPECT_FALSE(piece(k)->getShadowVisible()) << k;
    }
}

TEST_F(PuzzleBoardTest, ACancelledTouchLeavesTheFadingButFreesTheBoard) {
    buildReady();
    press(centre(piece(1)));
    moveTo(centre(piece(1)) + engine::Vec2{30.f, 0.f});
    input_.touchCancel(1, centre(piece(1)));
    frames(0.3f);
    EXPECT_EQ(page_->getDraggedPiece(), nullptr);
    EXPECT_TRUE(page_->getPuzzleReady());
    // A cancel ends the drag without the clean-up that a normal touch end does.
    EXPECT_EQ(piece(2)->getOpacity(), 0) << "restored by the next touch end only";
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(page_->getPuzzleSolved());
}

TEST_F(PuzzleBoardTest, ACancelAfterTheLastSnapStillCompletesThePuzzle) {
    buildReady();
    for (int k = 1; k <= 3; ++k) dragPiece(k, kTargets[k - 1]);
    // Drops the bells of the first three pieces, so the list below starts with the fourth piece's
    // snap.
    trace_.clearLines();
    press(centre(piece(4)));
    moveTo(kTargets[3]);
    ASSERT_TRUE(piece(4)->getLocked());
    input_.touchCancel(1, kTargets[3]);
    step(1);
    EXPECT_TRUE(page_->getPuzzleSolved());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"servicebell.mp3", "wow.mp3", "GlitterShort.mp3"}))
        << "no tap for the cancel";
    EXPECT_EQ(analytics("End").size(), 1u);
}

// --- Timelines -----------------------------------------------------------------------------------------

TEST_F(PuzzleBoardTest, CompletionRunsOnceAndInOrder) {
    buildReady();
    for (int k = 1; k <= 3; ++k) dragPiece(k, kTargets[k - 1]);
    EXPECT_FALSE(page_->getPuzzleSolved());
    press(centre(piece(4)));
    moveTo(kTargets[3]);
    EXPECT_FALSE(page_->getPuzzleSolved()) << "not at the snap: at the end of the touch";
    trace_.clearLines();
    const double releasedAt = engine::Director::getInstance()->getTotalTime();
    // Taken before the release because solving empties the page's list; the pieces are still
    // looked at during the flash.
    std::vector<KORVO_TouchObjectShadow*> pieces = page_->getPieces();
    release(kTargets[3]);
    EXPECT_TRUE(page_->getPuzzleSolved());
    EXPECT_TRUE(page_->getPieces().empty());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wow.mp3", "GlitterShort.mp3"}));
    const auto ends = analytics("End");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["action"], "Puzzle");
    EXPECT_EQ(ends[0]["label"], "1");
    EXPECT_EQ(ends[0]["value"], 0);
    EXPECT_NEAR(ends[0]["t"].get<double>(), releasedAt, 0.02);

    // The flash rises for 0.25 s and fades for 0.75 s. At 0.2 s it is still rising, and the
    // picture is not yet hidden.
    frames(0.2f);
    EXPECT_GT(page_->getWhiteFlash()->getOpacity(), 150) << "flashing up";
    EXPECT_EQ(page_->getDinoImage()->getOpacity(), 255);
    // Now 0.3 s after the solve, 0.05 s into the fade: 255 * (1 - 0.05 / 0.75) = 238. The picture
    // and pieces have vanished beneath the nearly white screen.
    frames(0.1f);
    EXPECT_NEAR(page_->getWhiteFlash()->getOpacity(), 255.f * (1.f - 0.05f / 0.75f), 10.f) << "fading away";
    EXPECT_EQ(page_->getDinoImage()->getOpacity(), 0);
    for (auto* p : pieces) EXPECT_EQ(p->getOpacity(), 0);
    // 1.1 s in all, past the flash's full second.
    frames(0.8f);
    EXPECT_EQ(page_->getWhiteFlash()->getOpacity(), 0);

    // More touches never celebrate again.
    press({640.f, 400.f});
    release({640.f, 400.f});
    frames(1.f);
    EXPECT_EQ(analytics("End").size(), 1u);
    EXPECT_EQ(soundTimes("wow.mp3").size(), 1u);
}

TEST_F(PuzzleBoardTest, ThePaintButtonPulsesTwentySecondsAfterTheSolve) {
    buildReady();
    for (int k = 1; k <= 4; ++k) dragPiece(k, kTargets[k - 1]);
    ASSERT_TRUE(page_->getPuzzleSolved());
    const double solvedAt = analytics("End").at(0)["t"].get<double>();
    // Read before the pulse begins, as the button's scale changes from then on.
    const float rest = page_->getPaintButton()->getScale();
    frames(19.9f);
    EXPECT_FALSE(page_->getPaintPulseStarted());
    frames(0.2f);
    EXPECT_TRUE(page_->getPaintPulseStarted());
    // Reaches 50.1 s after the solve, enough for three rounds: the first sound is due at 28.45,
    // 37.3 and 46.15 s, the second 0.4 s after each.
    frames(30.f);
    const auto dings = soundTimes("ding.mp3"), dings2 = soundTimes("ding2.mp3");
    ASSERT_GE(dings.size(), 3u);
    ASSERT_GE(dings2.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(dings[i] - solvedAt, 28.45 + 8.85 * static_cast<double>(i), 0.02) << i;
        EXPECT_NEAR(dings2[i] - solvedAt, 28.85 + 8.85 * static_cast<double>(i), 0.02) << i;
    }
    // A second call must not stack another action on the button, which would distort its scale.
    page_->startButtonPaintPulse();
    EXPECT_EQ(page_->getPaintButton()->getNumberOfRunningActions(), 1u) << "started once";
    EXPECT_LE(page_->getPaintButton()->getScale(), 1.21f * rest);
}

TEST_F(PuzzleBoardTest, TheHintWobblesTheFirstLoosePieceEveryFiveSeconds) {
    buildReady();  // 1.6 s in
    dragPiece(1, kTargets[0]);
    frames(3.5f);  // 5.1 s: the first hint
    EXPECT_EQ(piece(1)->getRotation(), 0.f) << "locked";
    EXPECT_NE(piece(2)->getRotation(), 0.f);
    EXPECT_EQ(piece(3)->getRotation(), 0.f);
    frames(2.f);
    EXPECT_EQ(piece(2)->getRotation(), 0.f) << "one wobble";

    // Never while a piece is held.
    press(centre(piece(3)));
    // Runs from about 7.1 s to 11.1 s, so the hint due at 10 s falls while piece 3 is held and
    // must be skipped.
    frames(4.f);
    EXPECT_EQ(piece(2)->getRotation(), 0.f);
    EXPECT_EQ(piece(2)->getNumberOfRunningActions(), 0u) << "its fade is over, no wobble came";
    release(centre(piece(3)));
}

TEST_F(PuzzleBoardTest, ThePictureSpeaksOnlyOnceSolvedAndEachTapStopsTheLastVoice) {
    buildReady();
    auto tapPicture = [&] {
        press({640.f, 400.f});
        release({640.f, 400.f});
    };
    tapPicture();
    EXPECT_TRUE(soundTimes("1.mp3").empty());
    for (int k = 1; k <= 4; ++k) dragPiece(k, kTargets[k - 1]);
    trace_.clearLines();
    tapPicture();
    // Kept before the second tap, which replaces it with the new voice's id.
    const int first = page_->getLastDinoSoundId();
    EXPECT_EQ(soundTimes("1.mp3").size(), 1u);
    tapPicture();
    EXPECT_EQ(soundTimes("1.mp3").size(), 2u);
    bool stopped = false;
    // The defaults let events without these fields pass through without matching: an empty action
    // is not a stop, and -2 stands in for an absent id.
    for (const auto& e : trace_.events("sound"))
        stopped |= e.value("action", "") == "stop" && e.value("id", -2) == first;
    EXPECT_TRUE(stopped);
}

TEST_F(PuzzleBoardTest, ButtonsWaitForTheDropButThePauseBoxWayBackDoesNot) {
    buildReady();
    press(centre(piece(1)));
    // Called directly while piece 1 is held; both must be ignored, not put off until the drop.
    page_->buttonIndietroCallback(nullptr);
    page_->buttonPaintCallback(nullptr);
    EXPECT_FALSE(page_->isLeaving());
    page_->pauseBtnBackClick(nullptr);
    EXPECT_TRUE(page_->isLeaving());
    const auto switches = trace_.events("runScene");
    // Exactly one switch also shows that the two ignored buttons left nothing behind.
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["to"], GameManager::SceneMain);
    EXPECT_EQ(switches[0]["transition"], 0);
}

TEST_F(PuzzleBoardTest, ButtonsSitInTheTopCornersAndLeadOut) {
    for (const auto& [name, to] :
         {std::pair{"backButton", GameManager::SceneMain}, std::pair{"paintButton", GameManager::ScenePaint}}) {
        SCOPED_TRACE(name);
        // Each round builds its own page, as the first button leaves the scene. The count of one
        // switch per round also needs the trace to begin empty again.
        buildReady();
        auto* button = dynamic_cast<KORVO_Button*>(page_->getChildByName(name));
        ASSERT_NE(button, nullptr);
        const engine::Rect box = button->getBoundingBox();
        EXPECT_NEAR(box.getMaxY(), 800.f, 1e-3f);
        // The name is a plain character pointer, so it is wrapped in a string to compare text
        // rather than addresses. The back button touches the left edge, the paint button the
        // right.
        EXPECT_NEAR(std::string(name) == "backButton" ? box.getMinX() : box.getMaxX(),
                    std::string(name) == "backButton" ? 0.f : 1280.f, 1e-3f);
        EXPECT_NEAR(box.size.height, std::string(name) == "backButton" ? 144.f : 160.f, 1e-3f);
        press(box.center());
        release(box.center());
        const auto switches = trace_.events("runScene");
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0]["to"], to);
        EXPECT_EQ(switches[0]["transition"], 0);
        EXPECT_EQ(switches[0]["animateOnEnter"], true);
    }
}

TEST_F(PuzzleBoardTest, EntryReportsTheStartAndTheScreen) {
    // The scatter is not run, so the start must be reported on entry and not when the board
    // becomes ready.
    build();
    const auto starts = analytics("Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["action"], "Puzzle");
    EXPECT_EQ(starts[0]["label"], "1");
    EXPECT_EQ(starts[0]["value"], 0);
    bool screen = false;
    // Events that carry no screen field yield an empty string and do not count.
    for (const auto& e : trace_.events("analytics")) screen |= e.value("screen", "") == "Puzzle Page";
    EXPECT_TRUE(screen);
}

}  // namespace
