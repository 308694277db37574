#include "KORVO/KORVO_PanelLayer.h"

#include <algorithm>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

// Overlays between their entering and their leaving, in the order they came.
std::vector<KORVO_Layer*>& shownOverlays() {
    static std::vector<KORVO_Layer*> overlays;
    return overlays;
}

bool drawnBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

void traceOverlay(const KORVO_Layer* overlay, const char* action) {
    Trace::recordEvent("overlay",
                       {{"action", action}, {"class", overlay->getDescription()}, {"tag", overlay->getTag()}});
}

// The front-most overlay on `parent` holds the back key, the others and the parent do not; with
// no overlay left the parent gets it back.
void giveBackKeyToFrontMost(KORVO_Layer* parent) {
    std::vector<KORVO_Layer*> overlays = KORVO_PanelLayer::overlaysOn(parent);
    if (overlays.empty()) {
        parent->setKeyBackButtonEnabled(true);
        return;
    }
    parent->setKeyBackButtonEnabled(false);
    for (KORVO_Layer* overlay : overlays) overlay->setKeyBackButtonEnabled(overlay == overlays.back());
}

}  // namespace

std::vector<KORVO_Layer*> KORVO_PanelLayer::overlaysOn(const Node* parent) {
    std::vector<KORVO_Layer*> on;
    for (KORVO_Layer* overlay : shownOverlays())
        if (overlay->getParent() == parent) on.push_back(overlay);
    std::stable_sort(on.begin(), on.end(), drawnBefore);
    return on;
}

void KORVO_PanelLayer::overlayShown(KORVO_Layer* overlay) {
    auto& overlays = shownOverlays();
    if (std::find(overlays.begin(), overlays.end(), overlay) == overlays.end()) overlays.push_back(overlay);
    traceOverlay(overlay, "shown");
    if (auto* parent = dynamic_cast<KORVO_Layer*>(overlay->getParent()))
        giveBackKeyToFrontMost(parent);
    else
        overlay->setKeyBackButtonEnabled(true);
}

void KORVO_PanelLayer::overlayLeaving(KORVO_Layer* overlay, bool handBack) {
    std::erase(shownOverlays(), overlay);
    traceOverlay(overlay, "removed");
    auto* parent = dynamic_cast<KORVO_Layer*>(overlay->getParent());
    if (!handBack) {
        // The parent stays deaf, but an overlay this one leaves behind (one it opened, say) is
        // still on screen and must hear the key, or nothing would close it.
        if (!parent || !parent->isRunning()) return;
        std::vector<KORVO_Layer*> overlays = overlaysOn(parent);
        if (overlays.empty()) return;
        overlay->setKeyBackButtonEnabled(false);
        for (KORVO_Layer* other : overlays) other->setKeyBackButtonEnabled(other == overlays.back());
        return;
    }
    overlay->setKeyBackButtonEnabled(false);
    // A parent that is leaving too (its page is going) has no use for the key.
    if (parent && parent->isRunning()) giveBackKeyToFrontMost(parent);
}

// --- Set-up -------------------------------------------------------------------------------------------

KORVO_PanelLayer* KORVO_PanelLayer::create() {
    return initAutoreleased(new KORVO_PanelLayer());
}

bool KORVO_PanelLayer::init() {
    if (!KORVO_Layer::init()) return false;
    enableSingleTouch(DispatchByNode);
    const Size screen = getScreenSize();
    setContentSize(screen);
    TurnDownVolume = false;
    EnablePanelAnimationOnEnter = true;

    bckGray = Sprite::create(filename_back_gray);
    if (!bckGray) {
        KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), filename_back_gray, 0);
        return false;
    }
    const Size veil = bckGray->getContentSize();
    if (veil.width > 0.f && veil.height > 0.f)
        bckGray->setScale(screen.width / veil.width, screen.height / veil.height);
    bckGray->setPosition(getscreenMiddle());
    bckGray->setOpacity(0);
    addChild(bckGray);

    PositionPanelOut = {getscreenMiddle().x, -screen.height};
    PositionPanelIn = getscreenMiddle();
    return true;
}

