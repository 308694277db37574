/*
 * Builds the home page in init() and then lives on callbacks: actions drive the lights and the
 * buttons, a timer refreshes the advert, and presses lead to other scenes, the information panel
 * or the exit box. init() first works out backgroundScale, which the placing of buttons, professor
 * and title depends on. Pictures, buttons and the professor may be null after a failed load, so
 * later code tests each pointer before use. The lights work by child tags on the puzzle button,
 * and whether the information panel is open is read from the page's children, not from a flag.
 */
#include "game/menus/GameSelectorPageLayer.h"

#include <string>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_InfoLayer.h"
#include "KORVO/KORVO_KidsControlButton2.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_Periphery.h"
#include "KORVO/KORVO_SkeletonNode.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"
#include "game/menus/ClockSeed.h"
#include "skeleton/SkeletonNode.h"

using namespace engine;

namespace {

constexpr float kProfessorY = 30.f;
constexpr float kProfessorScale = 0.7f;
constexpr float kProfessorReferenceHeight = 1080.f;
constexpr float kTitleY = 615.f;
constexpr float kSubtitleHeight = 0.045f;
constexpr float kPulseSeconds = 0.6f;
constexpr uint8_t kPulseLow = 215;
constexpr float kWobbleSeconds = 2.f;
constexpr float kWobbleDegrees = 5.f;
constexpr float kBreathSeconds = 3.f;
constexpr float kBreathRate = 2.f;
constexpr float kBreathIn = 1.08f;
constexpr float kBreathOut = 1.03f;
constexpr float kExitBoxWidthPercent = 40.f;
// The advertised picture: a badge on the other-games button's top-right corner, this much of its height.
constexpr float kAdvHeight = 0.42f;
// Fractions of the button's width and height, measured from its bottom-left corner; the badge's
// position lands there.
constexpr Vec2 kAdvAt{0.86f, 0.84f};

bool moreGamesDisabled() {
    return Settings::getInstance().getBool("MOREGAMES_DISABLED", false);
}

}  // namespace

GameSelectorPageLayer* GameSelectorPageLayer::create() {
    return initAutoreleased(new GameSelectorPageLayer());
}

GameSelectorPageLayer::~GameSelectorPageLayer() = default;

// Each axis has its own scale. On a 2048 x 1536 window with a 1024 x 768 background both are 2, so
// the puzzle button's (854, 355) lands at (1708, 710).
Vec2 GameSelectorPageLayer::designPoint(float x, float y) const {
    return {x * backgroundScale.x, y * backgroundScale.y};
}

void GameSelectorPageLayer::reportMissing(const std::string& what) const {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), what, 0);
}

Sprite* GameSelectorPageLayer::picture(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) reportMissing(file);
    return sprite;
}

// The caller creates the button and passes it in, null included, so that the missing case is
// handled here for every kind of button. The file name serves only for the report.
KORVO_Button* GameSelectorPageLayer::button(KORVO_Button* made, const std::string& file, const std::string& name,
                                            float x, float y) {
    if (!made) {
        reportMissing(file);
        return nullptr;
    }
    made->setName(name);
    // The y scale goes to both axes, so a button keeps its proportions even where the background
    // is stretched unevenly.
    made->setScale(backgroundScale.y);
    made->setAnchorPoint({0.5f, 0.5f});
    made->setPosition(designPoint(x, y));
    addChild(made, 1);
    return made;
}

