/*
 * Builds a settings panel scaled to the window and carries out what its controls ask for. The init
 * step sizes a framed board first and derives the text sizes, cell width and spacing from it, so
 * these must be set before the settings cell is built. The cell is stacked from the bottom up,
 * measured, and only then used to size the scrolling list. Afterwards control comes in through
 * selectors: the switches write to the stored settings at once, while the reset goes through a
 * question box before the progress file is touched. A missing picture or label is reported to
 * analytics and ends the construction with false or null.
 */
#include "KORVO/KORVO_InfoLayer.h"

#include <algorithm>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_CheckBox.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_Periphery.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/scroll/ScrollView.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

constexpr float kBoardShare = 0.9f;      // of the window's shorter side
constexpr float kListWidth = 0.86f;      // of the board's width
constexpr float kListHeight = 0.65f;     // of the board's height
constexpr float kListBottom = 0.42f;     // below the window's middle, in board heights
constexpr float kCloseHeight = 0.12f;    // of the board's height
constexpr Vec2 kCloseAt{0.39f, 0.35f};   // from the board's middle, in board sizes
constexpr float kResetWidth = 0.6f;      // of the cell's width
constexpr float kResetTextSize = 0.48f;  // of the reset picture's height
constexpr double kSwitchWidth = 0.15;    // of the cell's width
constexpr float kIconWidth = 0.1f;       // of the cell's width
constexpr float kMusicVolume = 0.2f;
constexpr float kResetBoxWidthPercent = 40.f;
constexpr Color3B kTitleColor{96, 56, 4};
constexpr Color3B kResetTextColor{251, 252, 227};
constexpr Color4B kTextColor{0, 0, 0, 255};

}  // namespace

// The font is built on the first call and kept as a function-local static, so the returned
// reference stays valid for later callers.
const _csFont& KORVO_InfoLayer::titleFont() {
    static const _csFont font{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};
    return font;
}

const _csFont& KORVO_InfoLayer::textFont() {
    static const _csFont font{"Trebuchet MS.ttf", 0.05f, "Trebuchet MS.ttf", 0.05f};
    return font;
}

KORVO_InfoLayer* KORVO_InfoLayer::create() {
    return initAutoreleased(new KORVO_InfoLayer());
}

// The observer is registered early in init, before the first picture is loaded, and nothing else
// in the class takes it back. Without this removal the notification centre would be left with a
// registration for a destroyed panel.
KORVO_InfoLayer::~KORVO_InfoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void KORVO_InfoLayer::reportMissing(const std::string& what) const {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), what, 0);
}

// Reporting does not replace the result: the caller still receives null and has to stop building.
Sprite* KORVO_InfoLayer::picture(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) reportMissing(file);
    return sprite;
}

// The localisation key doubles as the node's name, and the bottom-left anchor lets callers stack
// labels by their lower edge. The width is where the text wraps; it is raised to at least 1, so a
// narrow cell never passes a zero or negative width, and the height of 0 is left for the text to
// decide.
KORVO_LabelTTF* KORVO_InfoLayer::label(const std::string& key, const _csFont& font, float size, bool shadow,
                                       float width) {
    KORVO_LabelTTF* made = KORVO_LabelTTF::create(KORVO_LocalizedString(key, ""), font, size, shadow,
                                                  Size{std::max(width, 1.f), 0.f}, TextHAlignment::Left);
    if (!made) {
        reportMissing(key);
        return nullptr;
    }
    made->setName(key);
    made->setAnchorPoint({0.f, 0.f});
    made->setTextColor(kTextColor);
    return made;
}

