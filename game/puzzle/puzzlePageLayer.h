#pragma once
// puzzlePageLayer: the puzzle page, scene type 1 (GameManager::ScenePuzzle), built for the current
// dinosaur (GameManager::getKey, `id` below). A layered prehistoric landscape, the dinosaur's
// picture and the picture cut into pieces (id + "_" + k + ".png") scattered over the screen; the
// child drags each piece onto its place, where it snaps in and locks. With the last piece the page
// celebrates (flash, glitter, "wow") and the solved puzzle turns into the feeding game.
//
// The board: the pieces have no listeners of their own; the page's one-by-one listener finds and
// moves them (one finger at a time) and keeps the touches it takes from the scenery underneath. Their start layout
// follows the wall clock's whole second (Director::getWallClockTime), not the random seed, so two pages built in the
// same second match.
//
// The scenery (puzzlePageLayerScenery.cpp): tilting drifts the mountains, the volcano and the
// trees by different amounts, clouds cross the sky, and tapping the professor, the egg, the
// coconuts, the chameleon, the pterodactyl, the volcano or a cloud starts a small animation. All of
// it is decoration: it never touches the board.
//
// The feeding game owns the touches that no loose piece takes, and starts when the completion
// sequence calls startFeeding().
//
// Errors: set-up fails only when the base page's does. A missing layout file gives a board with
// no pieces (reported by KORVO_PositionsObj); missing pictures leave their node out.
#include <memory>
#include <string>
#include <vector>

#include "KORVO/KORVO_PageLayer.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace engine {
class EventListenerAcceleration;
class Node;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine
class KORVO_Button;
class KORVO_PositionsObj;
class KORVO_TouchObject;
class KORVO_TouchObjectShadow;
class ConiglioObject;
class FeedingGame;

class puzzlePageLayer : public KORVO_PageLayer {
public:
    // Z-orders on the page.
    static constexpr int PIECE_LOOSE_Z = 2;
    static constexpr int PIECE_TOP_Z = 3;
    static constexpr int PIECE_LOCKED_Z = 1;
    static constexpr int PICTURE_Z = 1;
    static constexpr int FLASH_Z = 3;
    static constexpr int BUTTON_Z = 2;
    // Landscape layers, found by tag.
    static constexpr int TREES_TAG = 2;
    static constexpr int VOLCANO_TAG = 3;
    static constexpr int MOUNTAINS_TAG = 5;

    static constexpr float SCATTER_SECONDS = 1.5f;
    static constexpr float SNAP_TOLERANCE = 0.03f;  // of the screen height, on each axis
    static constexpr int MAX_PLACEMENT_ATTEMPTS = 100;
    // How far a scattered piece's middle keeps from the back and paint buttons, in screen heights:
    // a fingertip, so a finger put on the piece never lands on a button instead.
    static constexpr float BUTTON_CLEARANCE = 0.05f;
    // The buttons in the top corners, and their heights in screen heights.
    static constexpr const char* BACK_BUTTON_PICTURE = "btn_back.png";
    static constexpr float BACK_BUTTON_HEIGHT = 0.18f;
    static constexpr const char* PAINT_BUTTON_PICTURE = "btn_paint.png";
    static constexpr float PAINT_BUTTON_HEIGHT = 0.2f;
    static constexpr float PAINT_PULSE_DELAY = 20.f;

    static puzzlePageLayer* create();
    bool init() override;
    ~puzzlePageLayer() override;