bool GameSelectorPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    const Size screen = getScreenSize();

    background = picture("bg_main.jpg");
    if (background) {
        const Size size = background->getContentSize();
        // A picture without a size would mean dividing by zero; backgroundScale then stays at 1,
        // 1.
        if (size.width > 0.f && size.height > 0.f)
            backgroundScale = {screen.width / size.width, screen.height / size.height};
        background->setName("background");
        background->setScale(backgroundScale.x, backgroundScale.y);
        background->setPosition(screen.width * 0.5f, screen.height * 0.5f);
        addChild(background, 0);
    } else {
        // Without the picture the design still maps onto the window as it would have.
        backgroundScale = {screen.width / 1024.f, screen.height / 768.f};
    }

    puzzleButton =
        button(KORVO_Button::create("main_btn_puzzle.png"), "main_btn_puzzle.png", "puzzleButton", 854.f, 355.f);
    if (puzzleButton) {
        puzzleButton->setSelectorRelease(this, &GameSelectorPageLayer::puzzlesButtonClick);
        addLights();
    }
    bonesButton = button(KORVO_Button::create("main_btn_ossa.png"), "main_btn_ossa.png", "bonesButton", 149.f, 405.f);
    if (bonesButton) bonesButton->setSelectorRelease(this, &GameSelectorPageLayer::bonesButtonClick);
    otherGamesButton = button(KORVO_Button::create("main_btn_othergames.png"), "main_btn_othergames.png",
                              "otherGamesButton", 835.f, 138.f);
    if (otherGamesButton) {
        otherGamesButton->setSelectorRelease(this, &GameSelectorPageLayer::otherGamesButtonClick);
        otherGamesButton->setVisible(!moreGamesDisabled());
    }
    // The cast holds because button() returns the very pointer it was given, or null.
    settingsButton =
        static_cast<KORVO_KidsControlButton2*>(button(KORVO_KidsControlButton2::create("main_btn_settings.png"),
                                                      "main_btn_settings.png", "settingsButton", 962.f, 624.f));
    if (settingsButton) {
        // Set after button() has placed it: the position stays, but it now marks the middle of the
        // top edge, so the gear hangs down from that point.
        settingsButton->setAnchorPoint({0.5f, 1.f});
        settingsButton->setSelectorRelease(this, &GameSelectorPageLayer::infoButtonClick);
        // The information panel the gate opens takes the key; the gate must not hand it to the page.
        settingsButton->setEnabledManageKeyBackOnExit(false);
    }
    addProfessor();
    addTitles();

    // The advert is a child of the button, so it moves and hides with it, and its place and scale
    // are in the button's own units. Without the button there is neither a badge nor a refresh
    // timer.
    if (otherGamesButton) {
        adv = picture("advplaceholder.png");
        if (adv) {
            const Size button = otherGamesButton->getContentSize();
            const Size size = adv->getContentSize();
            // With a button 200 high and a picture 168 high the scale is 200 * 0.42 / 168 = 0.5.
            if (size.height > 0.f) adv->setScale(button.height * kAdvHeight / size.height);
            adv->setName("adv");
            adv->setPosition(button.width * kAdvAt.x, button.height * kAdvAt.y);
            otherGamesButton->addChild(adv, 1);
        }
        schedule([this](float dt) { updateAndReplaceAdv(dt); }, ADV_REFRESH_SECONDS, "updateAndReplaceAdv");
    }

    // Started even without a puzzle button: the cycle goes on drawing, and changeLuciCartello()
    // returns at once.
    runActionLuciCartello();
    if (settingsButton) {
        // The second skew undoes the first, so each 4 s round ends where it began and the gear
        // does not drift.
        settingsButton->runAction(
            RepeatForever::create(Sequence::create(SkewBy::create(kWobbleSeconds, kWobbleDegrees, 0.f),
                                                   SkewBy::create(kWobbleSeconds, -kWobbleDegrees, 0.f))));
    }
    if (bonesButton) {
        // Targets worked out once: the breath always returns to the same sizes.
        const float x = bonesButton->getScaleX(), y = bonesButton->getScaleY();
        // The first breath grows from the plain width; from then on the width swings between 1.08
        // and 1.03 times it, 3 s each way. The y target is the present scale, so the height stays
        // put.
        bonesButton->runAction(RepeatForever::create(
            Sequence::create(EaseInOut::create(ScaleTo::create(kBreathSeconds, kBreathIn * x, y), kBreathRate),
                             EaseInOut::create(ScaleTo::create(kBreathSeconds, kBreathOut * x, y), kBreathRate))));
    }
    KORVO_Bridge::sharedBridge()->trackScreen("Main Page");
    return true;
}

// Needs puzzleButton, so init() calls it only once the button exists. The tag is the light's
// number, by which changeLuciCartello() finds it; a missing picture leaves its tag unused and the
// other numbers unchanged.
void GameSelectorPageLayer::addLights() {
    for (int tag = 1; tag <= LIGHT_COUNT; ++tag) {
        Sprite* light = picture("main_luci" + std::to_string(tag) + "_puzzle.png");
        if (!light) continue;
        light->setName("light" + std::to_string(tag));
        // All lights share the button's bottom-left corner as origin, so their place on the sign
        // comes from the pictures themselves.
        light->setAnchorPoint({0.f, 0.f});
        light->setPosition(0.f, 0.f);
        puzzleButton->addChild(light, LIGHT_Z, tag);
        // The other lights start fully transparent rather than hidden, because the flashes work
        // through opacity alone.
        if (tag != PULSING_LIGHT) {
            light->setOpacity(0);
            continue;
        }
        light->runAction(makePulse());
    }
}