bool KORVO_InfoLayer::init() {
    if (!KORVO_PanelLayer::init()) return false;
    const Size screen = getScreenSize();
    editing = false;
    NotificationCenter::getInstance()->addObserver(this, &KORVO_InfoLayer::onResponseMessage, NOTIFY_RESPONSE_MESSAGE);

    Node* board = Node::create();
    board->setName("panelNode");
    board->setContentSize(screen);
    board->setAnchorPoint({0.5f, 0.5f});
    addChild(board);
    setPanelNode(board);

    background = picture("back_info.png");
    if (!background) return false;
    // Both sides are checked because the scale below divides by one or the other, depending on the
    // window's orientation.
    const Size art = background->getContentSize();
    if (art.width <= 0.f || art.height <= 0.f) return false;
    // The shorter side of the window sets the scale. In a 1024 x 768 window with art 1000 high it
    // is 768 / 1000 * 0.9 = 0.6912, giving a board 691.2 high; a square window takes the width
    // branch.
    const float scale = screen.width > screen.height ? screen.height / art.height * kBoardShare
                                                     : screen.width / art.width * kBoardShare;
    background->setName("background");
    background->setScale(scale);
    background->setPosition(getscreenMiddle());
    board->addChild(background, 0);
    // Measured after scaling, so everything derived from it follows the board as shown. A board
    // 691.2 high gives a text size of about 26.3 and a title size of about 31.1.
    const Size boardSize = background->getBoundingBox().size;
    textSize = boardSize.height * 38.f / 1000.f;
    titleSize = boardSize.height * 45.f / 1000.f;

    cellWidth = boardSize.width * kListWidth;
    scrollView = ScrollView::create({cellWidth, boardSize.height * kListHeight});
    scrollView->setName("scrollView");
    scrollView->setDirection(ScrollView::Direction::Vertical);
    // The height is provisional; it is set again once the cell has been built and measured.
    scrollView->setContainerSize({cellWidth, 0.f});
    // The view starts 0.42 board heights below the middle and is 0.65 high, so its top ends 0.23
    // above the middle.
    scrollView->setPosition(screen.width / 2.f - cellWidth / 2.f, screen.height / 2.f - kListBottom * boardSize.height);
    board->addChild(scrollView, 1);

    // Margin is the horizontal spacing, 2% of the cell's width, and gap the vertical one, 48% of
    // the title size. createPanelSettings reads both.
    margin = 2.f * cellWidth / 100.f;
    gap = titleSize * 48.f / 100.f;

    // Same place and scale as the background, but at z 2 above the list's z 1, so the bars are
    // drawn over the scrolling cell.
    Sprite* bars = picture("barre_info.png");
    if (!bars) return false;
    bars->setName("bars");
    bars->setPosition(background->getPosition());
    bars->setScale(scale);
    board->addChild(bars, 2);

    // The other cells of the list (credits, newsletter, rating) are not part of this build: the
    // list holds the settings cell alone, stacked from the bottom like every cell.
    settingsCell = createPanelSettings();
    if (!settingsCell) return false;
    settingsCell->setPosition(0.f, gap);
    scrollView->addChild(settingsCell);
    const float contentHeight = gap + settingsCell->getBoundingBox().size.height + gap;
    scrollView->setContainerSize({cellWidth, contentHeight});
    // Aligns the top of the content with the top of the view. With a view 450 high and content 600
    // high the offset is -150, which leaves the lowest 150 below the view.
    scrollView->setContentOffset({0.f, scrollView->getViewSize().height - contentHeight}, false);

    closeButton = KORVO_Button::create("info_close_btn.png", "", "");
    if (!closeButton) {
        reportMissing("info_close_btn.png");
        return false;
    }
    closeButton->setName("closeButton");
    closeButton->setNoSound(true);
    closeButton->setAnchorPoint({0.5f, 0.5f});
    const float closeHeight = closeButton->getContentSize().height;
    if (closeHeight > 0.f) closeButton->setScale(boardSize.height * kCloseHeight / closeHeight);
    const Vec2 middle = background->getPosition();
    closeButton->setPosition(middle.x + kCloseAt.x * boardSize.width, middle.y + kCloseAt.y * boardSize.height);
    // The cast gives the target the same class as the method pointer, which belongs to the base
    // panel.
    closeButton->setSelectorPressed(Selector(static_cast<KORVO_PanelLayer*>(this), &KORVO_PanelLayer::onBtnCloseClick));
    board->addChild(closeButton, CLOSE_BUTTON_Z);

    // Sent last, so a panel whose construction failed is not counted as a screen view.
    KORVO_Bridge::sharedBridge()->trackScreen("InfoLayer");
    return true;
}

