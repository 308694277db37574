#pragma once
// mainPageLayer: the puzzle menu, scene type 0 (GameManager::SceneMain). Eighteen dinosaur buttons
// glide in from the right in four staggered rows under the title, beside a professor who blinks
// now and then; a dinosaur's button makes it the current one (GameManager's key, the button's tag)
// and opens its puzzle behind the curtain. The back button (and the back key) sends everything
// out the way it came and slides the home page in from the left.
//
// Sizes follow the window: every button is W / buttonScaleDivisor wide (8, 9 from an aspect ratio
// of 1.69, 9.5 from 1.92, judged as the aspect classes are), one column step is W / 7, and on the
// widest screens the rows end 4% of W further right.
//
// Errors: a picture that cannot be made is left out, after the engine's log line and an "Error"
// analytics event naming it; the page works with what it has.
#include <vector>

#include "KORVO/KORVO_PageLayer.h"

class KORVO_Button;
class KORVO_TouchObject;
namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

class mainPageLayer : public KORVO_PageLayer {
public:
    static constexpr int DINOSAUR_COUNT = 18;
    static constexpr int ROW_COUNT = 4;
    static constexpr float ENTRANCE_DELAY = 1.0f;
    static constexpr float ENTRANCE_SECONDS = 2.0f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float BLINK_SECONDS = 0.08f;
    static constexpr const char* TAP_SOUND = "tap2_fase1.mp3";

    static mainPageLayer* create();
    bool init() override;

    void menuButtonPressed(engine::Ref* sender);
    void buttonIndietroClick(engine::Ref* sender);
    void createButtonsMenu(const std::vector<engine::Node*>& items);
    void setRowButtonsPosition(int row, float x, float y);
    void runActionProfessor();
    void openCloseEyes();

    // 8, 9 or 9.5 for the window's aspect ratio.
    static float scaleDivisorFor(const engine::Size& window);
    // The tags of a row (1 to 4, top to bottom), left to right.
    static const std::vector<int>& rowTags(int row);

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    std::string getDescription() const override { return "mainPageLayer"; }

    // --- Read-outs ----------------------------------------------------------------------------------
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getTitle() const { return title; }
    engine::Sprite* getSubtitle() const { return subtitle; }
    KORVO_Button* getBackButton() const { return backButton; }
    KORVO_TouchObject* getProfessor() const { return professor; }
    KORVO_TouchObject* getProfessorEyes() const { return professorEyes; }
    engine::Menu* getDinosaurMenu() const { return dinosaurMenu; }
    float getButtonSpacing() const { return buttonSpacing; }
    float getButtonScaleDivisor() const { return buttonScaleDivisor; }
    int getBlinkCounter() const { return blinkCounter; }

protected:
    mainPageLayer() { gameActionFlag = false; }

private:
    engine::Sprite* picture(const std::string& file);
    void reportMissing(const std::string& what) const;
    engine::MenuItem* itemWithTag(int tag) const;
    void runEntrance();

    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* subtitle = nullptr;
    KORVO_Button* backButton = nullptr;
    KORVO_TouchObject* professor = nullptr;
    KORVO_TouchObject* professorEyes = nullptr;
    engine::Menu* dinosaurMenu = nullptr;
    float buttonSpacing = 0.f;
    float buttonScaleDivisor = 8.f;
    int blinkCounter = 0;
    engine::Vec2 backgroundScale{1.f, 1.f};
};
