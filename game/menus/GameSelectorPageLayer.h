#pragma once
// GameSelectorPageLayer: the home page, scene type 6 (GameManager::SceneGameSelector). The
// professor stands before a signboard: the puzzle sign leads to the puzzle menu, the bones to the
// expedition map, the gear (behind the parental gate) opens the information panel, and the back
// key asks whether to leave the game.
//
// Positions are design points of "bg_main.jpg", which is stretched to the window: a point (x, y)
// lands at (x * background x scale, y * background y scale); the buttons take the y scale. Small
// animations run for as long as the page lives: the signboard's lights blink at random (a
// whole 1 to 6 s apart, for two or three flashes of one of lights 1 to 4 in place of light 6;
// light 5 never lights), the bones button breathes along x, the gear wobbles, and the professor
// gives a thumbs-up a second after the page is shown and whenever he is touched.
//
// Errors: a picture or the professor that cannot be made is left out, after the engine's log
// line and an "Error" analytics event naming it; the page works with what it has.
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_PageLayer.h"
#include "engine/base/RefPtr.h"

class KORVO_Button;
class KORVO_KidsControlButton2;
class KORVO_SkeletonNode;

class GameSelectorPageLayer : public KORVO_PageLayer {
public:
    static constexpr int LIGHT_COUNT = 6;
    static constexpr int PULSING_LIGHT = 6;
    static constexpr int LIGHT_Z = 2;
    static constexpr int LIGHT_PULSE_TAG = 61;
    static constexpr int LIGHTS_CYCLE_TAG = 62;
    static constexpr float FLASH_SECONDS = 0.1f;
    static constexpr float PROFESSOR_DELAY = 1.0f;
    static constexpr float ADV_REFRESH_SECONDS = 18.f;
    static constexpr const char* PROFESSOR_SOUND = "main_prof_sound.mp3";

    static GameSelectorPageLayer* create();
    bool init() override;
    ~GameSelectorPageLayer() override;

    void puzzlesButtonClick(engine::Ref* sender);
    void bonesButtonClick(engine::Ref* sender);
    void otherGamesButtonClick(engine::Ref* sender);
    void infoButtonClick(engine::Ref* sender);
    void runAnimPolliceProfessor(engine::Ref* sender);
    void runActionLuciCartello();
    void changeLuciCartello();
    void updateAndReplaceAdv(float dt);
    void onMoreGamesSettingsChanged(engine::Ref* sender);
    void messageBox_exit_result(engine::Ref* sender);

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "GameSelectorPageLayer"; }

    // --- Read-outs ------------------------------------------------------------------------------------
    engine::Sprite* getBackground() const { return background; }
    KORVO_Button* getPuzzleButton() const { return puzzleButton; }
    KORVO_Button* getBonesButton() const { return bonesButton; }
    KORVO_Button* getOtherGamesButton() const { return otherGamesButton; }
    KORVO_KidsControlButton2* getSettingsButton() const { return settingsButton; }
    KORVO_SkeletonNode* getProfessor() const { return professor; }
    engine::Sprite* getTitle() const { return title; }
    engine::Sprite* getSubtitle() const { return subtitle; }
    KORVO_MessageBox* getExitBox() const { return exitBox.get(); }
    int getLightIndex() const { return lightIndex; }
    int getBlinkCount() const { return blinkCount; }
    float getLightsDelay() const { return lightsDelay; }
    // A design point of the background, in the page's points.
    engine::Vec2 designPoint(float x, float y) const;

protected:
    GameSelectorPageLayer() { gameActionFlag = false; }

private:
    // A picture, or null after reporting it missing.
    engine::Sprite* picture(const std::string& file);
    KORVO_Button* button(KORVO_Button* made, const std::string& file, const std::string& name, float x, float y);
    void addLights();
    // Light 6's endless pulse, tagged LIGHT_PULSE_TAG.
    static engine::Action* makePulse();
    void addProfessor();
    void addTitles();
    void reportMissing(const std::string& what) const;
    bool infoPanelOpen() const;

    engine::Sprite* background = nullptr;
    KORVO_Button* puzzleButton = nullptr;
    KORVO_Button* bonesButton = nullptr;
    KORVO_Button* otherGamesButton = nullptr;
    KORVO_KidsControlButton2* settingsButton = nullptr;
    KORVO_SkeletonNode* professor = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* subtitle = nullptr;
    engine::Sprite* adv = nullptr;  // child of otherGamesButton
    int lightIndex = 1;
    int blinkCount = 2;
    float lightsDelay = 1.f;
    // The box frees itself when it closes: kept alive here, and shown while it is our child.
    engine::RefPtr<KORVO_MessageBox> exitBox;
    engine::Vec2 backgroundScale{1.f, 1.f};
};
