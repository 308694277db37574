/*
 * Runs one puzzle page: loose pieces are dragged onto a picture, and once all are locked the page
 * turns into a feeding game. init builds in a fixed order, because the pieces take their scale and
 * targets from the picture and the feeding game is handed it too. Touches are offered to the
 * pieces first and otherwise to the food, with draggedPiece and puzzleReady guarding against a
 * second pick-up. runCompletion sets puzzleSolved and empties the list of pieces, which opens the
 * way for food touches and feeding updates.
 */
#include "game/puzzle/puzzlePageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_FactoryAnimation.h"
#include "KORVO/KORVO_PositionsObj.h"
#include "KORVO/KORVO_TouchObjectShadow.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"
#include "game/GameManager.h"
#include "game/puzzle/FeedingGame.h"
#include "game/puzzle/creature/ConiglioObject.h"

namespace {

constexpr const char* HINT_KEY = "showHint";

// The C library generator's seed for a placement attempt: whole seconds times the attempt, worked
// out without overflow and cut down to what srand takes.
unsigned placementSeed(double wallClockSeconds, int attempt) {
    const uint64_t seconds = wallClockSeconds > 0.0 ? static_cast<uint64_t>(wallClockSeconds) : 0u;
    // At 1000.7 seconds, attempts 1, 2 and 3 give the seeds 1000, 2000 and 3000, so a retry within
    // the same second uses another seed. A clock at or below zero gives 0 for every attempt.
    return static_cast<unsigned>(seconds * static_cast<uint64_t>(attempt));
}

// A random start coordinate keeping a piece of `extent` inside [0, screen]; the centre when the
// piece leaves no room on that axis.
float randomCoordinate(float extent, float screen) {
    // An extent of 200 on a screen of 1000 leaves a room of 800. A draw of 1234 then gives 100 +
    // 434 = 534, and the largest result, 899, puts the far edge at 999.
    const int room = static_cast<int>(screen - extent);
    // Drawn before the check for room, so each call uses up one number whether or not the piece
    // fits, and the y draw does not depend on how x went.
    const int draw = std::rand();
    // This also keeps a zero or negative room out of the modulo below.
    if (room < 1) return std::trunc(screen / 2.f);
    return std::trunc(extent / 2.f + static_cast<float>(draw % room));
}

}  // namespace

puzzlePageLayer* puzzlePageLayer::create() {
    return engine::initAutoreleased(new puzzlePageLayer());
}

puzzlePageLayer::~puzzlePageLayer() {
    // onExit clears this pointer after releasing the listener, so the branch acts only when the
    // listener is still held.
    if (accelerationListener) {
        getEventDispatcher()->removeEventListener(accelerationListener);
        accelerationListener->release();
    }
    if (smoke) {
        smoke->resetSystem();
        smoke->removeFromParent();
        smoke->release();
    }
}

bool puzzlePageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    // A touch the board (or the feeding game) takes is theirs alone: the scenery under a piece being
    // picked up does not start its show as well. Touches nobody here takes still reach the scenery.
    setnotPassThrough(true);
    enableSingleTouch(DispatchByNode);

    // The key selects the picture, the piece files, the positions and the sound of this page.
    // positions must exist before buildPicture and buildPieces, which read from it.
    id = GameManager::sharedInstance()->getKey();
    positions = std::make_unique<KORVO_PositionsObj>(id);

    buildLandscape();
    buildPicture();
    buildPieces();
    // Runs as long as the moves started by scatterPieces, so puzzleReady is set when the pieces
    // reach their places.
    runAction(engine::Sequence::create(engine::DelayTime::create(SCATTER_SECONDS),
                                       engine::CallFunc::create([this] { endOfDelayTime(); })));
    scatterPieces();

    const engine::Size screen = getScreenSize();
    whiteFlash = engine::Sprite::create("bg_white.png");
    if (whiteFlash) {
        whiteFlash->setName("whiteFlash");
        whiteFlash->setScale(screen.width / whiteFlash->getContentSize().width,
                             screen.height / whiteFlash->getContentSize().height);
        whiteFlash->setPosition(screen.width / 2.f, screen.height / 2.f);
        // Invisible until runCompletion fades it up to 255 and back to 0.
        whiteFlash->setOpacity(0);
        addChild(whiteFlash, FLASH_Z);
    }

    feeding = FeedingGame::create(
        this, screen,
        {.key = id, .picture = dinoImage, .alimType = customFloat("alim_type"), .toFlip = customFloat("to_flip")});

    buildScenery();
    buildButtons();
    schedule([this](float dt) { showHint(dt); }, hintInterval, HINT_KEY);
    KORVO_Bridge::sharedBridge()->trackScreen("Puzzle Page");
    scheduleUpdate();
    return true;
}

