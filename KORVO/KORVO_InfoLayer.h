#pragma once
// KORVO_InfoLayer: the information panel the home page opens behind the parental gate. Over the
// grey veil a framed board holds a scrolling list; its one cell here is the settings cell, where a
// grown-up switches the sound effects and the music on and off and can start the expedition again
// from its first site. The list opens at its top. Sliding in and out, the veil, swallowing every
// touch and the back key are the panel layer's.
//
// Settings: "SFX_DISABLED" and "MUSIC_DISABLED" are read when the cell is built and stored (and
// flushed) at every press of their switch; "INFORESET_ENABLED" (default true) offers the reset.
// The reset deletes "found_dinosauro.xml" from the writable folder after a yes in a question box.
//
// Errors: create() returns none, and nothing is shown, when a picture or a label cannot be made
// (after the engine's log line and an "Error" analytics event naming it).
#include "KORVO/KORVO_PanelLayer.h"
#include "engine/base/Selector.h"

class KORVO_Button;
class KORVO_CheckBox;
class KORVO_LabelTTF;
struct _csFont;
namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine

class KORVO_InfoLayer : public KORVO_PanelLayer {
public:
    static constexpr const char* NOTIFY_RESPONSE_MESSAGE = "NOTIFY_ResponseMessage";
    static constexpr const char* PROGRESS_FILE = "found_dinosauro.xml";
    static constexpr int CLOSE_BUTTON_Z = 4;
    static constexpr int RESET_BOX_Z = 103;
    static const _csFont& titleFont();
    static const _csFont& textFont();

    static KORVO_InfoLayer* create();
    bool init() override;
    ~KORVO_InfoLayer() override;

    template <class T>
    void setSelectorButtonResetMapClicked(T* target, void (T::*method)(engine::Ref*)) {
        resetMapSelector = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorMoreGamesChanged(T* target, void (T::*method)(engine::Ref*)) {
        moreGamesSelector = engine::Selector(target, method);
    }

    // The cell of the list this build has: the settings. Null when a part cannot be made.
    engine::Node* createPanelSettings();

    void buttonResetClick(engine::Ref* sender);
    void messageBox_ResetMap_result(engine::Ref* sender);
    void switchEffettiSonoriChanged(engine::Ref* sender);
    void switchMusicaChanged(engine::Ref* sender);
    void onResponseMessage(engine::Ref* sender);

    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void onExit() override;
    std::string getDescription() const override { return "KORVO_InfoLayer"; }

    // --- Read-outs ----------------------------------------------------------------------------------
    float getTextSize() const { return textSize; }
    float getTitleSize() const { return titleSize; }
    float getCellWidth() const { return cellWidth; }
    float getMargin() const { return margin; }
    float getGap() const { return gap; }
    bool getEditing() const { return editing; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Sprite* getBackground() const { return background; }
    engine::Node* getSettingsCell() const { return settingsCell; }
    KORVO_CheckBox* getSfxSwitch() const { return sfxSwitch; }
    KORVO_CheckBox* getMusicSwitch() const { return musicSwitch; }
    KORVO_Button* getResetButton() const { return resetButton; }
    KORVO_Button* getCloseButton() const { return closeButton; }

protected:
    KORVO_InfoLayer() = default;

private:
    engine::Sprite* picture(const std::string& file);
    KORVO_LabelTTF* label(const std::string& key, const _csFont& font, float size, bool shadow, float width);
    void reportMissing(const std::string& what) const;

    float textSize = 0.f;
    float titleSize = 0.f;
    float cellWidth = 0.f;
    float margin = 0.f;
    float gap = 0.f;
    engine::Sprite* background = nullptr;      // child of panelNode
    engine::ScrollView* scrollView = nullptr;  // child of panelNode
    engine::Node* settingsCell = nullptr;      // in the scroll view's container
    KORVO_CheckBox* sfxSwitch = nullptr;       // in the settings cell
    KORVO_CheckBox* musicSwitch = nullptr;     // in the settings cell
    KORVO_Button* resetButton = nullptr;       // in the settings cell, when offered
    KORVO_Button* closeButton = nullptr;       // child of panelNode
    bool editing = false;
    engine::Selector resetMapSelector;
    engine::Selector moreGamesSelector;
};
