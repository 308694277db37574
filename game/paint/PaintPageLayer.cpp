/*
 * Lets the player colour a drawing chosen by GameManager's key, then save it as a picture. init
 * builds the drawing, the tool bar and the pens in that order, because the later parts use the
 * paint node and the stencil answer found by the first. After that, pens, brushes and tools act on
 * the page mainly by changing the state of the one paint node. Saving may stop to ask for photo
 * permission, and a grant arrives as a notification that starts the save again.
 */
#include "game/paint/PaintPageLayer.h"

#include <algorithm>
#include <string>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_KidsControlButton2.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_MaskedPaintNode.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_NotifyResponse.h"
#include "KORVO/KORVO_PopButtons.h"
#include "engine/actions/Actions.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"
#include "game/menus/ScrollableMenu.h"

using namespace engine;

namespace {

// Indexed by tag - 1, with the same tag that picks the pen's picture, so the order here must
// follow the numbering of the pen files.
constexpr Color4B kPenColors[PaintPageLayer::PEN_COUNT] = {
    {0, 0, 0, 255},      {136, 136, 135, 255}, {57, 59, 224, 255},  {0, 153, 255, 255},
    {0, 246, 255, 255},  {255, 255, 255, 255}, {255, 255, 0, 255},  {255, 227, 69, 255},
    {255, 180, 0, 255},  {255, 12, 0, 255},    {214, 76, 150, 255}, {255, 153, 204, 255},
    {148, 101, 25, 255}, {219, 172, 109, 255}, {24, 215, 87, 255},  {0, 150, 52, 255},
};
// The answer for a tag outside the pens, and the colour set along with the rubber.
constexpr Color4B kWhite{255, 255, 255, 255};

std::string penPicture(int tag) {
    return "pen_" + std::to_string(tag) + ".png";
}

}  // namespace

PaintPageLayer* PaintPageLayer::create() {
    return initAutoreleased(new PaintPageLayer());
}

// The observer was registered with this object, so it has to go before the object does. init
// registers it as its first step, so this also fits a page whose init failed later.
PaintPageLayer::~PaintPageLayer() {
    NotificationCenter::getInstance()->removeObserver(this, KORVO_Bridge::NOTIFY_RESPONSE_MESSAGE);
}

// Tag 1 reads entry 0, black. Tag 0 and tags above PEN_COUNT give white instead of reading outside
// the table.
Color4B PaintPageLayer::penColor(int tag) {
    if (tag < 1 || tag > PEN_COUNT) return kWhite;
    return kPenColors[tag - 1];
}

// A missing background or back button is left out, but a missing drawing, tool bar, tool or pen
// makes init return false.
bool PaintPageLayer::init() {
    NotificationCenter::getInstance()->addObserver(this, &PaintPageLayer::onResponseNotified,
                                                   KORVO_Bridge::NOTIFY_RESPONSE_MESSAGE);
    // 0 means no pen is out yet, so the first selection has no previous pen to slide back.
    currentPen = 0;
    if (!KORVO_PageLayer::init()) return false;
    const int key = GameManager::sharedInstance()->getKey();
    const Size screen = getScreenSize();

    background = Sprite::create("bg_paint.jpg");
    if (background) {
        background->setScale(screen.width / background->getContentSize().width,
                             screen.height / background->getContentSize().height);
        background->setPosition(getscreenMiddle());
        background->setName("background");
        addChild(background, 0);
    }
    // Comes before the tool bar and the pens: it sets stencilCapable, which decides the bar's
    // picture and columns, and paintNode, which selectedPen uses.
    if (!layOutDrawing(key)) return false;

    if (KORVO_Button* back = KORVO_Button::create("btn_back.png")) {
        back->setScale(screen.height / back->getContentSize().height / 6.f);
        back->setAnchorPoint({0.5f, 0.5f});
        const Size size = back->getBoundingBox().size;
        back->setPosition(screen.height / 100.f + size.width / 2.f,
                          screen.height - screen.height / 100.f - size.height / 2.f);
        back->setSelectorRelease(this, &PaintPageLayer::buttonIndietroCallback);
        back->setName("backButton");
        addChild(back, 3);
    }
    if (!layOutToolBar() || !layOutPens()) return false;
    // Takes the same path as a tap, without the sound. The tap check inside lets it through
    // because a new ScrollableMenu starts with isTap true.
    if (MenuItem* start = getPen(START_PEN)) selectedPen(start, false);
    KORVO_Bridge::sharedBridge()->trackScreen("Paint Page");
    return true;
}