// --- Set-up ---------------------------------------------------------------------------------------------

void puzzlePageLayer::buildLandscape() {
    // The scenery uses negative z-orders, from -1 for the nearest layer down to -6 for the sky. A
    // layer whose picture can't be created is left out and the others are still built.
    const engine::Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    if (engine::Sprite* nearest = engine::Sprite::create("bg_puzzle1.png")) {
        nearest->setName("landscapeNearest");
        // The box is read before any scale is set, so it still has the picture's own size. Once
        // scaled, the same division would give a wrong factor.
        nearest->setScale(W / nearest->getBoundingBox().size.width);
        // Anchored at its top middle and placed at half height, this layer hangs from the middle
        // of the screen downwards.
        nearest->setAnchorPoint({0.5f, 1.f});
        nearest->setPosition(W / 2.f, H / 2.f);
        addChild(nearest, -1);
    }
    if (engine::Sprite* trees = engine::Sprite::create("bg_puzzle2.png")) {
        trees->setName("trees");
        // On a screen 1100 high, a picture 500 high gets the scale 1100 / 500 / 1.1 = 2 and stands
        // 1000 high, hanging from the top edge.
        trees->setScale(H / trees->getBoundingBox().size.height / 1.1f);
        trees->setAnchorPoint({0.5f, 1.f});
        trees->setPosition(W / 2.f, H);
        addChild(trees, -2, TREES_TAG);
    }
    volcano = KORVO_TouchObject::create("bg_puzzle3.png");
    if (volcano) {
        volcano->setName("volcano");
        volcano->setScale(H / volcano->getBoundingBox().size.height);
        volcano->setPosition(W / 2.f, H / 2.f);
        volcano->setDiscardTouchOnAlphaChannel(true);
        volcano->setPriorityTouch(4);
        addChild(volcano, -3, VOLCANO_TAG);
    }
    if (KORVO_TouchObject* mountains = KORVO_TouchObject::create("bg_puzzle5.png")) {
        mountains->setName("mountains");
        mountains->setScale(H / mountains->getBoundingBox().size.height / 1.5f);
        mountains->setAnchorPoint({0.5f, 1.f});
        mountains->setPosition(W / 2.f, 0.8f * H);
        mountains->setDiscardTouchOnAlphaChannel(true);
        mountains->setPriorityTouch(6);
        addChild(mountains, -5, MOUNTAINS_TAG);
    }
    if (engine::Sprite* sky = engine::Sprite::create("bg_puzzle6.png")) {
        sky->setName("sky");
        const engine::Size size = sky->getBoundingBox().size;
        // Each axis has its own scale, so the sky covers the screen exactly, at the price of its
        // proportions.
        sky->setScale(W / size.width, H / size.height);
        sky->setPosition(W / 2.f, H / 2.f);
        addChild(sky, -6);
    }
}