// --- Shown and leaving ------------------------------------------------------------------------------------

void KORVO_PanelLayer::onEnter() {
    KORVO_Layer::onEnter();
    if (panelNode) panelNode->setPosition(PositionPanelOut);
    if (EnablePanelAnimationOnEnter) runAnimationOnEnter();
    if (TurnDownVolume) {
        Settings& settings = Settings::getInstance();
        KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
        if (!settings.getBool("MUSIC_DISABLED", false)) audio->setBackgroundMusicVolume(TURNED_DOWN_VOLUME);
        if (!settings.getBool("SFX_DISABLED", false)) audio->setEffectsVolume(TURNED_DOWN_VOLUME);
        volumeTurnedDown = true;
    }
    overlayShown(this);
    NotificationCenter::getInstance()->postNotification(KORVO_TouchObject::NOTIFY_DISABLE_PROPAGATE_EVENT);
}

void KORVO_PanelLayer::restoreVolume() const {
    Settings& settings = Settings::getInstance();
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    if (!settings.getBool("MUSIC_DISABLED", false)) audio->setBackgroundMusicVolume(MUSIC_VOLUME);
    if (!settings.getBool("SFX_DISABLED", false)) audio->setEffectsVolume(EFFECTS_VOLUME);
}

void KORVO_PanelLayer::onExit() {
    // The selector may drop the last reference the opener held.
    RefPtr<KORVO_PanelLayer> self(this);
    if (volumeTurnedDown) {
        restoreVolume();
        volumeTurnedDown = false;
    }
    closePanelSelector(this);
    overlayLeaving(this, EnabledManageKeyBackOnExit);
    KORVO_Layer::onExit();
}

// --- Entrance and exit ----------------------------------------------------------------------------------

void KORVO_PanelLayer::runAnimationOnEnter() {
    KORVO_AudioEngine::sharedInstance()->playEffect(SOUND_BOING);
    if (EnableBckGray) bckGray->runAction(EaseSineInOut::create(FadeTo::create(VEIL_SECONDS, 255)));
    if (panelNode && ElasticForceIn > 0.f)
        panelNode->runAction(EaseElasticOut::create(MoveTo::create(ENTER_SECONDS, PositionPanelIn), ElasticForceIn));
    else if (panelNode)
        panelNode->runAction(MoveTo::create(ENTER_SECONDS, PositionPanelIn));
}

void KORVO_PanelLayer::runCloseAnimationAndRemove() {
    if (closing) return;
    closing = true;
    // The entrance may still be running: the exit starts from wherever it got to.
    bckGray->stopAllActions();
    if (panelNode) panelNode->stopAllActions();
    // Nothing in the panel can be pressed again and its back key is off; the panel itself goes on
    // swallowing touches until it has gone, so the page does not wake up under a panel still on
    // screen. The key reaches nobody until the panel has left and handed it back.
    for (Node* child : getChildren()) getEventDispatcher()->pauseEventListenersForTarget(child, true);
    setKeyBackButtonEnabled(false);

    KORVO_AudioEngine::sharedInstance()->playEffect(SOUND_BOING);
    if (EnableBckGray) bckGray->runAction(EaseSineInOut::create(FadeTo::create(VEIL_SECONDS, 0)));
    auto* remove = CallFunc::create([this] { removeFromParentAndCleanup(true); });
    if (panelNode) {
        auto* out = EaseElasticIn::create(MoveTo::create(CLOSE_SECONDS, PositionPanelOut), CLOSE_ELASTIC_PERIOD);
        panelNode->runAction(Sequence::create(out, remove));
    } else {
        runAction(Sequence::create(DelayTime::create(CLOSE_SECONDS), remove));
    }
}

void KORVO_PanelLayer::onBtnCloseClick(Ref*) {
    runCloseAnimationAndRemove();
}

// --- Input ------------------------------------------------------------------------------------------------

bool KORVO_PanelLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void KORVO_PanelLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) onBtnCloseClick(nullptr);
}
