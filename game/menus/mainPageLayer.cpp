/*
 * Builds the menu page with its pieces outside or at the edge of the window, then glides them to
 * their resting places. init sizes everything from the window, lays the buttons out in rows by tag
 * and starts two independent chains of actions: the entrance and the blinking. A tapped button's
 * tag becomes GameManager's key before the puzzle scene starts, while the back button moves the
 * pieces out again as the previous scene slides in. A picture that failed to load leaves a null
 * member or a missing tag, which the later steps check for.
 */
#include "game/menus/mainPageLayer.h"

#include <array>
#include <string>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_GameManager.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_Periphery.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"
#include "game/menus/ClockSeed.h"

using namespace engine;

namespace {

constexpr float kTitleHeight = 0.14f;     // of the window's height
constexpr float kSubtitleHeight = 0.06f;  // of the window's height
constexpr float kBackHeight = 1.f / 6.f;  // of the window's height
constexpr float kEdge = 0.01f;            // the back button's distance from the edges, of H
constexpr float kSettledY = 0.98f;        // the title's top, of H
// Multiplied by backgroundScale.y when used, so a vertical scale of 1.5 puts the professor 45
// points up.
constexpr float kProfessorY = 30.f;       // design points of the background
// runEntrance moves the menu left by exactly W, so a start at 1.04 W ends at 0.04 W, and a start
// at W ends at 0.
constexpr float kWideShift = 1.04f;       // where the menu starts on the widest screens, of W
constexpr float kColumns = 7.f;
// The aspect ratios from which the buttons get narrower (the aspect classes' own thresholds).
constexpr float kRatio16_9 = 1.69f;
constexpr float kRatio18_9 = 1.92f;

}  // namespace

mainPageLayer* mainPageLayer::create() {
    return initAutoreleased(new mainPageLayer());
}

void mainPageLayer::reportMissing(const std::string& what) const {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), what, 0);
}

// Returns null after reporting, so callers test the result. Buttons and touch objects come from
// other factories and call reportMissing themselves.
Sprite* mainPageLayer::picture(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) reportMissing(file);
    return sprite;
}

float mainPageLayer::scaleDivisorFor(const Size& window) {
    const float ratio = KORVO_GameManager::aspectRatio(window);
    if (ratio >= kRatio18_9) return 9.5f;
    if (ratio >= kRatio16_9) return 9.f;
    return 8.f;
}

// The four rows together hold each tag from 1 to 18 exactly once; a tag left out would never be
// positioned. Rows count from 1, and a row out of range gives an empty list. The lists are static,
// so the returned reference stays valid.
const std::vector<int>& mainPageLayer::rowTags(int row) {
    static const std::array<std::vector<int>, ROW_COUNT> rows{{
        {2, 10, 11, 15},
        {5, 6, 7, 8, 9},
        {17, 1, 3, 18, 12},
        {13, 14, 16, 4},
    }};
    static const std::vector<int> none;
    return row >= 1 && row <= ROW_COUNT ? rows[static_cast<size_t>(row - 1)] : none;
}