void puzzlePageLayer::buildPicture() {
    const engine::Size screen = getScreenSize();
    dinoImage = KORVO_TouchObject::create(std::to_string(id) + ".png");
    // Without a picture buildPieces adds no pieces, and allPiecesLocked then stays false, so the
    // puzzle never completes.
    if (!dinoImage) return;
    dinoImage->setName("dinoImage");
    dinoImage->setSelectorRelease(this, &puzzlePageLayer::buttonEffectCallback);
    dinoImage->setNotPassThrough(false);
    dinoImage->setDiscardTouchOnAlphaChannel(true);
    const engine::Size image = dinoImage->getContentSize();
    // The tighter axis decides the fit. A 2000 by 1000 picture on a 1000 by 800 screen has the
    // ratio 2 against 1.25, so the width decides: the fit is 0.5 and the picture becomes 1000 by
    // 500 before the puzzle's own scale is applied.
    const bool widerThanScreen = image.width / image.height > screen.width / screen.height;
    const float fit = widerThanScreen ? screen.width / image.width : screen.height / image.height;
    dinoImage->setScale(fit * positions->getPuzzleScale());
    // The offset is a percentage of the screen height, positive upwards: 5 on a screen 800 high
    // raises the centre by 40.
    dinoImage->setPosition(
        screen.width / 2.f,
        screen.height / 2.f + screen.height * static_cast<float>(positions->getPuzzleOffsetY()) / 100.f);
    addChild(dinoImage, PICTURE_Z);
}

// Turns a piece's corner, measured with y growing downwards, into the scene position of its
// middle, where y grows upwards; hence the swapped y difference. Take a 1000 by 800 picture with
// corner (100, 100), scale 0.5 and centre (500, 400). A 200 by 100 piece with corner (300, 200)
// lies -200 and +250 from the middle, so its target is (400, 525). dinoImage must not be null.
engine::Vec2 puzzlePageLayer::targetPositionOf(const engine::Vec2& pieceCorner, const engine::Size& pieceSize) const {
    const engine::Size picture = dinoImage->getContentSize();
    const engine::Vec2 pictureCorner = positions->getFinalPosition();
    const engine::Vec2 centre = dinoImage->getPosition();
    const float s = dinoImage->getScale();
    return {centre.x + s * ((pieceCorner.x - pictureCorner.x) + pieceSize.width / 2.f - picture.width / 2.f),
            centre.y + s * ((pictureCorner.y - pieceCorner.y) - pieceSize.height / 2.f + picture.height / 2.f)};
}

void puzzlePageLayer::buildPieces() {
    if (!dinoImage) return;
    const std::vector<engine::Vec2> corners = positions->getPositions();
    // The buttons come later, drawn over the pieces, and take a touch before the board does.
    const float clearance = getScreenSize().height * BUTTON_CLEARANCE;
    std::vector<engine::Rect> buttonAreas;
    // Each box grows by the clearance on all four sides: with 20, a 100 by 80 button reserves 140
    // by 120. The empty box of a missing picture reserves nothing.
    for (const engine::Rect& button : {backButtonBox(), paintButtonBox()})
        if (button.size.width > 0.f)
            buttonAreas.emplace_back(button.getMinX() - clearance, button.getMinY() - clearance,
                                     button.size.width + 2.f * clearance, button.size.height + 2.f * clearance);
    // Files and names count from 1 while the corners count from 0, so corners[0] belongs to the
    // file ending in "_1.png". A piece that can't be created is skipped without shifting the
    // numbers of the rest.
    for (size_t i = 0; i < corners.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        KORVO_TouchObjectShadow* piece = KORVO_TouchObjectShadow::create(std::to_string(id) + "_" + number + ".png");
        if (!piece) continue;
        piece->setName("piece" + number);
        piece->setDisableDispatcher(true);
        piece->setFinalPosition(targetPositionOf(corners[i], piece->getContentSize()));
        // Has to come before the placement loop, which measures the piece by its scaled bounding
        // box.
        piece->setScale(dinoImage->getScale());
        bool placed = false;
        for (int attempt = 1; attempt <= MAX_PLACEMENT_ATTEMPTS && !placed; ++attempt) {
            SetRandomPosition(piece, attempt);
            placed = IsValidPosition(piece->getBoundingBox()) && isClearOfButtons(piece->getPosition(), buttonAreas);
        }
        // After the last failed attempt the piece keeps its last random spot, even over another
        // piece; only the button areas are still avoided.
        if (!placed) moveClearOfButtons(piece, buttonAreas);
        // Listed after its own placement, so IsValidPosition compares it with the earlier pieces
        // and never with itself.
        pieces.push_back(piece);
        addChild(piece, PIECE_LOOSE_Z);
    }
}