bool PaintPageLayer::layOutDrawing(int key) {
    const Size screen = getScreenSize();
    const std::string drawing = std::to_string(key) + "_dc.png";
    // This sprite is used for its size and is not added to the page.
    Sprite* measure = Sprite::create(drawing);
    if (!measure) return false;
    const Size size = measure->getBoundingBox().size;
    const double w = size.width, h = size.height;
    // Fits the drawing into 80% of the screen along the side that limits it. A 1000 by 500 drawing
    // on a 1000 by 800 screen has ratio 2 against 1.25, so width decides: scale 0.8, size 800 by
    // 400, corner at (100, 200).
    drawingScale = static_cast<float>(
        w / h > static_cast<double>(screen.width) / screen.height ? 0.8 * screen.width / w : 0.8 * screen.height / h);
    const Vec2 middle = getscreenMiddle();
    drawingPosition = {static_cast<float>(middle.x - w * drawingScale * 0.5),
                       static_cast<float>(middle.y - h * drawingScale * 0.5)};

    stencilCapable = KORVO_MaskedPaintNode::deviceIsStencilCapable();
    paintNode = KORVO_MaskedPaintNode::create(stencilCapable);
    if (!paintNode || !paintNode->setImageToPaint(drawing)) return false;
    paintNode->setImageScale(drawingScale);
    paintNode->setImagePosition(drawingPosition);
    // Free painting is the default. The setting holds whether the magic overlay is visible, so
    // true, also assumed when nothing is stored, means free and false means magic. The stored
    // choice is ignored on a device without stencil support.
    paintNode->setPaintModality(PaintFree);
    if (stencilCapable && !Settings::getInstance().getBool(MAGIC_SETTING, true))
        paintNode->setPaintModality(PaintMagic);
    paintNode->setBrushPredefinedType(0);
    paintNode->setBrushDimension(50.f);
    paintNode->setName("paintNode");
    addChild(paintNode, 0);
    return true;
}

