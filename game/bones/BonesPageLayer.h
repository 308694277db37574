#pragma once
// BonesPageLayer: the bones page, scene type 5 (GameManager::SceneBones). The child drags each
// bone of the current dinosaur from the tray on the right onto its skeleton; a bone let go within
// 3 % of the window height of its place clicks in. With the last one the dinosaur is recorded as
// found (once: GameManager's progress file, then the pawn's next map position), a celebration
// plays, and the notebook about the dinosaur opens; an augmented-reality button may slide in.
//
// Touch: the page watches every touch without swallowing it, one finger at a time: a touch that
// begins while another is down or a bone is dragged is refused, and only the finger it follows
// moves or drops the bone. A bone comes out only for the finger the tray is tracking.
//
// Ownership: the page owns the configuration, which the skeleton and the tray point at; its
// children hold no pointer to it past their own destruction. CurrentDress and Card are retained.
#include <memory>
#include <utility>
#include <vector>

#include "KORVO/KORVO_PageLayer.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "game/bones/DinoDataObj.h"
#include "game/bones/DressObject.h"

class CharacterNode;
class InfoDinoPanel;
class KORVO_Button;
class KORVO_LabelTTF;
class ScrollViewLayer;
class modelPackConfig;

namespace engine {
class Sprite;
}

class BonesPageLayer : public KORVO_PageLayer {
public:
    static constexpr int PACKAGE_ID = 10;
    static constexpr int CONFIGURATION_ID = 1;
    static constexpr int BACK_KEY_CODE = 6;
    static constexpr int DING_ACTION_TAG = 5846;
    static constexpr int LOCKED_OPACITY = 220;
    static constexpr uint8_t LOCKED_GREY = 130;
    static constexpr int BUTTON_Z = 11;
    static constexpr int LABEL_Z = 2;
    static constexpr int DRAGGED_BONE_Z = 3;
    static constexpr int CAMERA_BOX_Z = 103;
    static constexpr float PULSE_STEP = 0.15f;
    static constexpr float RETURN_WAVE_PAUSE = 0.8f;
    static constexpr float CELEBRATION_SECONDS = 5.f;

    static BonesPageLayer* create();
    bool init() override;
    ~BonesPageLayer() override;

    // The entry of "DinoData.xml" for the current key, or null.
    std::unique_ptr<DinoDataObj> getDinoData() const;
    // "12 m", "0.123457 m": the shortest form with up to six significant digits.
    static std::string lengthText(float metres);
    // The pulse wave over n pieces in x order: (piece index, delay) for each pulse, in start order.
    static std::vector<std::pair<int, float>> pulseSchedule(int pieces);

    // --- Buttons ---------------------------------------------------------------------------------------
    void infoButtonPressed(engine::Ref* sender);
    void buttonARPressed(engine::Ref* sender);
    void buttonIndietroClick(engine::Ref* sender);
    void pauseBtnBackClick(engine::Ref* sender) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    virtual void onResponseNotified(engine::Ref* sender);

    // --- The win and the notebook ---------------------------------------------------------------------
    // Marks the dinosaur found and stores the pawn's next position, unless it was found before.
    void recordWin();
    void showWinPanel();
    void openTaccuino();
    void closeInfoCallback(engine::Ref* sender);
    // Removes a leaving bookmark; `bookmark` is cleared only when it is that one.
    void removeSegnalibro(engine::Node* leaving);
    void ARbuttonAnim();
    void messageBox_Privacy_OK_result(engine::Ref* sender);

    // The tray thumbnails of the bone being dragged: its front picture's, its back picture's.
    KORVO_TouchObject* getCurrentObjectScrollView() const;
    KORVO_TouchObject* getCurrentObjectScrollViewBack() const;

    virtual DressObject* getCurrentDress() const { return CurrentDress.get(); }
    virtual void setCurrentDress(DressObject* value) { CurrentDress = value; }
    virtual KORVO_TouchObject* getCard() const { return Card.get(); }
    virtual void setCard(KORVO_TouchObject* value);

    // --- Read-outs --------------------------------------------------------------------------------------
    modelPackConfig* getConfig() const { return config.get(); }
    CharacterNode* getCharacter() const { return character; }
    ScrollViewLayer* getBoneTray() const { return boneTray; }
    engine::Sprite* getTrayBackground() const { return trayBackground; }
    KORVO_Button* getNotebookButton() const { return notebookButton; }
    KORVO_Button* getArButton() const { return arButton; }
    InfoDinoPanel* getInfoPanel() const { return infoPanel; }
    KORVO_LabelTTF* getNameLabel() const { return nameLabel; }
    KORVO_LabelTTF* getLengthLabel() const { return lengthLabel; }
    engine::Sprite* getBookmark() const { return bookmark; }
    const engine::Rect& getSkeletonRect() const { return skeletonRect; }
    const engine::Rect& getScrollRect() const { return scrollRect; }
    int getRemaining() const { return remaining; }
    bool getTouchActive() const { return touchActive; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;
    std::string getDescription() const override { return "BonesPageLayer"; }

protected:
    BonesPageLayer() = default;

private:
    void placeSkeleton();
    void addLabels();
    // Takes the tray's bone out under the finger; false when none comes out.
    bool takeBoneOut(engine::Touch* touch);
    void snapCurrentDress();
    void lockThumbnail(KORVO_TouchObject* thumbnail);
    void dropCurrentDress();
    void pulseWave();
    KORVO_TouchObject* thumbnailOf(const std::string& file) const;
    // The file of the front part of a dragged bone (for a two-part one, the part it carries).
    static const std::string& frontFileOf(const DressObject* bone);

    std::unique_ptr<modelPackConfig> config;
    CharacterNode* character = nullptr;  // child
    bool touchActive = false;
    bool beganInTray = false;
    bool beganInSkeleton = false;
    bool inSkeleton = false;
    bool inTray = false;
    engine::Rect trayRect;
    engine::Rect skeletonRect;
    engine::Vec2 lastTouch;
    ScrollViewLayer* boneTray = nullptr;  // child
    engine::Rect scrollRect;
    engine::Sprite* trayBackground = nullptr;  // child
    KORVO_Button* notebookButton = nullptr;    // child
    KORVO_Button* arButton = nullptr;          // child
    InfoDinoPanel* infoPanel = nullptr;        // child while open
    KORVO_LabelTTF* nameLabel = nullptr;       // child
    KORVO_LabelTTF* lengthLabel = nullptr;     // child, when the size is known
    engine::Sprite* bookmark = nullptr;        // child while the notebook is open
    int remaining = 0;
    engine::RefPtr<KORVO_TouchObject> Card;
    engine::RefPtr<DressObject> CurrentDress;

    int activeTouchId = -1;  // the finger touchActive follows
    bool won = false;
};
