/*
 * Takes a page on and off the screen behind a two-panel curtain or an engine transition, with
 * input off meanwhile. On entry the panels start closed and slide apart, and input normally comes
 * back once they are open. Leaving goes through runScene, which raises the leaving flag, then
 * either closes the curtain before the next scene is built, or builds the scene at once and wraps
 * it in a transition. If no scene can be built, the page stays, reopens a curtain that is still in
 * place and takes input again. Entry and exit share the same panel pointers, and the panels are
 * rebuilt for each run.
 */
#include "KORVO/KORVO_PageLayer.h"

#include <string>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_GameManager.h"
#include "KORVO/KORVO_InfoLayer.h"
#include "KORVO/KORVO_Periphery.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/transitions/TransitionFlipAngular.h"
#include "engine/transitions/TransitionRotoZoom.h"
#include "engine/transitions/TransitionSlideIn.h"

using engine::Vec2;

namespace {

struct ReferenceSize {
    float width, height;
};

// The size the curtain pictures of each aspect class are drawn for.
ReferenceSize curtainReference(const engine::Size& window) {
    const std::string suffix = KORVO_GameManager::aspectSuffix(window);
    if (suffix == "_4_3") return {1024.f, 768.f};
    if (suffix == "_16_10") return {960.f, 640.f};
    if (suffix == "_16_9") return {1136.f, 640.f};
    // Any other suffix falls back to the widest reference, about 2.1 to 1.
    return {2048.f, 976.f};
}

engine::ActionInterval* easedMove(float seconds, const Vec2& to) {
    return engine::EaseInOut::create(engine::MoveTo::create(seconds, to), KORVO_PageLayer::CURTAIN_EASE_RATE);
}

// The curtain type is not handled here because runScene deals with it first. Types without a case
// flip with the right side over, and transitionDuration gives those 0.1 s.
engine::Scene* withTransition(int transition, engine::Scene* scene) {
    const float seconds = KORVO_PageLayer::transitionDuration(transition);
    using engine::SlideEdge;
    switch (transition) {
        case KORVO_PageLayer::TransitionFlipLeftOver:
            return engine::TransitionFlipAngular::create(seconds, scene, engine::FlipOrientation::LeftOver);
        case KORVO_PageLayer::TransitionRotateZoom:
            return engine::TransitionRotoZoom::create(seconds, scene);
        case KORVO_PageLayer::TransitionSlideFromLeft:
            return engine::TransitionSlideIn::create(seconds, scene, SlideEdge::Left);
        case KORVO_PageLayer::TransitionSlideFromRight:
            return engine::TransitionSlideIn::create(seconds, scene, SlideEdge::Right);
        case KORVO_PageLayer::TransitionSlideFromBottom:
            return engine::TransitionSlideIn::create(seconds, scene, SlideEdge::Bottom);
        case KORVO_PageLayer::TransitionSlideFromTop:
            return engine::TransitionSlideIn::create(seconds, scene, SlideEdge::Top);
        default:
            return engine::TransitionFlipAngular::create(seconds, scene, engine::FlipOrientation::RightOver);
    }
}

}  // namespace

KORVO_PageLayer* KORVO_PageLayer::create() {
    return engine::initAutoreleased(new KORVO_PageLayer());
}

bool KORVO_PageLayer::init() {
    if (!KORVO_Layer::init()) return false;
    EnablePageLayerAnimationOnEnter = true;
    setKeyBackButtonEnabled(false);
    auto* notifications = engine::NotificationCenter::getInstance();
    // The handlers are members of KORVO_Layer, so the target is passed as that type to match them.
    KORVO_Layer* self = this;
    notifications->addObserver(self, &KORVO_Layer::onEnterBackground, NOTIFY_ENTER_BACKGROUND);
    notifications->addObserver(self, &KORVO_Layer::onEnterForeground, NOTIFY_ENTER_FOREGROUND);
    KORVO_Periphery::crossPromotionRefreshImages();
    if (gameActionFlag) KORVO_Periphery::reportGameAction();
    return true;
}