void puzzlePageLayer::scatterPieces() {
    const engine::Vec2 centre{getScreenSize().width / 2.f, getScreenSize().height / 2.f};
    for (KORVO_TouchObjectShadow* piece : pieces) {
        // The spot chosen in buildPieces survives as the initial position, so the current one can
        // be overwritten for the start of the move.
        piece->setPosition(centre);
        piece->runAction(
            engine::EaseInOut::create(engine::MoveTo::create(SCATTER_SECONDS, piece->getInitialPosition()), 5.f));
    }
}

// A corner button's box: `heightShare` of the screen height tall, its picture's shape, against the
// top edge and the left or the right one. Empty when the picture is missing.
engine::Rect puzzlePageLayer::cornerButtonBox(const std::string& picture, float heightShare, bool right) const {
    const engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(picture);
    if (!texture || texture->getContentSize().height <= 0.f) return {};
    const engine::Size screen = getScreenSize();
    const engine::Size image = texture->getContentSize();
    // With a screen 1000 high, a 200 by 100 picture and a share of 0.15, the scale is 1.5 and the
    // button is 300 by 150, its lower edge at y 850.
    const float scale = screen.height / image.height * heightShare;
    const engine::Size size{image.width * scale, image.height * scale};
    return {right ? screen.width - size.width : 0.f, screen.height - size.height, size.width, size.height};
}

engine::Rect puzzlePageLayer::backButtonBox() const {
    return cornerButtonBox(BACK_BUTTON_PICTURE, BACK_BUTTON_HEIGHT, false);
}

engine::Rect puzzlePageLayer::paintButtonBox() const {
    return cornerButtonBox(PAINT_BUTTON_PICTURE, PAINT_BUTTON_HEIGHT, true);
}

void puzzlePageLayer::buildButtons() {
    backButton = KORVO_Button::create(BACK_BUTTON_PICTURE);
    if (backButton) {
        backButton->setName("backButton");
        // Computed by the same function that buildPieces used for its reserved areas, so the
        // button lands where the pieces were kept away.
        const engine::Rect box = backButtonBox();
        backButton->setScale(box.size.height / backButton->getContentSize().height);
        backButton->setPosition(box.center());
        backButton->setSelectorRelease(this, &puzzlePageLayer::buttonIndietroCallback);
        addChild(backButton, BUTTON_Z);
    }
    paintButton = KORVO_Button::create(PAINT_BUTTON_PICTURE);
    if (paintButton) {
        paintButton->setName("paintButton");
        const engine::Rect box = paintButtonBox();
        paintButton->setScale(box.size.height / paintButton->getContentSize().height);
        paintButton->setPosition(box.center());
        paintButton->setSelectorRelease(this, &puzzlePageLayer::buttonPaintCallback);
        addChild(paintButton, BUTTON_Z);
    }
}

// --- Board ----------------------------------------------------------------------------------------------

void puzzlePageLayer::SetRandomPosition(KORVO_TouchObjectShadow* piece, int attempt) {
    // Reseeding makes the spot depend only on the clock's second, the attempt and the piece's
    // size. Equal pieces placed within one second therefore draw the same spot on the same
    // attempt, and the overlap test sends the later one on to another attempt.
    std::srand(placementSeed(engine::Director::getInstance()->getWallClockTime(), attempt));
    const engine::Size screen = getScreenSize();
    const engine::Size size = piece->getBoundingBox().size;
    const float x = randomCoordinate(size.width, screen.width);
    const float y = randomCoordinate(size.height, screen.height);
    piece->setPosition(x, y);
    piece->setInitialPosition({x, y});
}