// Stacks the parts from the bottom up, with y as the lower edge of the next one, so the code order
// is the reverse of the reading order. It relies on cellWidth, margin, gap and both text sizes
// being set already. The finished cell is returned unattached; the caller places it.
Node* KORVO_InfoLayer::createPanelSettings() {
    Settings& settings = Settings::getInstance();
    auto* cell = Scale9Sprite::create("cella_info.png");
    if (!cell) {
        reportMissing("cella_info.png");
        return nullptr;
    }
    cell->setName("settingsCell");
    cell->setAnchorPoint({0.f, 0.f});
    float y = gap;

    // When the reset is not offered, resetButton stays null and the switches start at the bottom
    // gap.
    if (settings.getBool("INFORESET_ENABLED", true)) {
        resetButton = KORVO_Button::create("infobuttonbig.png", "infobuttonbig_down.png", "");
        if (!resetButton) {
            reportMissing("infobuttonbig.png");
            return nullptr;
        }
        resetButton->setName("resetButton");
        resetButton->setNoSound(true);
        const Size picture = resetButton->getContentSize();
        resetButton->setFontDimension(static_cast<int>(picture.height * kResetTextSize));
        resetButton->setLabelColor(kResetTextColor);
        resetButton->setText(KORVO_LocalizedString("btn_reset", ""));
        resetButton->setAnchorPoint({0.5f, 0.f});
        // Brings the button to 60% of the cell's width: a picture 600 wide in a cell 800 wide is
        // scaled by 0.8 to 480.
        if (picture.width > 0.f) resetButton->setScale(cellWidth / picture.width * kResetWidth);
        resetButton->setPosition(cellWidth / 2.f, y);
        resetButton->setSelectorRelease(this, &KORVO_InfoLayer::buttonResetClick);
        cell->addChild(resetButton, 1);
        // The bounding box includes the scale, unlike the content size read above, so y advances
        // by the height as shown.
        y += resetButton->getBoundingBox().size.height + gap;

        KORVO_LabelTTF* explanation = label("reset_map", textFont(), textSize, false, cellWidth - 2.f * margin);
        if (!explanation) return nullptr;
        explanation->setPosition(margin, y);
        cell->addChild(explanation, 1);
        y += explanation->getBoundingBox().size.height + gap;
    }

    // The switches first: each row is as tall as the taller of its text and its switch, and its
    // text wraps short of the switch, so that neither runs into the other.
    auto makeSwitch = [this](const char* name, bool on) -> KORVO_CheckBox* {
        KORVO_CheckBox* made = KORVO_CheckBox::create("switch_off.png", "switch_on.png", on);
        if (!made) {
            reportMissing("switch_off.png");
            return nullptr;
        }
        made->setName(name);
        const double width = made->getContentSize().width;
        if (width > 0.0) made->setScale(static_cast<float>(kSwitchWidth * static_cast<double>(cellWidth) / width));
        // Anchored at the bottom right, so a row can place the switch by its right edge, one
        // margin in from the cell's side.
        made->setAnchorPoint({1.f, 0.f});
        return made;
    };
    // The settings store "disabled" while a switch shows "on", hence the negation. A setting never
    // stored reads as false and the switch starts on.
    sfxSwitch = makeSwitch("sfxSwitch", !settings.getBool("SFX_DISABLED", false));
    musicSwitch = makeSwitch("musicSwitch", !settings.getBool("MUSIC_DISABLED", false));
    if (!sfxSwitch || !musicSwitch) return nullptr;
    // One measurement serves both rows, since both switches use the same pictures and are scaled
    // to the same width.
    const Size switchSize = sfxSwitch->getBoundingBox().size;
    // Three margins: left of the text, between text and switch, and right of the switch. A cell
    // 800 wide has margins of 16 and a switch of 120, leaving 632 for the text.
    const float rowTextWidth = cellWidth - 3.f * margin - switchSize.width;

    // Captures y by reference and moves it up past the finished row, so the order of the calls
    // fixes the order on screen: effects below, music above.
    auto row = [&](const char* key, KORVO_CheckBox* toggle, void (KORVO_InfoLayer::*changed)(Ref*)) {
        KORVO_LabelTTF* text = label(key, textFont(), textSize, false, rowTextWidth);
        if (!text) return false;
        // With a text 30 high and a switch 60 high the row is 60 high; the text is raised by 15
        // and the switch by 0.
        const float height = std::max(text->getBoundingBox().size.height, switchSize.height);
        // The text sits level with the middle of its switch.
        text->setPosition(margin, y + (height - text->getBoundingBox().size.height) / 2.f);
        cell->addChild(text, 1);
        toggle->setPosition(cellWidth - margin, y + (height - switchSize.height) / 2.f);
        toggle->setSelectorPressed(this, changed);
        cell->addChild(toggle, 1);
        y += height + gap;
        return true;
    };
    if (!row("config_suoni", sfxSwitch, &KORVO_InfoLayer::switchEffettiSonoriChanged)) return nullptr;
    if (!row("config_musica", musicSwitch, &KORVO_InfoLayer::switchMusicaChanged)) return nullptr;

    Sprite* icon = picture("icon_gear.png");
    if (!icon) return nullptr;
    icon->setName("icon");
    const float iconWidth = icon->getContentSize().width;
    if (iconWidth > 0.f) icon->setScale(cellWidth / iconWidth * kIconWidth);
    icon->setAnchorPoint({0.f, 0.f});
    icon->setPosition(margin, y);
    cell->addChild(icon, 1);
    // Taken after scaling and positioning, because the heading is placed and wrapped against the
    // icon's final box.
    const Rect iconBox = icon->getBoundingBox();
    y += iconBox.size.height + gap;

    KORVO_LabelTTF* heading =
        label("titolo_setting", titleFont(), titleSize, true, cellWidth - iconBox.size.width - 3.f * margin);
    if (!heading) return nullptr;
    heading->setTextColor({kTitleColor.r, kTitleColor.g, kTitleColor.b, 255});
    // Level with the middle of the icon.
    heading->setPosition(iconBox.getMaxX() + margin,
                         iconBox.getMinY() + (iconBox.size.height - heading->getBoundingBox().size.height) / 2.f);
    cell->addChild(heading, 1);

    // The frame gets its size last, when y holds the full height including the gap above the icon.
    cell->setContentSize({cellWidth, y});
    return cell;
}