// The order matters: the background sets the scale used for the professor, the title's place sets
// the subtitle's, and runEntrance reads the starting positions of them all.
bool mainPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;

    background = picture("bg_main_puzzle.jpg");
    if (background) {
        const Size size = background->getContentSize();
        // The axes scale separately, so the picture fills the window even if its proportions
        // change: 1024 by 768 in a window of 2048 by 1152 gives 2 and 1.5.
        if (size.width > 0.f && size.height > 0.f) backgroundScale = {W / size.width, H / size.height};
        background->setName("background");
        background->setScale(backgroundScale.x, backgroundScale.y);
        background->setPosition(W / 2.f, H / 2.f);
        addChild(background, 0);
    } else {
        // Without the picture the page assumes a 1024 by 768 design, so the professor still gets a
        // sensible scale.
        backgroundScale = {W / 1024.f, H / 768.f};
    }

    title = picture(addLocalizedSuffix("main_title", "png"));
    if (title) {
        title->setName("title");
        title->setAnchorPoint({0.5f, 1.f});
        const float height = title->getContentSize().height;
        if (height > 0.f) title->setScale(H / height * kTitleHeight);
        // The anchor is the top edge. In a window 1000 high the title is 140 high, so its top
        // starts at 1280 and its bottom at 1140, out of sight.
        title->setPosition(W / 2.f, H + 2.f * title->getBoundingBox().size.height);
        addChild(title, 0);
    }
    // The same picture in every language: it holds no words.
    subtitle = picture("main_subtitle_puzzle.png");
    if (subtitle) {
        subtitle->setName("subtitle");
        subtitle->setAnchorPoint({0.5f, 1.f});
        const float height = subtitle->getContentSize().height;
        if (height > 0.f) subtitle->setScale(H / height * kSubtitleHeight);
        subtitle->setPosition(W / 2.f, title ? title->getBoundingBox().getMinY() : H);
        addChild(subtitle, 0);
    }

    backButton = KORVO_Button::create("btn_back.png");
    if (backButton) {
        backButton->setName("backButton");
        const float height = backButton->getContentSize().height;
        if (height > 0.f) backButton->setScale(H / height * kBackHeight);
        backButton->setAnchorPoint({0.5f, 0.5f});
        const Size box = backButton->getBoundingBox().size;
        backButton->setPosition(H * kEdge + box.width / 2.f, H + box.height + H * kEdge);
        backButton->setSelectorRelease(this, &mainPageLayer::buttonIndietroClick);
        addChild(backButton, 1);
    } else {
        reportMissing("btn_back.png");
    }

    professor = KORVO_TouchObject::create("mainPuzzle_prof.png");
    if (professor) {
        professor->setName("professor");
        professor->setScale(backgroundScale.y);
        professor->setAnchorPoint({1.f, 0.f});
        professor->setPosition(W, backgroundScale.y * kProfessorY);
        addChild(professor, 1);
        professorEyes = KORVO_TouchObject::create("mainPuzzle_prof_occhi.png");
        if (professorEyes) {
            professorEyes->setName("professorEyes");
            professorEyes->setScale(backgroundScale.y);
            professorEyes->setAnchorPoint({1.f, 1.f});
            // The top right corners of both pictures meet. getContentSize is unscaled, hence the
            // factor: a professor 400 high at scale 1.5 stands at 45, and the eyes' top goes to
            // 645.
            professorEyes->setPosition(
                professor->getPositionX(),
                professor->getPositionY() + professor->getContentSize().height * backgroundScale.y);
            professorEyes->setVisible(false);
            addChild(professorEyes, 2);
        } else {
            reportMissing("mainPuzzle_prof_occhi.png");
        }
    } else {
        reportMissing("mainPuzzle_prof.png");
    }

    dinosaurMenu = Menu::create();
    dinosaurMenu->setName("dinosaurMenu");
    for (int i = 1; i <= DINOSAUR_COUNT; ++i) {
        const std::string file = "btn" + std::to_string(i) + ".png";
        MenuItemImage* item = MenuItemImage::create(file, file, Selector(this, &mainPageLayer::menuButtonPressed));
        if (!item) {
            reportMissing(file);
            // Skipping leaves this tag without an item, and its place in the row stays empty.
            continue;
        }
        item->setName(file);
        item->setTag(i);
        dinosaurMenu->addChild(item);
    }
    // The whole menu starts one window to the right of where it ends.
    dinosaurMenu->setPosition(KORVO_GameManager::aspectRatio(screen) >= kRatio18_9 ? kWideShift * W : W, 0.f);
    addChild(dinosaurMenu, 1);
    createButtonsMenu(dinosaurMenu->getChildren());

    runActionProfessor();
    // runActionProfessor has just raised the counter to 1 if there are eyes. Back at 0, the third
    // blink is the double one; from 1 it would be the second.
    blinkCounter = 0;
    runEntrance();
    return true;
}

// Needs the starting positions set by init. All pieces share one delay and one duration, so they
// arrive together, fast at first and then slowing.
void mainPageLayer::runEntrance() {
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    auto glide = [](Node* node, Vec2 to) {
        node->runAction(Sequence::create(DelayTime::create(ENTRANCE_DELAY),
                                         EaseExponentialOut::create(MoveTo::create(ENTRANCE_SECONDS, to))));
    };
    if (title) glide(title, {title->getPositionX(), kSettledY * H});
    if (subtitle) {
        const float titleHeight = title ? title->getBoundingBox().size.height : 0.f;
        glide(subtitle, {title ? title->getPositionX() : W / 2.f, kSettledY * H - titleHeight});
    }
    glide(dinosaurMenu, {dinosaurMenu->getPositionX() - W, dinosaurMenu->getPositionY()});
    if (backButton) {
        glide(backButton, {backButton->getPositionX(), H - H * kEdge - backButton->getBoundingBox().size.height / 2.f});
    }
}

// --- The rows -------------------------------------------------------------------------------------------

