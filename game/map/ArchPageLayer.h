#pragma once
// ArchPageLayer: the expedition map, scene type 4 (GameManager::SceneArch). A map picture larger
// than the screen with one dig site per dinosaur along a path: thumbnails on the sites found, question
// marks from the pawn on, later sites locked. One finger drags the map, two pinch-zoom it, a released
// drag glides on and the map springs back out of its hidden border; a short tap on an open site opens
// its dig. The view is remembered while the child digs, and the map glides to the pawn when the pawn
// has just moved on.
//
// Progress: the page reads "ArchMap.xml" and "found_dinosauro.xml", creates the found file on the
// first visit and repairs it (through GameManager::writeFoundFile) when it disagrees with the sites or
// the pawn position; each repair is reported as an "Error"/"Map" analytics event. Without any site
// (a missing or unreadable "ArchMap.xml") nothing is written: the map shows empty and the reader's
// own "Error" event says why.
//
// Nodes are named after their fields ("cartina", "pedina", "backButton", "cunetta<key>" for the
// heaps, "marker<key>" for their markers) so scripts and tests can find them.
#include <memory>
#include <vector>

#include "KORVO/KORVO_PageLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/Touch.h"
#include "game/map/ArchMapPositionObj.h"

namespace engine {
class Sprite;
}  // namespace engine
class KORVO_Button;
class KORVO_TouchObject;

class ArchPageLayer : public KORVO_PageLayer {
public:
    static constexpr int MARKER_TAG = 123;
    static constexpr int SITES_ON_THE_PATH = 18;
    static constexpr const char* MAP_PICTURE = "bg_main_arch.jpg";
    static constexpr float ENTRANCE_DELAY = 1.5f;
    static constexpr float UPDATE_START_DELAY = 2.5f;
    static constexpr float PEDINA_INTERVAL = 8.f;
    static constexpr float MAX_GLIDE_SPEED = 1500.f;
    static constexpr float GLIDE_DECAY = 0.9f;

    // How the map glides on after a drag; shared by every visit of the page during one run.
    struct Glide {
        bool started = false;
        engine::Vec2 lastPosition;
        float speed = 0.f;
        engine::Vec2 direction;
        engine::Vec2 step;
    };
    static Glide& sharedGlide();
    // Forgets the glide, as a new run of the application would.
    static void resetSharedGlide() { sharedGlide() = Glide{}; }

    static ArchPageLayer* create();
    bool init() override;
    ~ArchPageLayer() override;

    // --- Data files -----------------------------------------------------------------------------------
    void loadPositions();
    void createFoundFile();
    // Whether the found file holds exactly one entry for every site (and parses).
    bool loadFoundDinosauro();

    // --- Sites ------------------------------------------------------------------------------------------
    void stesuraCunette();
    void cunettaClick(engine::Ref* sender);
    // The heap under a touch, or null.
    KORVO_TouchObject* getCunetta(engine::Touch* touch) const;
    KORVO_TouchObject* getCunettaAt(const engine::Vec2& worldPoint) const;
    void playSoundCunetta();
    void showSprite(engine::Node* node);
    void pedinaScheduleUpdate(float dt);
    void pedinaClick(engine::Ref* sender);
    void btnAdvPressed(engine::Ref* sender);

    // --- Leaving ----------------------------------------------------------------------------------------
    void buttonIndietroClick(engine::Ref* sender);
    void endOfCartinaReturn();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // --- Pan and zoom -----------------------------------------------------------------------------------
    // Moves the map's top-left corner to `point` within the hard limits and recomputes the overflow.
    void setNewPositionCartina(const engine::Vec2& point);
    // `point` clamped so that the map covers the screen (no border band).
    engine::Vec2 getNewPositionCartina(const engine::Vec2& point) const;
    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void onEnter() override;
    std::string getDescription() const override { return "ArchPageLayer"; }

    // --- Read-outs --------------------------------------------------------------------------------------
    const std::vector<std::unique_ptr<ArchMapPositionObj>>& getPositions() const { return positions; }
    const std::vector<KORVO_TouchObject*>& getMapObjects() const { return mapObjects; }
    const std::vector<KORVO_TouchObject*>& getCunette() const { return cunette; }
    engine::Sprite* getCartina() const { return cartina; }
    KORVO_TouchObject* getPedina() const { return pedina; }
    int getPosPedina() const { return posPedina; }
    float getZoomBase() const { return zoomBase; }
    // The smallest scale: the map picture less its border still covers the screen.
    float getMinimumZoom() const;
    engine::Vec2 getOverflow() const { return overflow; }
    bool getIsTouching() const { return isTouching; }
    bool getIsPinching() const { return isPinching; }
    bool getIsTapCandidate() const { return isTapCandidate; }
    engine::Sprite* getIguanodon() const { return iguanodon; }

protected:
    ArchPageLayer() { gameActionFlag = false; }

private:
    void addDecorations();
    void runEntrance();
    void setUpView();
    // The map position that puts the pawn at the screen's centre, clamped.
    engine::Vec2 pawnCentredPosition() const;
    void glideToPawn(float delay);
    void popIn();
    void clearTouchState();
    void releaseTouch(engine::Touch* touch);
    engine::Vec2 toMap(const engine::Vec2& worldPoint) const;
    engine::Vec2 pinchMidpointOf(const engine::Vec2& a, const engine::Vec2& b) const;
    void pinchStep(const std::vector<engine::Touch*>& touches);

    std::vector<std::unique_ptr<ArchMapPositionObj>> positions;
    engine::Sprite* cartina = nullptr;
    std::vector<KORVO_TouchObject*> mapObjects;
    std::vector<KORVO_TouchObject*> cunette;
    KORVO_TouchObject* pedina = nullptr;
    int posPedina = 0;
    engine::Size mapSize;
    engine::Vec2 mapMargin{50.f, 50.f};
    float zoomBase = 1.f;
    engine::Sprite* title = nullptr;
    engine::Sprite* subtitle = nullptr;
    engine::Sprite* professor = nullptr;
    engine::Sprite* iguanodon = nullptr;
    KORVO_Button* backButton = nullptr;
    bool leaving = false;

    engine::Vec2 overflow;
    bool isTouching = false;
    bool isPinching = false;
    bool isTapCandidate = false;
    engine::RefPtr<engine::Touch> touch0;
    engine::RefPtr<engine::Touch> touch1;
    KORVO_TouchObject* touchedCunetta = nullptr;
    engine::Vec2 startPosition;
    engine::Vec2 pinchMidpoint;
};