// Meaningful only before scatterPieces, which gathers the pieces at the centre of the screen.
bool puzzlePageLayer::IsValidPosition(const engine::Rect& rect) const {
    for (const KORVO_TouchObjectShadow* piece : pieces)
        if (rect.intersectsRect(piece->getBoundingBox())) return false;
    return true;
}

// Only the middle of a piece is tested. Its edge may reach under a button, since the middle is
// still free to be grabbed.
bool puzzlePageLayer::isClearOfButtons(engine::Vec2 middle, const std::vector<engine::Rect>& buttonAreas) {
    return std::none_of(buttonAreas.begin(), buttonAreas.end(),
                        [&](const engine::Rect& area) { return area.containsPoint(middle); });
}

// The buttons sit in the top corners: straight down, below their areas, is always free, and a
// piece smaller than the screen still fits there whole.
void puzzlePageLayer::moveClearOfButtons(KORVO_TouchObjectShadow* piece, const std::vector<engine::Rect>& buttonAreas) {
    engine::Vec2 middle = piece->getPosition();
    // An area starting at y 700.4 moves the middle to 699, just below it. x is left alone.
    for (const engine::Rect& area : buttonAreas)
        if (area.containsPoint(middle)) middle.y = std::floor(area.getMinY()) - 1.f;
    const float halfHeight = piece->getBoundingBox().size.height / 2.f;
    // The lower limit is applied last, so it wins when the piece is taller than the screen: half a
    // height of 500 on a screen 800 high gives 500, with the piece's bottom on the screen's edge.
    middle.y = std::max(std::min(middle.y, getScreenSize().height - halfHeight), halfHeight);
    piece->setPosition(middle);
    piece->setInitialPosition(middle);
}

void puzzlePageLayer::endOfDelayTime() {
    puzzleReady = true;
}

KORVO_TouchObjectShadow* puzzlePageLayer::getPezzo(engine::Touch* touch) const {
    // Returns the first match in build order, which need not be the piece drawn on top;
    // onTouchBegan corrects this through getGreaterZorder.
    for (KORVO_TouchObjectShadow* piece : pieces)
        if (!piece->getLocked() && piece->containsTouchLocation(touch->getLocation())) return piece;
    return nullptr;
}

// A dropped piece keeps PIECE_TOP_Z until another is picked up, so this finds the loose piece
// dragged last. A snapped piece has moved to PIECE_LOCKED_Z and is not found.
KORVO_TouchObjectShadow* puzzlePageLayer::getGreaterZorder() const {
    for (KORVO_TouchObjectShadow* piece : pieces)
        if (piece->getLocalZOrder() == PIECE_TOP_Z) return piece;
    return nullptr;
}

bool puzzlePageLayer::allPiecesLocked() const {
    // An empty list counts as not finished. This also keeps the test false after runCompletion has
    // cleared the pieces.
    if (pieces.empty()) return false;
    for (const KORVO_TouchObjectShadow* piece : pieces)
        if (!piece->getLocked()) return false;
    return true;
}

bool puzzlePageLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger is refused while a piece is being dragged.
    if (draggedPiece) return false;
    KORVO_TouchObjectShadow* touched = getPezzo(touch);
    if (!touched) return foodTouchBegan(touch);
    // Straightens a piece caught mid-wobble or mid-scatter, even when it cannot be picked up yet.
    touched->stopAllActions();
    touched->setRotation(0.f);
    if (!puzzleReady) return false;
    // Blocks further pick-ups until onTouchEnded or onTouchCancelled sets it again.
    puzzleReady = false;

    KORVO_TouchObjectShadow* top = getGreaterZorder();
    // The piece dragged last is drawn above the others, so it wins wherever it lies under the
    // finger.
    draggedPiece = top && top->containsTouchLocation(touch->getLocation()) ? top : touched;
    // onTouchMoved compares this id, so the movement of another finger doesn't shift the piece.
    draggedPiece->setCurrTouchId(touch->getId());
    draggedPiece->showShadow();
    lastTouchLocation = touch->getLocation();
    reorderChild(draggedPiece, PIECE_TOP_Z);
    for (KORVO_TouchObjectShadow* piece : pieces) {
        if (piece == draggedPiece || piece->getLocked()) continue;
        reorderChild(piece, PIECE_LOOSE_Z);
        // The other loose pieces disappear during the drag, leaving the locked ones in view;
        // onTouchEnded stops the fade and restores their opacity.
        piece->runAction(engine::FadeOut::create(0.2f));
        piece->hideShadow();
    }
    return true;
}

void puzzlePageLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // After a snap draggedPiece is null, so the rest of that same touch also takes this branch.
    if (!draggedPiece || touch->getId() != draggedPiece->getCurrTouchId()) {
        foodTouchMoved(touch);
        return;
    }
    lastTouchLocation = touch->getLocation();
    const engine::Size screen = getScreenSize();
    // Adding the finger's movement, not taking its location, keeps the piece from jumping so that
    // its middle sits under the finger.
    engine::Vec2 position = draggedPiece->getPosition() + (touch->getLocation() - touch->getPreviousLocation());
    // The limits apply to the piece's position, not to its edges, so it may stick out of the
    // screen but can't be lost beyond it.
    position.x = std::clamp(position.x, 0.f, screen.width);
    position.y = std::clamp(position.y, 0.f, screen.height);
    draggedPiece->setPosition(position);

    const engine::Vec2 target = draggedPiece->getFinalPosition();
    const float tolerance = SNAP_TOLERANCE * screen.height;
    // Each axis is tested alone, so the catching area is a square. With a tolerance of 30 and a
    // target of (400, 525), the position (425, 500) snaps while (435, 525) does not.
    if (std::fabs(target.x - position.x) < tolerance && std::fabs(target.y - position.y) < tolerance)
        snap(draggedPiece);
}

void puzzlePageLayer::snap(KORVO_TouchObjectShadow* piece) {
    piece->setPosition(piece->getFinalPosition());
    piece->setLocked(true);
    piece->hideShadow();
    reorderChild(piece, PIECE_LOCKED_Z);
    // Cleared while the finger is still down. Completion is checked only when the touch ends or is
    // cancelled.
    draggedPiece = nullptr;
    KORVO_AudioEngine::sharedInstance()->playEffect("servicebell.mp3");
    KORVO_Bridge::sharedBridge()->impactFeedBack(2);
}

void puzzlePageLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    puzzleReady = true;
    // A snap has already cleared draggedPiece, so this sound marks only a piece dropped away from
    // its target.
    if (draggedPiece && !draggedPiece->getLocked()) {
        draggedPiece->hideShadow();
        KORVO_AudioEngine::sharedInstance()->playEffect("piecetap.mp3");
    }
    // Ends both the fades started in onTouchBegan and any hint wobble that is still running.
    for (KORVO_TouchObjectShadow* piece : pieces) {
        piece->stopAllActions();
        piece->setOpacity(255);
        piece->hideShadow();
    }
    if (allPiecesLocked() && !puzzleSolved) runCompletion();
    draggedPiece = nullptr;
    foodTouchEnded(touch);
}

void puzzlePageLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    draggedPiece = nullptr;
    puzzleReady = true;
    // The last piece may have snapped in this touch; no later touch would ever complete the puzzle.
    if (allPiecesLocked() && !puzzleSolved) runCompletion();
    foodTouchCancelled(touch);
}

