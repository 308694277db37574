#pragma once
// FeedingGame: the feeding half of the puzzle page. Once the puzzle is solved the dinosaur comes
// alive where its picture was, a plate sits in the bottom-left corner and one food at a time
// falls onto it; the child drags the food to the dinosaur's mouth. The dinosaur opens its mouth
// when food is lifted, its eye follows the food, the food shrinks as it nears the mouth, and when
// it is held or dropped at the open mouth the dinosaur chews it (crumbs and a crunch each) and
// shows whether it liked it. A food dropped elsewhere tumbles away; a new one always comes.
//
// The page owns it and hands it what the page decides: its set-up (after the picture is placed),
// the start once solved, the touches that are not the puzzle's and the frames once solved.
// Everything it shows is a child of the page, named after its field ("creature", "plate",
// "plateFood", "draggedFood"); timed steps run on the page and its nodes.
//
// Errors: create() returns none (one "Error" event) when the creature or the plate cannot be
// made; the page then has no feeding. A dinosaur without foods of its type feeds nothing.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
class Touch;
}  // namespace engine

class ConiglioObject;
class KORVO_TouchObject;

class FeedingGame : public engine::Ref {
public:
    static constexpr int CLOSE_MOUTH_ACTION_TAG = 104;
    static constexpr float CLOSE_MOUTH_DELAY = 1.0f;
    static constexpr const char* PLATE_PICTURE = "piatto.png";
    static constexpr const char* CRUNCH_SOUND = "crunch1.mp3";
    static constexpr const char* CRUMB_PICTURE = "pezzo_%d_FeedPage.png";

    struct Setup {
        int key = 0;                      // the dinosaur: its skeleton and sounds
        engine::Node* picture = nullptr;  // the dinosaur's picture: the creature takes its scale and place
        float alimType = 0.f;             // which food family is good (1 fish, 2 meat, 3 plants)
        float toFlip = 0.f;               // above 0: the creature faces the other way
    };

    // Adds the creature, the plate and the foods to `page` (not retained: the page owns this).
    static FeedingGame* create(engine::Node* page, const engine::Size& screen, const Setup& setup);

    // --- Moments the page hands over ------------------------------------------------------------------
    // The creature becomes visible (the puzzle's picture gives way to it).
    void showCreature();
    // The feeding starts: the plate shows, the creature wakes, the first food falls.
    void runBreathingAnimation();
    // A touch no puzzle piece took, once solved: true when it picks up the plate's food.
    bool pickUpFood(engine::Touch* touch);
    // True when the touch is the one holding the food.
    bool dragFood(engine::Touch* touch);
    // The touch holding the food ended or was cancelled.
    void releaseFood(engine::Touch* touch);
    // Every frame once solved.
    void update(float dt);

    // --- The feeding's own steps ----------------------------------------------------------------------
    void loadAudioData();
    void fallingFood();
    void removeCurrentFood();
    void enableCloseMouth();
    // The creature's chew: the held food breaks into crumbs and is swallowed.
    void masticazione(engine::Ref* sender);

    // --- Read-outs ---------------------------------------------------------------------------------------
    ConiglioObject* getCreature() const { return creature; }
    engine::Sprite* getPlate() const { return plate; }
    const std::vector<KORVO_TouchObject*>& getGoodFoods() const { return goodFoods; }
    const std::vector<KORVO_TouchObject*>& getBadFoods() const { return badFoods; }
    KORVO_TouchObject* getPlateFood() const { return plateFood; }
    KORVO_TouchObject* getDraggedFood() const { return draggedFood; }
    engine::Vec2 getFoodWaitPoint() const { return foodWaitPoint; }
    engine::Vec2 getFoodRestPoint() const { return foodRestPoint; }
    float getDragFoodScale() const { return dragFoodScale; }
    engine::Vec2 getMouthPoint() const { return mouthPoint; }
    engine::Vec2 getPupilRest() const { return pupilRest; }
    bool getCloseMouthEnabled() const { return closeMouthEnabled; }
    // The creature's current state's keyword; empty before the machine starts.
    std::string keyword() const;

private:
    FeedingGame() = default;
    bool init(engine::Node* page, const engine::Size& screen, const Setup& setup);
    bool isGoodFood(int tag) const;
    void throwAway(KORVO_TouchObject* food);
    void throwCrumb(int k, int tag);
    void reportError(const std::string& what);

    engine::Node* page = nullptr;
    engine::Size screen;
    float windowHeight = 0.f;
    int key = 0;

    ConiglioObject* creature = nullptr;
    engine::Sprite* plate = nullptr;
    std::vector<KORVO_TouchObject*> goodFoods;
    std::vector<KORVO_TouchObject*> badFoods;
    KORVO_TouchObject* plateFood = nullptr;
    KORVO_TouchObject* draggedFood = nullptr;
    engine::Vec2 foodWaitPoint;
    engine::Vec2 foodRestPoint;
    float dragFoodScale = 0.f;
    engine::Vec2 mouthPoint;
    engine::Vec2 pupilRest;
    bool closeMouthEnabled = false;
    bool emptyFamilyReported = false;
};