KORVO_PageLayer::~KORVO_PageLayer() {
    // Undoes the registrations made in init, so that no notification is delivered to a destroyed
    // page.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void KORVO_PageLayer::showInfoLayer() {
    engine::Trace::recordEvent("showInfoLayer", {{"layer", getDescription()}});
    KORVO_InfoLayer* panel = KORVO_InfoLayer::create();
    if (!panel) return;
    panel->setTag(INFO_LAYER_TAG);
    addChild(panel, INFO_LAYER_Z);
}

void KORVO_PageLayer::onBtnBackClick(engine::Ref*) {
    KORVO_GameManager* manager = KORVO_GameManager::shared();
    // Without a manager the type is -1, and makeScene then fails whatever the type, so the page
    // reports the error and stays.
    runScene(manager ? manager->getMainScene() : -1, true, TransitionCurtain);
}

// The dispatcher belongs to the director, not to the page, so turning it off silences listeners
// everywhere and the state outlives a scene change. The back key goes off before the dispatcher
// and comes on after it. The trace event is recorded only when the dispatcher really changes
// state, while the back key is set on every call.
void KORVO_PageLayer::setInputEnabled(bool enabled) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!enabled) setKeyBackButtonEnabled(false);
    if (dispatcher->isEnabled() != enabled) {
        dispatcher->setEnabled(enabled);
        engine::Trace::recordEvent("dispatcher", {{"layer", getDescription()}, {"enabled", enabled}});
    }
    if (enabled) setKeyBackButtonEnabled(true);
}

float KORVO_PageLayer::transitionDuration(int transition) {
    switch (transition) {
        case TransitionCurtain:
            return CURTAIN_CLOSE_SECONDS;
        case TransitionFlipLeftOver:
        case TransitionRotateZoom:
            return 0.5f;
        case TransitionSlideFromLeft:
        case TransitionSlideFromRight:
        case TransitionSlideFromBottom:
        case TransitionSlideFromTop:
            return 1.5f;
        default:
            return 0.1f;  // 1, 4, 5 and every unknown type flip
    }
}

// --- Lifecycle ----------------------------------------------------------------------------------------

void KORVO_PageLayer::onEnter() {
    KORVO_Layer::onEnter();
    setInputEnabled(false);
    if (!EnablePageLayerAnimationOnEnter) return;
    // Without the first panel's picture there is nothing to animate, so the end step runs
    // directly; otherwise input would stay off.
    if (!configTransitionScaleAndPosition()) {
        endAnimationOnEnter();
        return;
    }
    KORVO_AudioEngine::sharedInstance()->playEffect(CURTAIN_SOUND);
    // Configuring leaves the panels open, so they are moved to the closed position here, before
    // the opening starts.
    curtainA->setPosition(curtainAClosed);
    if (curtainB) curtainB->setPosition(curtainBClosed);
    openCurtain();
}

void KORVO_PageLayer::onEnterTransitionDidFinish() {
    KORVO_Layer::onEnterTransitionDidFinish();
    // With an entrance animation, endAnimationOnEnter turns input on instead. The leaving test
    // matters because runScene overwrites the animation flag with the next page's value, so a
    // switch begun before this call could otherwise get input back halfway.
    if (!ManuallyManageKeyBackAndDispatcher && !EnablePageLayerAnimationOnEnter && !leaving) setInputEnabled(true);
}

void KORVO_PageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) onBtnBackClick(nullptr);
}

// --- The page switch ----------------------------------------------------------------------------------

