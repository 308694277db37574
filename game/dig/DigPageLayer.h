#pragma once
// DigPageLayer: the dig page, scene type 3 (GameManager::SceneDig). Twelve pits of earth from
// "Cunette4_3.xml" over the dig-site background; under some of them lie the current dinosaur's bones
// ("bone<key>_<n>.png", n from 1), under the others the empty hole. Each tap swings the pickaxe where
// the finger is; a tap on a pit knocks its earth down a step, and when the earth is gone a bone jumps,
// flies to the crate and fills the bar. With the last bone the page applauds and a big orange button
// leads on to the skeleton. A ghost pickaxe and a cross show where to dig when nothing happens.
//
// Failures: a missing bone picture makes that pit empty, and so does one that exists but cannot be
// loaded; a pit whose pictures all fail is left out. A pit file that is missing, lists fewer than
// twelve pits or has no design size lays out what it can and reports an "Error" analytics event.
//
// Nodes are named after their fields ("backButton", "forwardButton", "orangeButton", "piccone",
// "pickaxeGhost", "crocetta", "barFill", "cunetta<j>" for the pits).
#include <string>
#include <vector>

#include "KORVO/KORVO_PageLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"
#include "game/dig/CunettaObj.h"
#include "game/dig/CunettaPositionObj.h"
#include "game/dig/CunettePositionsReader.h"

namespace engine {
class Action;
class ProgressBar;
class Sprite;
}  // namespace engine
class KORVO_Button;

class DigPageLayer : public KORVO_PageLayer {
public:
    static constexpr int PIT_COUNT = static_cast<int>(CunettePositionsReader::PIT_COUNT);
    static constexpr int FRAME_COUNT = 6;
    static constexpr int64_t DIG_SOUND_GAP_US = 350000;
    static constexpr int HINT_INTERVAL = 6;
    static constexpr int FIRST_HINT = 3;
    static constexpr int DUG_OUT_Z = 10;
    static constexpr const char* POSITIONS_FILE = CunettePositionsReader::FILE_NAME;
    static constexpr const char* EMPTY_PIT = "bone_empty.png";

    static DigPageLayer* create();
    bool init() override;
    ~DigPageLayer() override;

    // Reads the pit positions; false (after an "Error" event) when the file cannot give all twelve.
    bool loadPositions();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The first pit still to dig whose earth holds the point, or null.
    CunettaObj* getCunetta(engine::Touch* touch) const;
    CunettaObj* getCunettaAt(const engine::Vec2& point) const;

    void countTickUpdate(float dt);
    void showPicconeGhost();
    void catchObject();
    void buttonAvantiIn();
    void buttonAvantiClick(engine::Ref* sender);
    void buttonIndietroClick(engine::Ref* sender);
    void pauseBtnBackClick(engine::Ref* sender) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void onEnter() override;
    std::string getDescription() const override { return "DigPageLayer"; }

    // --- Read-outs --------------------------------------------------------------------------------------
    const std::vector<CunettaPositionObj>& getPositions() const { return positions; }
    // The pits not yet dug out, in creation order.
    const std::vector<CunettaObj*>& getPits() const { return pits; }
    // Every pit made, dug or not, in creation order.
    const std::vector<CunettaObj*>& getAllPits() const { return allPits; }
    int getBonesLeft() const { return bonesLeft; }
    float getPercentPerBone() const { return percentPerBone; }
    float getPercentage() const { return percentage; }
    int getHintCountdown() const { return hintCountdown; }
    float getOrangeButtonScale() const { return orangeButtonScale; }
    engine::Sprite* getPiccone() const { return piccone; }
    engine::Sprite* getPickaxeGhost() const { return pickaxeGhost; }
    engine::Sprite* getCrocetta() const { return crocetta; }
    engine::ProgressBar* getBarFill() const { return barFill; }
    engine::Sprite* getBarComplete() const { return barComplete; }
    KORVO_Button* getBackButton() const { return backButton; }
    KORVO_Button* getForwardButton() const { return forwardButton; }
    KORVO_Button* getOrangeButton() const { return orangeButton; }
    engine::Vec2 getCollectionPoint() const;

protected:
    DigPageLayer() = default;

private:
    void addButtons();
    bool loadFrames();
    void createPits();
    void addPickaxeAndHints();
    void addBar();
    // A button the child can see, holding the point.
    static bool isOnButton(const engine::Node* button, const engine::Vec2& point);
    // Whether a dig sound may play now; when it may, now is remembered.
    bool digSoundAllowed();
    void addDustPuff(const engine::Vec2& at);
    void addDebrisBurst(const engine::Vec2& at);
    void digStep(CunettaObj* pit);
    void collectBone(CunettaObj* pit);

    std::vector<CunettaPositionObj> positions;
    std::vector<CunettaObj*> pits;
    std::vector<CunettaObj*> allPits;
    std::vector<engine::RefPtr<engine::SpriteFrame>> digFrames1;
    std::vector<engine::RefPtr<engine::SpriteFrame>> digFrames2;
    int key = 0;
    int bonesLeft = 0;
    float percentPerBone = 0.f;
    float percentage = 0.f;
    int64_t lastDigSound = -1;
    int hintCountdown = FIRST_HINT;
    float orangeButtonScale = 1.f;
    engine::RefPtr<engine::Action> pickaxeSwing;

    engine::Sprite* background = nullptr;
    KORVO_Button* backButton = nullptr;
    KORVO_Button* forwardButton = nullptr;
    KORVO_Button* orangeButton = nullptr;
    engine::Sprite* piccone = nullptr;
    engine::Sprite* pickaxeGhost = nullptr;
    engine::Sprite* crocetta = nullptr;
    engine::Sprite* barBackground = nullptr;
    engine::Sprite* barComplete = nullptr;
    engine::ProgressBar* barFill = nullptr;
};