void GameSelectorPageLayer::addProfessor() {
    const Size screen = getScreenSize();
    professor = KORVO_SkeletonNode::createWithBinary("main_prof_anim.skel", "main_prof_anim.atlas");
    if (!professor) {
        reportMissing("main_prof_anim.skel");
        return;
    }
    professor->setName("professor");
    professor->setPosition(screen.width * 0.5f, backgroundScale.y * kProfessorY);
    // The size follows the window's height only: 0.7 at 1080 points, 0.35 at 540.
    professor->setScale(screen.height / kProfessorReferenceHeight * kProfessorScale);
    professor->setSelectorPressed(this, &GameSelectorPageLayer::runAnimPolliceProfessor);
    addChild(professor, 1);
    // Track 0 is shared with the thumbs-up, which replaces this loop and puts it back when it
    // completes.
    professor->getSkeleton()->setAnimation(0, "idle", true);
}

void GameSelectorPageLayer::addTitles() {
    const Size screen = getScreenSize();
    const std::string titleFile = addLocalizedSuffix("main_title", "png");
    title = picture(titleFile);
    // The subtitle is placed from the title's box, so without a title neither is shown.
    if (!title) return;
    title->setName("title");
    title->setScale(backgroundScale.y);
    title->setAnchorPoint({0.5f, 0.f});
    title->setPosition(screen.width * 0.5f, backgroundScale.y * kTitleY);
    addChild(title, 1);

    subtitle = picture(addLocalizedSuffix("main_subtitle_paleontology", "png"));
    if (!subtitle) return;
    subtitle->setName("subtitle");
    subtitle->setAnchorPoint({1.f, 1.f});
    const float height = subtitle->getContentSize().height;
    // Makes the subtitle 4.5 % of the window's height: on a window 1000 high, a picture 90 high
    // gets 1000 / 90 * 0.045 = 0.5.
    if (height > 0.f) subtitle->setScale(screen.height / height * kSubtitleHeight);
    // Hanging under the right end of the title.
    const Rect box = title->getBoundingBox();
    subtitle->setPosition(box.getMaxX(), box.getMinY());
    addChild(subtitle, 1);
}

// --- Shown --------------------------------------------------------------------------------------------

void GameSelectorPageLayer::onEnterTransitionDidFinish() {
    KORVO_PageLayer::onEnterTransitionDidFinish();
    // The wait begins when the transition is over, so the gesture and its sound do not play during
    // the slide. It runs again each time the page is entered.
    runAction(Sequence::create(DelayTime::create(PROFESSOR_DELAY),
                               CallFunc::create([this] { runAnimPolliceProfessor(nullptr); })));
}

void GameSelectorPageLayer::runAnimPolliceProfessor(Ref*) {
    if (!professor) return;
    skeleton::SkeletonNode* character = professor->getSkeleton();
    skeleton::TrackEntry* thumbsUp = character->setAnimation(0, "anim_pollice", false);
    KORVO_AudioEngine::sharedInstance()->playEffect(PROFESSOR_SOUND);
    // The sound has already started; without a track entry there is only no return to idle to
    // arrange.
    if (!thumbsUp) return;
    // A thumbs-up cut short by a new press is not the one that ends: only the last goes back to idle.
    thumbsUp->onComplete = [this, character](skeleton::TrackEntry& entry) {
        if (character->getCurrent(0) == &entry) character->setAnimation(0, "idle", true);
    };
}

// --- Signboard lights ---------------------------------------------------------------------------------

void GameSelectorPageLayer::runActionLuciCartello() {
    Random draws(ClockSeed::now());
    // The remainders give a delay of 1 to 6 s, a light from 1 to 4 and 2 or 3 flashes; a draw of
    // 9, for instance, gives 9 % 6 + 1 = 4 s.
    lightsDelay = static_cast<float>(draws.nextUInt32() % 6 + 1);
    lightIndex = static_cast<int>(draws.nextUInt32() % 4 + 1);
    blinkCount = static_cast<int>(draws.nextUInt32() % 2 + 2);
    // The flashes take at most 3 * 0.1 s and the next delay is at least 1 s, so one round's
    // flashes are over before the next begins.
    Action* cycle = Sequence::create(DelayTime::create(lightsDelay), CallFunc::create([this] { changeLuciCartello(); }),
                                     CallFunc::create([this] { runActionLuciCartello(); }));
    cycle->setTag(LIGHTS_CYCLE_TAG);
    runAction(cycle);
}