// --- Settings -------------------------------------------------------------------------------------------

void KORVO_InfoLayer::switchEffettiSonoriChanged(Ref*) {
    // Read before the switch flips: pressing an "on" switch turns the effects off, silently.
    Settings& settings = Settings::getInstance();
    // The old state is stored without negation: a switch that was on gives "disabled" true, the
    // state it is about to show.
    settings.setBool("SFX_DISABLED", sfxSwitch->getChecked());
    settings.flush();
}

// The music changes at once as well as being stored for the next time the cell is built. As with
// the effects, the checked state is the one before the press.
void KORVO_InfoLayer::switchMusicaChanged(Ref*) {
    const bool wasOn = musicSwitch->getChecked();
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    if (wasOn) {
        audio->stopBackgroundMusic();
    } else {
        audio->playBackgroundMusic("maintheme.mp3", true);
        audio->setBackgroundMusicVolume(kMusicVolume);
    }
    Settings& settings = Settings::getInstance();
    settings.setBool("MUSIC_DISABLED", wasOn);
    settings.flush();
}

// Only asks; nothing is deleted until the yes button's selector runs. The box is a child of the
// panel itself, at a z-order above the board, so it covers the list and the close button.
void KORVO_InfoLayer::buttonResetClick(Ref*) {
    KORVO_MessageBox* box =
        KORVO_MessageBox::create(KORVO_LocalizedString("are_you_sure", ""), MESSAGE_BOX_PICTURE, kResetBoxWidthPercent,
                                 "btnok.png", "btncancel.png", 50.f, 50.f, false);
    if (!box) return;
    box->setName("resetBox");
    box->setYesButtonPressedSelector(this, &KORVO_InfoLayer::messageBox_ResetMap_result);
    addChild(box, RESET_BOX_Z);
}

void KORVO_InfoLayer::messageBox_ResetMap_result(Ref*) {
    if (KORVO_Bridge::sharedBridge()->existFile(PROGRESS_FILE)) {
        FileUtils& files = FileUtils::getInstance();
        // A failed deletion leaves the progress as it was.
        files.removeFile(files.getWritablePath() + PROGRESS_FILE);
    }
    // Called whether or not there was a file to delete, so the listener hears of every confirmed
    // reset.
    resetMapSelector(this);
}

void KORVO_InfoLayer::onResponseMessage(Ref*) {
    KORVO_Periphery::infoLayerResponse();
}

// --- Closing ----------------------------------------------------------------------------------------------

void KORVO_InfoLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key == KeyCode::Back && editing) {
        editing = false;
        return;
    }
    // Releases not consumed above must reach the base panel, which handles closing by the back
    // key.
    KORVO_PanelLayer::onKeyReleased(key, event);
}

// The preference call comes before the base class's own exit work, which must still run.
void KORVO_InfoLayer::onExit() {
    KORVO_Periphery::infoLayerAnalyticsPreference();
    KORVO_PanelLayer::onExit();
}