    // --- Board --------------------------------------------------------------------------------------------
    // A random start position (the C library generator seeded by the whole second times `attempt`),
    // stored as the piece's position and InitialPosition. The whole piece lies on screen; on an axis
    // where it is as large as the screen, it is centred.
    void SetRandomPosition(KORVO_TouchObjectShadow* piece, int attempt);
    // True when `rect` meets the bounding box of no piece in play.
    bool IsValidPosition(const engine::Rect& rect) const;
    void endOfDelayTime();
    // The first loose piece, in creation order, under the touch.
    KORVO_TouchObjectShadow* getPezzo(engine::Touch* touch) const;
    // The first piece at z-order 3 (the last one dragged and not placed).
    KORVO_TouchObjectShadow* getGreaterZorder() const;
    // Where a piece belongs, from the layout's corners and the picture's place and scale.
    engine::Vec2 targetPositionOf(const engine::Vec2& pieceCorner, const engine::Size& pieceSize) const;
    void showHint(float dt);
    void startButtonPaintPulse();

    // --- Buttons and keys -----------------------------------------------------------------------------
    void buttonEffectCallback(engine::Ref* sender);
    void buttonIndietroCallback(engine::Ref* sender);
    void buttonPaintCallback(engine::Ref* sender);
    void pauseBtnBackClick(engine::Ref* sender) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // --- Touches ----------------------------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- Scenery (puzzlePageLayerScenery.cpp) --------------------------------------------------------------
    void changeAlberiPosition();
    void changeMontagnePosition();
    void changeVulcanoPosition();
    void profAction(engine::Ref* sender);
    void uovoAction1(engine::Ref* sender);
    void uovoAction2(engine::Ref* sender);
    void coccoAction(engine::Ref* sender);
    void lucertolaAction(engine::Ref* sender);
    void pterodattiloAction(engine::Ref* sender);
    void endOfPterodattiloAction();
    void vulcanoAction(engine::Ref* sender);
    void nuvolaAction(engine::Ref* sender);
    void startNuvola(KORVO_TouchObject* cloud);
    // The latest accelerometer sample's x component, in g.
    void onAccelerationX(double x) { accelerationX = x; }

    // --- Read-outs ----------------------------------------------------------------------------------------
    int getId() const { return id; }
    KORVO_TouchObject* getDinoImage() const { return dinoImage; }
    const std::vector<KORVO_TouchObjectShadow*>& getPieces() const { return pieces; }
    KORVO_TouchObjectShadow* getDraggedPiece() const { return draggedPiece; }
    bool getPuzzleReady() const { return puzzleReady; }
    bool getPuzzleSolved() const { return puzzleSolved; }
    engine::Sprite* getWhiteFlash() const { return whiteFlash; }
    KORVO_Button* getBackButton() const { return backButton; }
    KORVO_Button* getPaintButton() const { return paintButton; }
    bool getPaintPulseStarted() const { return paintPulseStarted; }
    const KORVO_PositionsObj* getPositionsObj() const { return positions.get(); }
    bool getParallaxActive() const { return parallaxActive; }
    bool isMountainsDrifting() const { return mountainsDrifting; }
    bool isVolcanoDrifting() const { return volcanoDrifting; }
    KORVO_TouchObject* getEgg() const { return egg; }
    KORVO_TouchObject* getCoconut1() const { return coconut1; }
    engine::Sprite* getCoconut2() const { return coconut2; }
    KORVO_TouchObject* getLizard() const { return lizard; }
    bool getLizardVisible() const { return lizardVisible; }
    engine::Sprite* getLizardEyeLeft() const { return lizardEyeLeft; }
    engine::Sprite* getLizardEyeRight() const { return lizardEyeRight; }
    KORVO_TouchObject* getProfessor() const { return professor; }
    KORVO_TouchObject* getPterodactyl() const { return pterodactyl; }
    engine::Vec2 getPteroHome() const { return pteroHome; }
    KORVO_TouchObject* getEruption() const { return eruption; }
    KORVO_TouchObject* getVolcano() const { return volcano; }
    const std::vector<KORVO_TouchObject*>& getClouds() const { return clouds; }
    engine::ParticleSystem* getSmoke() const { return smoke; }
    int getLastDinoSoundId() const { return lastDinoSoundId; }
    // The feeding game; none when its creature could not be made.
    FeedingGame* getFeeding() const { return feeding.get(); }
    ConiglioObject* getCreature() const;