void KORVO_PageLayer::runScene(int sceneType, bool animateOnEnter, int transition) {
    const nlohmann::ordered_json fields = {
        {"from", getDescription()}, {"to", sceneType}, {"animateOnEnter", animateOnEnter}, {"transition", transition}};
    if (leaving) {
        // A second switch while the first is under way would build a page nobody shows.
        engine::Trace::recordEvent("runScene ignored", fields);
        return;
    }
    engine::Trace::recordEvent("runScene", fields);
    leaving = true;
    nextSceneType = sceneType;
    setInputEnabled(false);
    // From here on the flag describes the next page: endAnimationOnExit hands it to the scene
    // factory once the curtain has closed.
    EnablePageLayerAnimationOnEnter = animateOnEnter;

    if (transition == TransitionCurtain) {
        if (!configTransitionScaleAndPosition()) {
            endAnimationOnExit();
            return;
        }
        KORVO_AudioEngine::sharedInstance()->playEffect(CURTAIN_SOUND);
        // The panel already stands at its open position, so the first move is only a short wait
        // before the closing. The callback hangs on this panel alone, since the second one may be
        // missing and the switch must happen once.
        curtainA->runAction(engine::Sequence::create(engine::MoveTo::create(CURTAIN_SETTLE_SECONDS, curtainAOpen),
                                                     easedMove(CURTAIN_CLOSE_SECONDS, curtainAClosed),
                                                     engine::CallFunc::create([this] { endAnimationOnExit(); })));
        if (curtainB) {
            curtainB->runAction(engine::Sequence::create(engine::MoveTo::create(CURTAIN_SETTLE_SECONDS, curtainBOpen),
                                                         easedMove(CURTAIN_CLOSE_SECONDS, curtainBClosed)));
        }
        return;
    }

    // The next page is built without an entrance curtain, whatever animateOnEnter says, because
    // the engine transition already brings it in.
    engine::Scene* next = makeScene(sceneType, false, "runScene");
    if (!next) {
        stayAfterFailedSwitch();
        return;
    }
    engine::Scene* shown = withTransition(transition, next);
    // If the transition object cannot be made, the new scene replaces the old one directly.
    engine::Director::getInstance()->replaceScene(shown ? shown : next);
}

void KORVO_PageLayer::endAnimationOnExit() {
    engine::Scene* next = makeScene(nextSceneType, EnablePageLayerAnimationOnEnter, "endAnimationOnExit");
    if (!next) {
        stayAfterFailedSwitch();
        return;
    }
    // The closed curtain stays on this page until the new page draws its own closed curtain.
    engine::Director::getInstance()->replaceScene(next);
}

// Returns null after logging and tracking the failure, and the callers must then undo the switch.
// A label reads, for example, "runScene: no scene of type 7 (no scene factory)".
engine::Scene* KORVO_PageLayer::makeScene(int sceneType, bool animateOnEnter, const char* caller) {
    KORVO_GameManager* manager = KORVO_GameManager::shared();
    engine::Scene* scene = manager ? manager->getScene(sceneType, animateOnEnter) : nullptr;
    if (scene) return scene;
    const std::string label = std::string(caller) + ": no scene of type " + std::to_string(sceneType) +
                              (manager ? "" : " (no scene factory)");
    engine::Log::error(getDescription(), " ", label);
    KORVO_Bridge::sharedBridge()->trackEvent("Error", "KORVO_PageLayer", label, 0);
    return nullptr;
}

void KORVO_PageLayer::stayAfterFailedSwitch() {
    // Lowered first, because runScene ignores every request while it is set.
    leaving = false;
    if (curtainA && curtainA->getParent() == this) {
        // Stops any movement still running, so that its callback cannot fire as well, and then
        // opens the panels from wherever they stand.
        curtainA->stopAllActions();
        if (curtainB) curtainB->stopAllActions();
        KORVO_AudioEngine::sharedInstance()->playEffect(CURTAIN_SOUND);
        // Tells endAnimationOnEnter to restore input even on a page that manages it itself.
        recovering = true;
        openCurtain();
        return;
    }
    removeCurtain();
    // The frame turned input off for the switch, so it turns it back on even on a page that
    // otherwise manages input itself: that page does not know the switch failed.
    setInputEnabled(true);
}