void puzzlePageLayer::runCompletion() {
    const engine::Size screen = getScreenSize();
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    audio->playEffect("wow.mp3");
    puzzleSolved = true;
    KORVO_Bridge::sharedBridge()->trackEvent("End", "Puzzle", std::to_string(id), 0);

    if (whiteFlash)
        whiteFlash->runAction(
            engine::Sequence::create(engine::FadeTo::create(0.25f, 255), engine::FadeTo::create(0.75f, 0)));

    glitter = engine::ParticleSystem::createWithFile("shineBright.plist");
    if (glitter) {
        glitter->setName("glitter");
        glitter->setPositionType(engine::ParticlePositionType::Grouped);
        glitter->setTexture(engine::TextureCache::getInstance().addImage("stars.png"));
        // Particles are emitted for 3 seconds and live 1.5 seconds, give or take 0.5, so the last
        // is gone after about 5 seconds and the system can remove itself.
        glitter->setDuration(3.f);
        glitter->setLife(1.5f);
        glitter->setLifeVar(0.5f);
        // On a screen 800 high, particles start at a size of 8, give or take 8, and grow to 64,
        // give or take 8.
        glitter->setStartSize(0.01f * screen.height);
        glitter->setStartSizeVar(0.01f * screen.height);
        glitter->setEndSize(0.08f * screen.height);
        glitter->setEndSizeVar(0.01f * screen.height);
        if (dinoImage) {
            glitter->setPosition(dinoImage->getPosition());
            const engine::Size box = dinoImage->getBoundingBox().size;
            // Half the box to either side of the centre spreads the glitter over the whole
            // picture.
            glitter->setPosVar({box.width / 2.f, box.height / 2.f});
        }
        glitter->setAutoRemoveOnFinish(true);
        addChild(glitter, FLASH_Z);
    }
    audio->playEffect("GlitterShort.mp3");

    // The wait equals the flash's 0.25 second rise, so the picture and pieces vanish behind full
    // white. Each call builds a new sequence, because an action drives the one node that runs it.
    auto vanishLater = [] {
        return engine::Sequence::create(engine::DelayTime::create(0.25f), engine::FadeTo::create(0.f, 0));
    };
    if (dinoImage) dinoImage->runAction(vanishLater());
    for (KORVO_TouchObjectShadow* piece : pieces) piece->runAction(vanishLater());
    // Only the list is emptied; the nodes are still children of the page and finish their actions.
    // From here getPezzo finds nothing, so touches go on to the food, and showHint has nothing
    // left to wobble.
    pieces.clear();

    // Timed for the peak of the flash, so the creature takes over at the moment the picture
    // disappears.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                       engine::CallFunc::create([this] { startFeeding(); })));
    runAction(engine::Sequence::create(engine::DelayTime::create(PAINT_PULSE_DELAY),
                                       engine::CallFunc::create([this] { startButtonPaintPulse(); })));
}

void puzzlePageLayer::showHint(float) {
    if (draggedPiece) return;
    // Only the first loose piece in build order is wobbled, so the hint stays on the same piece
    // until that one is locked.
    for (KORVO_TouchObjectShadow* piece : pieces) {
        if (piece->getLocked()) continue;
        KORVO_FactoryAnimation::sharedInstance()->runRotationLeftRight(piece, 0.f, false);
        return;
    }
}

void puzzlePageLayer::startButtonPaintPulse() {
    if (paintPulseStarted || !paintButton) return;
    paintPulseStarted = true;
    // Read before the pulse begins, since every step is relative to the button's resting scale.
    const float s = paintButton->getScale();
    auto eased = [](engine::ActionInterval* action) { return engine::EaseSineOut::create(action); };
    auto ding = [](const char* file) {
        return engine::CallFunc::create([file] { KORVO_FactoryAnimation::sharedInstance()->funcPlayEffect(file); });
    };
    // With a resting scale of 0.5 the button grows to 0.6, dips to 0.55, returns to 0.6 and
    // settles at 0.5 when the next round begins. One round lasts 0.25 + 8 + 3 times 0.2 = 8.85
    // seconds.
    paintButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(eased(engine::ScaleTo::create(0.25f, s)), eased(engine::DelayTime::create(8.f)),
                                 eased(engine::ScaleTo::create(0.2f, 1.2f * s)), ding("ding.mp3"),
                                 eased(engine::ScaleTo::create(0.2f, 1.1f * s)),
                                 eased(engine::ScaleTo::create(0.2f, 1.2f * s)), ding("ding2.mp3"))));
}