bool PaintPageLayer::layOutToolBar() {
    const Size screen = getScreenSize();
    toolBar = Sprite::create(stencilCapable ? "barra_dx2.png" : "barra_dx1.png");
    if (!toolBar) return false;
    toolBar->setAnchorPoint({1.f, 0.f});
    const float barScale = screen.height / toolBar->getContentSize().height / 10.f;
    toolBar->setScale(barScale);
    toolBar->setPosition(screen.width, 0.f);
    toolBar->setName("toolBar");
    addChild(toolBar, 3);
    const Size barBox = toolBar->getBoundingBox().size;
    // The tools are children of the bar, so column and margin are kept in the bar's unscaled
    // units, cut to whole numbers. A bar picture of 800 by 200 on a screen 1000 high has scale 0.5
    // and a box of 400 by 100, which gives columns of 200 (four of them) and a margin of 20.
    toolColumn = static_cast<int>(barBox.width / (stencilCapable ? 4.f : 3.f) / barScale);
    toolMargin = static_cast<int>(static_cast<double>(barBox.height) * 0.1 / barScale);

    popButtons = KORVO_PopButtons::create();
    popButtons->setScale(0.5f);
    if (!popButtons->addButton("btn_1.png", "", "btn_1_pop.png", "", "", 1) ||
        !popButtons->addButton("btn_2.png", "", "btn_2_pop.png", "", "", 2))
        return false;
    popButtons->setAnchorPoint({0.5f, 0.5f});
    popButtons->setPosition(static_cast<float>(toolColumn / 1.6), static_cast<float>(7 * toolMargin));
    popButtons->setSelectorChangeActiveButton(this, &PaintPageLayer::selectNewBrush);
    popButtons->setSelectorMenuDisplayed(this, &PaintPageLayer::menuPopupDisplayed);
    popButtons->setSelectorMenuHidden(this, &PaintPageLayer::menuPopupHidden);
    popButtons->setDirection(CardinalUp);
    popButtons->setEnabled(true);
    popButtons->setName("popButtons");
    // Must be the bar's first child. placeToolButton picks a column from the number of children,
    // so the order of adding is the order on the bar: magic, eraser and save take columns 2, 3 and
    // 4, or eraser and save take 2 and 3 without stencil support.
    toolBar->addChild(popButtons);

    if (stencilCapable) {
        magicButton = KORVO_Button::create("magic-icon-pressed.png");
        if (!magicButton) return false;
        magicButton->setSelectorRelease(this, &PaintPageLayer::buttonMagicCallback);
        magicButton->setName("magicButton");
        placeToolButton(magicButton);
        // The button itself shows the pressed picture, and this overlay covers it while magic mode
        // is off.
        magicOverlay = Sprite::create("magic-icon.png");
        if (!magicOverlay) return false;
        magicOverlay->setAnchorPoint({0.f, 0.f});
        magicOverlay->setPosition(0.f, 0.f);
        magicOverlay->setVisible(Settings::getInstance().getBool(MAGIC_SETTING, true));
        magicOverlay->setName("magicOverlay");
        magicButton->addChild(magicOverlay);
    }
    KORVO_Button* eraser = KORVO_Button::create("Eraser-icon.png");
    KORVO_KidsControlButton2* save = KORVO_KidsControlButton2::create("save.png");
    if (!eraser || !save) return false;
    eraser->setSelectorRelease(this, &PaintPageLayer::buttonEraseCallback);
    eraser->setName("eraserButton");
    placeToolButton(eraser);
    // Asked once while building; the answer only matters when the child saves.
    KORVO_Bridge::sharedBridge()->isPhotoLibraryPermissionStatusDetermined(false);
    save->setSelectorRelease(this, &PaintPageLayer::buttonSaveCallback, true);
    save->setName("saveButton");
    placeToolButton(save);
    return true;
}

// Needs toolBar, toolColumn and toolMargin already set, and adds the button itself, so each call
// moves on by one column.
void PaintPageLayer::placeToolButton(KORVO_Button* button) {
    const double barScale = toolBar->getScaleY();
    const double barHeight = toolBar->getBoundingBox().size.height;
    // Dividing by the bar's scale cancels the scaling the button gets from its parent. With a bar
    // box 100 high at scale 0.5, a button 120 high gets scale 2: 240 in bar units, 120 on screen,
    // or 1.2 times the bar.
    button->setScale(static_cast<float>(barHeight / button->getBoundingBox().size.height / barScale * 1.2));
    button->setDiscardTouchOnAlphaChannel(false);
    button->setAnchorPoint({0.5f, 0.5f});
    const Size size = button->getBoundingBox().size;
    const auto column = static_cast<float>(toolBar->getChildrenCount() + 1);
    // The button's right edge meets the right edge of its column: column 2 of width 200 ends at
    // 400.
    button->setPosition(column * static_cast<float>(toolColumn) - size.width / 2.f,
                        size.height / 2.f + static_cast<float>(toolMargin));
    toolBar->addChild(button);
}