// --- The curtain ----------------------------------------------------------------------------------------

bool KORVO_PageLayer::configTransitionScaleAndPosition() {
    // Drops panels left from an entrance still under way, together with their actions; otherwise
    // their end callback could turn input on during a switch.
    removeCurtain();
    curtainA = engine::Sprite::create(KORVO_GameManager::aspectFileName("TransazioneA", "png"));
    // The first panel is required because it carries the callbacks; the second is optional, and
    // later code tests it for null.
    if (!curtainA) return false;
    curtainB = engine::Sprite::create(KORVO_GameManager::aspectFileName("TransazioneB", "png"));

    const engine::Size screen = getScreenSize();
    const ReferenceSize reference = curtainReference(screen);
    const float pictureHeight = curtainA->getContentSize().height;
    // Makes a panel fill the screen height whatever its picture's resolution. With the 1024 x 768
    // reference, a picture 1536 high gives 0.5; on a 2048 x 1536 screen both scales are then 2 *
    // 0.5 = 1. A picture of zero height uses 1 to avoid dividing by zero.
    const float fit = pictureHeight > 0.f ? reference.height / pictureHeight : 1.f;
    curtainScaleX = screen.width / reference.width * fit;
    curtainScaleY = screen.height / reference.height * fit;

    // Anchored at its right edge, the panel lies wholly left of the screen at x = 0. Closed, x
    // equals its scaled width: a panel 1100 wide then covers 0 to 1100.
    curtainA->setAnchorPoint({1.f, 0.f});
    curtainA->setScale(curtainScaleX, curtainScaleY);
    curtainAOpen = {0.f, 0.f};
    curtainAClosed = {curtainA->getBoundingBox().size.width, 0.f};
    curtainAOpenEnd = curtainAOpen;
    // Both panels start open, off the screen, until the caller moves them.
    curtainA->setPosition(curtainAOpen);
    addChild(curtainA, CURTAIN_A_Z);

    if (curtainB) {
        curtainB->setAnchorPoint({0.f, 0.f});
        curtainB->setScale(curtainScaleX, curtainScaleY);
        curtainBOpen = {screen.width, 0.f};
        // The mirror case: on a screen 2048 wide, a panel 1100 wide waits at 2048 and closes at
        // 948, its right edge on the screen's edge.
        curtainBClosed = {screen.width - curtainB->getBoundingBox().size.width, 0.f};
        curtainBOpenEnd = curtainBOpen;
        curtainB->setPosition(curtainBOpen);
        addChild(curtainB, CURTAIN_B_Z);
    }
    return true;
}

void KORVO_PageLayer::openCurtain() {
    // Only this panel's movement ends the entrance, and ending it removes both panels, so the
    // second panel's time should not be the longer one.
    curtainA->runAction(engine::Sequence::create(easedMove(CURTAIN_A_OPEN_SECONDS, curtainAOpenEnd),
                                                 engine::CallFunc::create([this] { endAnimationOnEnter(); })));
    if (curtainB) curtainB->runAction(easedMove(CURTAIN_B_OPEN_SECONDS, curtainBOpenEnd));
}

void KORVO_PageLayer::endAnimationOnEnter() {
    // A page that manages input itself must turn it on after the entrance, except when the curtain
    // reopens after a failed switch.
    if (!ManuallyManageKeyBackAndDispatcher || recovering) setInputEnabled(true);
    recovering = false;
    removeCurtain();
}

void KORVO_PageLayer::removeCurtain() {
    if (curtainA) curtainA->removeFromParentAndCleanup(true);
    if (curtainB) curtainB->removeFromParentAndCleanup(true);
    // Cleared so that a null pointer means there is no curtain, which makes a repeated call
    // harmless.
    curtainA = nullptr;
    curtainB = nullptr;
}