void GameSelectorPageLayer::changeLuciCartello() {
    if (!puzzleButton) return;
    Node* flash = puzzleButton->getChildByTag(lightIndex);
    Node* pulsing = puzzleButton->getChildByTag(PULSING_LIGHT);
    // Either light may be absent if its picture failed to load; this round is then skipped and
    // light 6 keeps pulsing.
    if (!flash || !pulsing) return;
    // The pulse rewrites the opacity every frame: it rests while light 6 is dark, and starts
    // again from full once the flashes are over.
    pulsing->stopActionByTag(LIGHT_PULSE_TAG);
    auto opacity = [](Node* light, uint8_t value) {
        return CallFunc::create([light, value] { light->setOpacity(value); });
    };
    // Both lists have the same timing with opposite values, so the drawn light is lit exactly
    // while light 6 is dark. Two flashes last 0.2 s in all.
    std::vector<FiniteTimeAction*> pulsingSteps, flashSteps;
    for (int i = 0; i < blinkCount; ++i) {
        pulsingSteps.insert(pulsingSteps.end(),
                            {opacity(pulsing, 0), DelayTime::create(FLASH_SECONDS), opacity(pulsing, 255)});
        flashSteps.insert(flashSteps.end(), {opacity(flash, 255), DelayTime::create(FLASH_SECONDS), opacity(flash, 0)});
    }
    // The pulse never ends and is no FiniteTimeAction, so it cannot be a step of the sequence; a
    // callback starts it as the last step.
    pulsingSteps.push_back(CallFunc::create([this, pulsing] { pulsing->runAction(makePulse()); }));
    pulsing->runAction(Sequence::createWithActions(pulsingSteps));
    flash->runAction(Sequence::createWithActions(flashSteps));
}

Action* GameSelectorPageLayer::makePulse() {
    // Fades from 255 to 215 and back in 1.2 s. The tag lets changeLuciCartello() stop this action
    // and no other on the light.
    Action* pulse = RepeatForever::create(
        Sequence::create(FadeTo::create(kPulseSeconds, kPulseLow), FadeTo::create(kPulseSeconds, 255)));
    pulse->setTag(LIGHT_PULSE_TAG);
    return pulse;
}

void GameSelectorPageLayer::updateAndReplaceAdv(float) {
    KORVO_Periphery::crossPromotionReplaceAdv();
}

// --- Buttons ------------------------------------------------------------------------------------------

bool GameSelectorPageLayer::infoPanelOpen() const {
    // Asked of the children each time, so closing the panel needs no word to the page.
    return getChildByTag(INFO_LAYER_TAG) != nullptr;
}

void GameSelectorPageLayer::puzzlesButtonClick(Ref*) {
    if (infoPanelOpen()) return;
    runScene(GameManager::SceneMain, false, TransitionSlideFromRight);
}

void GameSelectorPageLayer::bonesButtonClick(Ref*) {
    if (infoPanelOpen()) return;
    runScene(GameManager::SceneArch, false, TransitionSlideFromBottom);
}

void GameSelectorPageLayer::infoButtonClick(Ref*) {
    // Keeps a second press from putting another panel over the first.
    if (infoPanelOpen()) return;
    showInfoLayer();
    // Null both when no child has the tag and when that child is of another type.
    auto* panel = dynamic_cast<KORVO_InfoLayer*>(getChildByTag(INFO_LAYER_TAG));
    if (!panel) {
        // The gate leaves without handing the key back, expecting the panel to take it: with no
        // panel the page takes it again itself.
        setKeyBackButtonEnabled(true);
        return;
    }
    panel->setSelectorMoreGamesChanged(this, &GameSelectorPageLayer::onMoreGamesSettingsChanged);
}

void GameSelectorPageLayer::onMoreGamesSettingsChanged(Ref*) {
    // Reads the setting afresh, so the panel has to store the new value before it calls this.
    if (otherGamesButton) otherGamesButton->setVisible(!moreGamesDisabled());
}

void GameSelectorPageLayer::otherGamesButtonClick(Ref*) {
    KORVO_Periphery::crossPromotionStorePanel();
    KORVO_Bridge::sharedBridge()->trackEvent("Store", "Main", "Click", 0);
}

// --- Leaving the game -----------------------------------------------------------------------------------

void GameSelectorPageLayer::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    // exitBox still points to the last box after it has closed, so only its parent tells whether
    // it is showing. A second back key is ignored meanwhile; after closing, a new box is made.
    if (exitBox && exitBox->getParent() == this) return;
    KORVO_MessageBox* box = KORVO_MessageBox::create(KORVO_LocalizedString("exit", ""), MESSAGE_BOX_PICTURE,
                                                     kExitBoxWidthPercent, "btnok.png", "btncancel.png");
    if (!box) return;
    box->setName("exitBox");
    // Only the yes button is connected to the page, so any other way of closing the box leaves the
    // game running.
    box->setYesButtonPressedSelector(this, &GameSelectorPageLayer::messageBox_exit_result);
    box->setManageKeyBack(true);
    addChild(box, MESSAGE_BOX_Z);
    exitBox = box;
}

void GameSelectorPageLayer::messageBox_exit_result(Ref*) {
    Director::getInstance()->end();
}