    // Once solved, the feeding game's frame.
    void update(float dt) override;

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "puzzlePageLayer"; }

protected:
    puzzlePageLayer() = default;

    // --- The feeding game's places (the board calls them, the feeding game fills them) -------------------
    // A touch that no loose piece took; true when the feeding game takes it.
    bool foodTouchBegan(engine::Touch* touch);
    void foodTouchMoved(engine::Touch* touch);
    void foodTouchEnded(engine::Touch* touch);
    void foodTouchCancelled(engine::Touch* touch);
    // The end of the completion sequence: the animated dinosaur appears and the feeding begins.
    void startFeeding();
    // A custom parameter of the layout read as a float; 0 when it is missing or no number.
    float customFloat(const std::string& name) const;

private:
    void buildLandscape();
    void buildPicture();
    void buildPieces();
    void buildButtons();
    // Where the back and the paint buttons sit, known before they are made.
    engine::Rect backButtonBox() const;
    engine::Rect paintButtonBox() const;
    engine::Rect cornerButtonBox(const std::string& picture, float heightShare, bool right) const;
    // A start is kept only with the piece's middle outside every button's area (the button grown
    // by BUTTON_CLEARANCE); a piece that found no free start in its attempts keeps its last one,
    // moved straight down out of the buttons' areas.
    static bool isClearOfButtons(engine::Vec2 middle, const std::vector<engine::Rect>& buttonAreas);
    void moveClearOfButtons(KORVO_TouchObjectShadow* piece, const std::vector<engine::Rect>& buttonAreas);
    void buildScenery();
    void scatterPieces();
    // Every piece locked (a board with no pieces never is): the puzzle is solved.
    bool allPiecesLocked() const;
    void runCompletion();
    void snap(KORVO_TouchObjectShadow* piece);
    // A step of the mountains' or the volcano's drift, kept within the offset its ratio to the trees allows.
    void driftStep(engine::Node* layer, double step, double maxOffset, void (puzzlePageLayer::*next)(), bool& drifting);

    int id = 0;
    std::unique_ptr<KORVO_PositionsObj> positions;

    // Board
    KORVO_TouchObject* dinoImage = nullptr;
    std::vector<KORVO_TouchObjectShadow*> pieces;  // children of the page
    KORVO_TouchObjectShadow* draggedPiece = nullptr;
    engine::Vec2 lastTouchLocation;
    bool puzzleReady = false;
    bool puzzleSolved = false;
    engine::Sprite* whiteFlash = nullptr;
    engine::ParticleSystem* glitter = nullptr;  // removes itself when done; not retained
    KORVO_Button* backButton = nullptr;
    KORVO_Button* paintButton = nullptr;
    bool paintPulseStarted = false;
    float hintInterval = 5.f;
    int lastDinoSoundId = 0;
    engine::EventListenerAcceleration* accelerationListener = nullptr;  // retained while registered
    engine::RefPtr<FeedingGame> feeding;

    // Scenery
    bool parallaxActive = true;
    double accelerationX = 0.0;
    // One drift chain per layer: a loop is restarted only once it has ended.
    bool mountainsDrifting = false;
    bool volcanoDrifting = false;
    KORVO_TouchObject* professor = nullptr;
    KORVO_TouchObject* egg = nullptr;
    KORVO_TouchObject* coconut1 = nullptr;
    engine::Sprite* coconut2 = nullptr;
    KORVO_TouchObject* lizard = nullptr;
    bool lizardVisible = false;
    engine::Sprite* lizardEyeLeft = nullptr;
    engine::Sprite* lizardEyeRight = nullptr;
    KORVO_TouchObject* pterodactyl = nullptr;
    engine::Vec2 pteroHome;
    KORVO_TouchObject* eruption = nullptr;
    KORVO_TouchObject* volcano = nullptr;
    std::vector<KORVO_TouchObject*> clouds;   // children of the page
    engine::ParticleSystem* smoke = nullptr;  // retained
};