bool PaintPageLayer::layOutPens() {
    const Size screen = getScreenSize();
    std::vector<MenuItem*> pens;
    for (int tag = 1; tag <= RUBBER_PEN; ++tag) {
        MenuItemImage* pen = MenuItemImage::create(penPicture(tag), penPicture(tag),
                                                   [this](Ref* sender) { paintClickCallback(sender); });
        // One missing pen fails the whole page. The split below counts on the pen with tag n being
        // entry n - 1.
        if (!pen) return false;
        pen->setTag(tag);
        pen->setName("pen" + std::to_string(tag));
        pens.push_back(pen);
    }
    // One pen takes a fourteenth of the screen's height; the rubber gets the same scale.
    const float scale = screen.height / pens.front()->getBoundingBox().size.height / 14.f;

    // The colour pens scroll together, while the last pen, the rubber, gets a menu of its own and
    // stays in view.
    penMenu = ScrollableMenu::createWithArray({pens.begin(), pens.begin() + PEN_COUNT});
    if (!penMenu) return false;
    penMenu->alignVertically();
    penMenu->setScrollable(true);
    penMenu->setScale(scale);
    // Read after alignVertically, which measures the size, and after setScale, which scales it.
    const Size size = penMenu->getSize();
    const Size win = Director::getInstance()->getWinSize();
    // Long side over short side, so the orientation does not change the result.
    const float ratio = std::max(win.width, win.height) / std::min(win.width, win.height);
    // Leaves a twentieth of the height free above the column: on a screen 1000 high a column of
    // 1100 starts at -150, and -150 + 1100 is 950.
    const float startY = screen.height - size.height - screen.height / 20.f;
    if (ratio < WIDE_SCREEN_RATIO) {
        // On narrower screens the menu's origin lies beyond the right edge, on wide ones inside
        // it. For a width of 120 on a screen 1000 wide that is 1020 or 970.
        penMenu->setStartPosition(screen.width + size.width / 6.f, startY);
    } else {
        penMenu->setStartPosition(screen.width - size.width / 4.f, startY);
    }
    // Both menus share this x. The window below starts a sixth of the width further left than a
    // centred one would, which leaves room for the chosen pen to slide out. On a screen 1000 high
    // it runs from 250 to 950, where the resting column ends.
    const float penX = penMenu->getPositionX();
    // The width is Size's, already scaled: scaling it again would cut the pens on wide screens.
    penMenu->setScissorRect({penX - size.width / 2.f - size.width / 6.f, screen.height / 4.f, size.width,
                             screen.height - screen.height / 4.f - screen.height / 20.f});
    penMenu->setName("penMenu");
    addChild(penMenu, 3);

    rubberMenu = ScrollableMenu::createWithArray({pens.back()});
    if (!rubberMenu) return false;
    rubberMenu->alignVertically();
    rubberMenu->setScrollable(false);
    rubberMenu->setScale(scale);
    const Size rubberSize = rubberMenu->getSize();
    // Puts the top of the rubber's window exactly at the bottom of the pens' window, so the two
    // touch areas meet without overlapping. With that bottom at 250 and a rubber 70 high, the
    // centre is 215 and the window runs from 180 to 250.
    rubberMenu->setStartPosition(penX, penMenu->getScissorRect().getMinY() - rubberSize.height / 2.f);
    const Vec2 at = rubberMenu->getPosition();
    rubberMenu->setScissorRect({at.x - rubberSize.width / 2.f - rubberSize.width / 6.f, at.y - rubberSize.height / 2.f,
                                rubberSize.width, rubberSize.height});
    rubberMenu->setName("rubberMenu");
    addChild(rubberMenu, 3);

    // The zero-length move lifts the column above the screen before it drops in. It stops higher
    // than the rest position, so pens from further down the column show first. startPosition
    // itself is unchanged and remains the spring-back's target.
    penMenu->runAction(Sequence::create(
        MoveTo::create(0.f, {penX, screen.height}),
        EaseInOut::create(MoveTo::create(PEN_DROP_SECONDS, {penX, startY + size.height / 3.5f}), 2.f)));
    return true;
}

// Returns null for an unknown tag or while the menus are not built.
MenuItem* PaintPageLayer::getPen(int tag) const {
    if (penMenu)
        if (auto* pen = dynamic_cast<MenuItem*>(penMenu->getChildByTag(tag))) return pen;
    if (rubberMenu)
        if (auto* pen = dynamic_cast<MenuItem*>(rubberMenu->getChildByTag(tag))) return pen;
    return nullptr;
}