// --- Buttons and keys -------------------------------------------------------------------------------------

void puzzlePageLayer::buttonEffectCallback(engine::Ref*) {
    // The picture has this callback from the start, so taps on it stay silent until the puzzle is
    // done.
    if (!puzzleSolved) return;
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    // Stopping the previous sound first keeps quick taps from piling up copies of it.
    audio->stopEffect(lastDinoSoundId);
    lastDinoSoundId = audio->playEffect(std::to_string(id) + ".mp3");
}

void puzzlePageLayer::buttonIndietroCallback(engine::Ref*) {
    // Leaving is refused during a drag, which would otherwise be cut off with the piece still in
    // hand.
    if (draggedPiece) return;
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}

void puzzlePageLayer::buttonPaintCallback(engine::Ref*) {
    if (draggedPiece) return;
    runScene(GameManager::ScenePaint, true, TransitionCurtain);
}

void puzzlePageLayer::pauseBtnBackClick(engine::Ref*) {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}

void puzzlePageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) showPausePanel();
}

// --- Entry and exit -----------------------------------------------------------------------------------------

void puzzlePageLayer::onEnter() {
    KORVO_PageLayer::onEnter();
    if (!accelerationListener) {
        accelerationListener = engine::EventListenerAcceleration::create(
            [this](engine::Acceleration* sample, engine::Event*) { onAccelerationX(sample->x); });
        // The page keeps its own reference besides the dispatcher's, balanced by the release in
        // onExit or in the destructor.
        accelerationListener->retain();
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(accelerationListener, this);
    }
    KORVO_Bridge::sharedBridge()->trackEvent("Start", "Puzzle", std::to_string(id), 0);
}

void puzzlePageLayer::onExit() {
    if (accelerationListener) {
        getEventDispatcher()->removeEventListener(accelerationListener);
        accelerationListener->release();
        // Null lets a later onEnter build a new listener and tells the destructor that nothing is
        // left to release.
        accelerationListener = nullptr;
    }
    KORVO_PageLayer::onExit();
}

// --- The feeding game's places ----------------------------------------------------------------------------

// Until the puzzle is solved nothing but a loose piece can be taken.
bool puzzlePageLayer::foodTouchBegan(engine::Touch* touch) {
    if (!puzzleSolved || !feeding) return false;
    lastTouchLocation = touch->getLocation();
    return feeding->pickUpFood(touch);
}

void puzzlePageLayer::foodTouchMoved(engine::Touch* touch) {
    // The last location follows the finger only when the feeding game accepts the move as a drag.
    if (feeding && feeding->dragFood(touch)) lastTouchLocation = touch->getLocation();
}

void puzzlePageLayer::foodTouchEnded(engine::Touch* touch) {
    // onTouchEnded calls this for puzzle pieces as well, so releaseFood is also reached by touches
    // that never picked up a food.
    if (feeding) feeding->releaseFood(touch);
}

void puzzlePageLayer::foodTouchCancelled(engine::Touch* touch) {
    // A cancelled touch lets go of the food in the same way as a finished one.
    if (feeding) feeding->releaseFood(touch);
}

void puzzlePageLayer::startFeeding() {
    if (!feeding) return;
    feeding->showCreature();
    feeding->runBreathingAnimation();
}

void puzzlePageLayer::update(float dt) {
    // The feeding game gets no frame time until the puzzle is solved, although it exists from init
    // onwards.
    if (puzzleSolved && feeding) feeding->update(dt);
}

ConiglioObject* puzzlePageLayer::getCreature() const {
    return feeding ? feeding->getCreature() : nullptr;
}

float puzzlePageLayer::customFloat(const std::string& name) const {
    const auto found = positions->customParameters.find(name);
    // A missing parameter counts as 0. So does text that doesn't start with a number, because
    // strtof then converts nothing; "2.5x" would give 2.5.
    if (found == positions->customParameters.end()) return 0.f;
    return std::strtof(found->second.c_str(), nullptr);
}
