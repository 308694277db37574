#pragma once
// PaintPageLayer: the colouring page of the current dinosaur (scene type 2, GameManager::ScenePaint).
//
// The dinosaur's line drawing (key + "_dc.png") lies centred on "bg_paint.jpg", filling 80 % of the
// screen in its limiting direction, on the masked paint surface. At the right edge a scrolling
// column of sixteen pens falls in, with the rubber (pen 17) alone below it; the selected pen sticks
// out towards the picture. The tool bar at the bottom right holds the brush chooser (two brushes
// popping out upwards), the magic button (only when the device gives the canvas a stencil buffer:
// strokes then stay inside the region where they begin; the choice is kept in
// "MAGIC_BORDER_DISABLED"), the eraser (after a confirmation) and the save button, which stores
// background and painting, without the tools, in the photo library.
//
// The painting lives while the page does; it is kept through the background in
// "DrawingTexture.png". Back button, and the pause panel's back, lead to the puzzle menu.
#include "KORVO/KORVO_PageLayer.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine
class KORVO_Button;
class KORVO_MaskedPaintNode;
class KORVO_PopButtons;
class ScrollableMenu;

class PaintPageLayer : public KORVO_PageLayer {
public:
    static constexpr int PEN_COUNT = 16;
    static constexpr int RUBBER_PEN = 17;
    static constexpr int START_PEN = 9;
    static constexpr const char* MAGIC_SETTING = "MAGIC_BORDER_DISABLED";
    static constexpr const char* PEN_SOUND = "tap2_fase1.mp3";
    static constexpr const char* MAGIC_SOUND = "sole.mp3";
    static constexpr float PEN_SLIDE_SECONDS = 0.5f;
    static constexpr float PEN_DROP_SECONDS = 3.f;
    static constexpr float SAVE_DELAY_SECONDS = 0.5f;
    static constexpr int SAVE_BOX_SECONDS = 3;
    // Wider than this (long side over short side), the pen column sits further in.
    static constexpr float WIDE_SCREEN_RATIO = 1.92f;

    static PaintPageLayer* create();
    bool init() override;
    ~PaintPageLayer() override;

    // The colour pen `tag` gives the brush (pens 1 to 16; the rubber paints white).
    static engine::Color4B penColor(int tag);

    void selectedPen(engine::Ref* pen, bool withSound);
    void paintClickCallback(engine::Ref* pen) { selectedPen(pen, true); }
    void selectNewBrush(engine::Ref* sender);
    void menuPopupDisplayed(engine::Ref* sender);
    void menuPopupHidden(engine::Ref* sender);
    void buttonMagicCallback(engine::Ref* sender);
    void buttonEraseCallback(engine::Ref* sender);
    void messageBox_Erase_result(engine::Ref* sender);
    void buttonSaveCallback(engine::Ref* sender);
    void messageBox_Privacy_OK_result(engine::Ref* sender);
    void saveScreenshot();
    void onResponseNotified(engine::Ref* sender);
    void buttonIndietroCallback(engine::Ref* sender);

    void onEnterBackground(engine::Ref* sender) override;
    void onEnterForeground(engine::Ref* sender) override;
    void pauseBtnBackClick(engine::Ref* sender) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void onEnter() override;
    std::string getDescription() const override { return "PaintPageLayer"; }

    // --- Read-outs --------------------------------------------------------------------------------------
    KORVO_MaskedPaintNode* getPaintNode() const { return paintNode; }
    ScrollableMenu* getPenMenu() const { return penMenu; }
    ScrollableMenu* getRubberMenu() const { return rubberMenu; }
    KORVO_PopButtons* getPopButtons() const { return popButtons; }
    engine::Sprite* getToolBar() const { return toolBar; }
    engine::Sprite* getMagicOverlay() const { return magicOverlay; }
    KORVO_Button* getMagicButton() const { return magicButton; }
    int getCurrentPen() const { return currentPen; }
    float getDrawingScale() const { return drawingScale; }
    engine::Vec2 getDrawingPosition() const { return drawingPosition; }
    bool isStencilCapable() const { return stencilCapable; }
    engine::MenuItem* getPen(int tag) const;

protected:
    PaintPageLayer() = default;

private:
    bool layOutDrawing(int key);
    bool layOutToolBar();
    bool layOutPens();
    // A tool button of the bar, in the bar's next free column.
    void placeToolButton(KORVO_Button* button);

    KORVO_MaskedPaintNode* paintNode = nullptr;
    engine::Sprite* background = nullptr;
    float drawingScale = 1.f;
    engine::Vec2 drawingPosition;
    KORVO_PopButtons* popButtons = nullptr;
    engine::Sprite* toolBar = nullptr;
    KORVO_Button* magicButton = nullptr;
    engine::Sprite* magicOverlay = nullptr;
    ScrollableMenu* penMenu = nullptr;
    ScrollableMenu* rubberMenu = nullptr;
    int currentPen = 0;
    bool stencilCapable = false;
    int toolColumn = 0;  // C: a column of the bar, in its own units
    int toolMargin = 0;  // K: the buttons' lift from the bar's bottom, in its own units
};