void PaintPageLayer::onEnter() {
    KORVO_PageLayer::onEnter();
    KORVO_Bridge::sharedBridge()->trackEvent("Start", "Paint", std::to_string(GameManager::sharedInstance()->getKey()),
                                             0);
}

// --- Pens and brushes ------------------------------------------------------------------------------------

void PaintPageLayer::selectedPen(Ref* sender, bool withSound) {
    auto* pen = dynamic_cast<MenuItem*>(sender);
    if (!pen) return;
    // A drag of the pen column that began on a pen is a scroll, not a choice; the rubber has its own menu.
    if (!penMenu->getIsTap() && pen->getTag() != RUBBER_PEN) return;
    // Played before the check for the same pen, so tapping the pen already in use still makes a
    // sound.
    if (withSound) KORVO_AudioEngine::sharedInstance()->playEffect(PEN_SOUND);
    MenuItem* previous = currentPen != 0 ? getPen(currentPen) : nullptr;
    if (previous == pen) return;

    // Ends a slide still running from an earlier choice. Tapping pens 3, 5 and 3 again quickly
    // would otherwise leave two moves pulling on pen 3.
    pen->stopAllActions();
    // The chosen pen moves left by a sixth of its width, so one 120 wide goes to x = -20. The
    // previous pen returns to 0.
    pen->runAction(MoveTo::create(PEN_SLIDE_SECONDS, {-pen->getBoundingBox().size.width / 6.f, pen->getPositionY()}));
    if (previous) {
        previous->stopAllActions();
        previous->runAction(MoveTo::create(PEN_SLIDE_SECONDS, {0.f, previous->getPositionY()}));
    }
    // Rubber mode is cleared for every pen and set again for the rubber, so changing from the
    // rubber to a colour stops the erasing.
    paintNode->setBrushRubber(false);
    Color4B color = kWhite;
    if (pen->getTag() >= 1 && pen->getTag() <= PEN_COUNT) color = penColor(pen->getTag());
    if (pen->getTag() == RUBBER_PEN) paintNode->setBrushRubber(true);
    paintNode->setBrushColor(color);
    // Updated last, because the search for the previous pen above needs the old value.
    currentPen = pen->getTag();
}

// Button tags count from 1 and brush types from 0. Another tag leaves the brush as it is.
void PaintPageLayer::selectNewBrush(Ref* sender) {
    auto* chosen = dynamic_cast<Node*>(sender);
    if (!chosen) return;
    if (chosen->getTag() == 2) paintNode->setBrushPredefinedType(1);
    if (chosen->getTag() == 1) paintNode->setBrushPredefinedType(0);
    // A new brush picture ends rubber mode; the rubber pen keeps erasing.
    if (currentPen == RUBBER_PEN) paintNode->setBrushRubber(true);
}

// Painting is off while the brush menu is open, so that choosing a brush leaves no marks on the
// drawing. menuPopupHidden must follow, or the drawing stays locked.
void PaintPageLayer::menuPopupDisplayed(Ref*) {
    paintNode->setEnablePaint(false);
}
void PaintPageLayer::menuPopupHidden(Ref*) {
    paintNode->setEnablePaint(true);
}

// --- Tools -----------------------------------------------------------------------------------------------

void PaintPageLayer::buttonMagicCallback(Ref*) {
    // The overlay exists only with stencil support, so without it there is no mode to switch.
    if (!magicOverlay) return;
    if (paintNode->getPaintModality() != PaintMagic) {
        magicOverlay->setVisible(false);
        paintNode->setPaintModality(PaintMagic);
        KORVO_AudioEngine::sharedInstance()->playEffect(MAGIC_SOUND);
    } else {
        magicOverlay->setVisible(true);
        paintNode->setPaintModality(PaintFree);
    }
    Settings& settings = Settings::getInstance();
    // Stores the overlay's visibility, the opposite of magic being on. layOutDrawing and
    // layOutToolBar read it in the same sense, so all three must change together.
    settings.setBool(MAGIC_SETTING, magicOverlay->isVisible());
    settings.flush();
}

