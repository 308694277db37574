#pragma once
// InfoDinoPanel: the notebook page about the current dinosaur, a panel whose sliding node is the
// notebook picture "taccuino_big.png" (scaled to the window height): its rings over a scrollable,
// localised description ("desc_dino_" + key; empty when there is none) that opens at its start,
// and a close button. The bones page opens it, places it and adds the bookmark beside it.
//
// Unlike other panels it dims nothing and takes no touch: the text scrolls under the finger and
// the page behind stays as it is. The back key closes it, like its button.
// Errors: create() returns null when a picture cannot be loaded.
#include "KORVO/KORVO_PanelLayer.h"
#include "engine/scroll/ScrollView.h"

class KORVO_Button;
class KORVO_LabelTTF;

class InfoDinoPanel : public KORVO_PanelLayer {
public:
    static constexpr const char* PICTURE = "taccuino_big.png";
    static constexpr const char* RINGS = "taccuino_barre.png";
    static constexpr const char* CLOSE_BUTTON = "X_taccuino.png";
    static constexpr float TEXT_SIZE = 20.f;

    static InfoDinoPanel* create();
    bool init() override;

    // Remembers where the text was; the touch goes on to whatever is under the panel.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* getNotebookImage() const { return notebookImage; }
    engine::ScrollView* getTextView() const { return textView; }
    KORVO_LabelTTF* getDescriptionLabel() const { return description; }
    const engine::Vec2& getLastTextOffset() const { return lastTextOffset; }
    // The notebook picture's size on screen.
    const engine::Size& getSize() const { return size; }

    std::string getDescription() const override { return "InfoDinoPanel"; }

protected:
    InfoDinoPanel() = default;

private:
    engine::Sprite* notebookImage = nullptr;  // child, the panel's node
    engine::ScrollView* textView = nullptr;   // child of the picture
    engine::Vec2 lastTextOffset;
    engine::Size size;
    KORVO_LabelTTF* description = nullptr;  // in the text view
};