void mainPageLayer::createButtonsMenu(const std::vector<Node*>& items) {
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    // Divisor and spacing must be set before the rows are placed, as setRowButtonsPosition reads
    // both.
    buttonScaleDivisor = scaleDivisorFor(screen);
    buttonSpacing = W / kColumns;
    for (Node* item : items) {
        const float width = item->getContentSize().width;
        if (width > 0.f) item->setScale(W / width / buttonScaleDivisor);
    }
    const float s = buttonSpacing;
    // With W = 1400 and H = 840 the step is 200, the rows stand at y = 540, 400, 260 and 120, and
    // their first buttons are centred at x = 200, 100, 200 and 300.
    setRowButtonsPosition(1, s / 2.f, H / 7.f + 3.f * H / 6.f);
    setRowButtonsPosition(2, 0.f, H / 7.f + 2.f * H / 6.f);
    setRowButtonsPosition(3, s / 2.f, H / 7.f + H / 6.f);
    setRowButtonsPosition(4, s, H / 7.f);
}

MenuItem* mainPageLayer::itemWithTag(int tag) const {
    return dinosaurMenu ? dynamic_cast<MenuItem*>(dinosaurMenu->getChildByTag(tag)) : nullptr;
}

// x is the left edge of the first column, so the first centre lies half a step further right.
void mainPageLayer::setRowButtonsPosition(int row, float x, float y) {
    const float W = getScreenSize().width;
    float at = x + buttonSpacing / 2.f;
    for (int tag : rowTags(row)) {
        if (MenuItem* item = itemWithTag(tag)) {
            const float width = item->getContentSize().width;
            if (width > 0.f) item->setScale(W / width / buttonScaleDivisor);
            item->setPosition(at, y);
        }
        // Advances even when the item is missing, so the others keep their columns.
        at += buttonSpacing;
    }
}

// --- Choosing and leaving ------------------------------------------------------------------------------

void mainPageLayer::menuButtonPressed(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    KORVO_AudioEngine::sharedInstance()->playEffect(TAP_SOUND);
    // Stored before the scene change, since a page may read the key while it is being built, as
    // PaintPageLayer::init does.
    GameManager::sharedInstance()->setKey(item->getTag());
    runScene(GameManager::ScenePuzzle, true, TransitionCurtain);
}

void mainPageLayer::buttonIndietroClick(Ref*) {
    if (isLeaving()) return;
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    // Items are disabled so that no puzzle can be chosen while the page slides out.
    for (Node* child : dinosaurMenu->getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child)) item->setEnabled(false);
    if (backButton) backButton->removeFromDispatcher();

    auto leave = [](Node* node, Vec2 to) {
        node->runAction(EaseExponentialIn::create(MoveTo::create(EXIT_SECONDS, to)));
    };
    const float titleHeight = title ? title->getBoundingBox().size.height : 0.f;
    if (title) leave(title, {title->getPositionX(), H + 2.f * titleHeight});
    if (subtitle) leave(subtitle, {title ? title->getPositionX() : W / 2.f, H + titleHeight});
    // From its settled place this returns the menu to where init put it.
    leave(dinosaurMenu, {dinosaurMenu->getPositionX() + W, dinosaurMenu->getPositionY()});
    if (backButton) {
        leave(backButton, {backButton->getPositionX(),
                           backButton->getPositionY() + backButton->getBoundingBox().size.height + H * kEdge});
    }
    runScene(GameManager::SceneGameSelector, false, TransitionSlideFromLeft);
}

void mainPageLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) buttonIndietroClick(nullptr);
}

void mainPageLayer::onEnterTransitionDidFinish() {
    KORVO_PageLayer::onEnterTransitionDidFinish();
    KORVO_Periphery::popupsChooseAndShow();
}

// --- The professor's blinks ------------------------------------------------------------------------------

void mainPageLayer::runActionProfessor() {
    if (!professorEyes) return;
    const uint32_t r = Random(ClockSeed::now()).nextUInt32();
    ++blinkCounter;
    // The remainder of an unsigned number is 0 to 4, so the wait is 3 to 7 whole seconds; r = 12
    // gives 5. The last step calls this method again, which keeps the chain going.
    professorEyes->runAction(Sequence::create(DelayTime::create(static_cast<float>(r % 5 + 3)),
                                              CallFunc::create([this] { openCloseEyes(); }),
                                              CallFunc::create([this] { runActionProfessor(); })));
}

// Each call flips the eyes. A normal blink is two calls: show, then hide after BLINK_SECONDS. On
// the third blink the counter has reached 3 by the time the eyes hide, so one more show and hide
// follow.
void mainPageLayer::openCloseEyes() {
    if (!professorEyes) return;
    professorEyes->setVisible(!professorEyes->isVisible());
    const bool doubleBlink = blinkCounter == 3;
    if (professorEyes->isVisible() || doubleBlink) {
        professorEyes->runAction(
            Sequence::create(DelayTime::create(BLINK_SECONDS), CallFunc::create([this] { openCloseEyes(); })));
    }
    // Starting again from -1 rather than 0 makes the later double blinks come every fourth time:
    // the third, the seventh, the eleventh.
    if (doubleBlink) blinkCounter = -1;
}