// Nothing is erased here; the painting is cleared when the box's yes button calls
// messageBox_Erase_result.
void PaintPageLayer::buttonEraseCallback(Ref*) {
    KORVO_MessageBox* box = KORVO_MessageBox::create(KORVO_LocalizedString("deleteDraw_title", ""), "popupmessage.png",
                                                     40, "btnok.png", "btncancel.png", 50, 50, false);
    if (!box) return;
    box->setYesButtonPressedSelector(this, &PaintPageLayer::messageBox_Erase_result);
    addChild(box, MESSAGE_BOX_Z);
}

void PaintPageLayer::messageBox_Erase_result(Ref*) {
    paintNode->clearPaint();
}

void PaintPageLayer::buttonSaveCallback(Ref*) {
    KORVO_Bridge* bridge = KORVO_Bridge::sharedBridge();
    // Not decided yet: the host asks, and a grant comes back as response 4000 (onResponseNotified).
    if (!bridge->isPhotoLibraryPermissionStatusDetermined(true)) return;
    // Permission was decided and refused, so the box offers the system settings and the save ends
    // here.
    if (!bridge->hasPhotoLibraryPermission()) {
        KORVO_MessageBox* box =
            KORVO_MessageBox::create(KORVO_LocalizedString("errorSaveImg_privacy", ""), "popupmessage.png", 40,
                                     "btnok.png", "btncancel.png", 50, 50, false);
        if (!box) return;
        box->setYesButtonPressedSelector(this, &PaintPageLayer::messageBox_Privacy_OK_result);
        addChild(box, MESSAGE_BOX_Z);
        return;
    }
    showMessageBox(KORVO_LocalizedString("saveImage", ""), SAVE_BOX_SECONDS, KORVO_LocalizedString("imageSaved", ""),
                   false, false, 0);
    // The message box goes up first and the picture is made after a delay.
    runAction(Sequence::create(DelayTime::create(SAVE_DELAY_SECONDS), CallFunc::create([this] { saveScreenshot(); })));
}

void PaintPageLayer::messageBox_Privacy_OK_result(Ref*) {
    KORVO_Bridge::sharedBridge()->openSettings();
}

void PaintPageLayer::saveScreenshot() {
    const Size screen = getScreenSize();
    // The paint node renders the picture at screen size with the background, rather than the
    // window being captured with its message box. A null result sends nothing.
    std::unique_ptr<Image> picture = paintNode->renderPicture(background, screen);
    if (!picture) return;
    // The image is freed when this method returns, so the bridge may use the data pointer only
    // during the call.
    KORVO_Bridge::sharedBridge()->takeScreenshot(picture->data(), picture->byteSize(), picture->width(),
                                                 picture->height());
}

void PaintPageLayer::onResponseNotified(Ref* sender) {
    auto* response = dynamic_cast<KORVO_NotifyResponse*>(sender);
    // Runs the save from its start, so the permission is checked again. Other responses and other
    // kinds of sender are ignored.
    if (response && response->getResponse() == NotifyResponsePhotoLibraryGranted) buttonSaveCallback(this);
}

// --- The page frame --------------------------------------------------------------------------------------

void PaintPageLayer::onEnterBackground(Ref*) {
    // The painting is held in a render texture, whose contents can be lost while the app is in the
    // background, so it is saved now and loaded again on return.
    paintNode->saveRenderTexture();
}
void PaintPageLayer::onEnterForeground(Ref*) {
    paintNode->loadRenderTexture();
}

void PaintPageLayer::buttonIndietroCallback(Ref*) {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}
void PaintPageLayer::pauseBtnBackClick(Ref*) {
    runScene(GameManager::SceneMain, true, TransitionCurtain);
}

// The key opens the pause panel, whereas the back button on the page leaves at once.
void PaintPageLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) showPausePanel();
}
