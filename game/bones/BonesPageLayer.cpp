/*
 * Runs the page where the player drags bones from a tray onto a skeleton until none is left. init
 * loads the dinosaur's configuration, then builds the skeleton, then the tray, which needs both. A
 * touch that leaves the tray takes a bone out into CurrentDress, later moves carry it, and it
 * either snaps onto the skeleton or is dropped when the finger lifts. Snapping locks the matching
 * thumbnails and lowers remaining; at zero the win is recorded once and celebrated. The
 * celebration ends by opening the notebook panel, whose closing brings in the button that reopens
 * it.
 */
#include "game/bones/BonesPageLayer.h"

#include <algorithm>
#include <cstdio>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_FactoryAnimation.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_NotifyResponse.h"
#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"
#include "game/bones/CharacterNode.h"
#include "game/bones/InfoDinoPanel.h"
#include "game/bones/ScrollViewLayer.h"
#include "game/bones/modelPackConfig.h"

using namespace engine;

namespace {

const _csFont LABEL_FONT{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};

constexpr const char* BACKGROUND = "bg_ossa.jpg";
constexpr const char* TRAY_BACKGROUND = "bg_scroll.png";
constexpr const char* NOTEBOOK_BUTTON = "taccuino.png";
constexpr const char* AR_BUTTON = "btn_3D.png";
constexpr const char* BACK_BUTTON = "btn_back.png";
constexpr const char* RAYS = "Win_raggi.png";
constexpr const char* BOOKMARK = "segnalibro.png";
constexpr const char* AR_RESOURCES = "art_odr";
// These dinosaurs' augmented-reality models ship with the game.
constexpr int BUILT_IN_AR_KEYS[] = {2, 9, 10, 11, 15};
// The background picture's design size, which the labels are placed on.
constexpr float DESIGN_WIDTH = 1024.f;
constexpr float DESIGN_HEIGHT = 768.f;

void playEffect(const char* file) {
    KORVO_AudioEngine::sharedInstance()->playEffect(file);
}

int currentKey() {
    return GameManager::sharedInstance()->getKey();
}

// The text of a key, or nothing when the table lacks it (a missing text reads as its key).
std::string textOrNothing(const std::string& key) {
    std::string text = KORVO_LocalizedString(key, "");
    return text == key ? std::string() : text;
}

// Scales a node so that its picture is `target` points along one side.
void scaleToWidth(Node* node, float target) {
    const float width = node->getContentSize().width;
    if (width > 0.f) node->setScale(target / width);
}
void scaleToHeight(Node* node, float target) {
    const float height = node->getContentSize().height;
    if (height > 0.f) node->setScale(target / height);
}

}  // namespace

BonesPageLayer* BonesPageLayer::create() {
    return initAutoreleased(new BonesPageLayer());
}

// The page drops its bone references before the configuration unloads the character. config is
// still null when init failed before making it, hence the check.
BonesPageLayer::~BonesPageLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    CurrentDress = nullptr;
    Card = nullptr;
    if (config) config->unloadCharacter();
}

void BonesPageLayer::setCard(KORVO_TouchObject* value) {
    Card = value;
}

// The order of the steps matters: the configuration must be loaded before placeSkeleton and the
// tray use it, and the tray is given the character that placeSkeleton makes. A tray that cannot be
// made fails the whole page, while a missing background or button picture just leaves that item
// out.
bool BonesPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    setnotPassThrough(false);
    enableSingleTouch(DispatchByNode);
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    const double ratio = ScrollViewLayer::windowAspectRatio(screen);

    config = std::make_unique<modelPackConfig>();
    config->loadCharacter(PACKAGE_ID, CONFIGURATION_ID, currentKey());

    if (Sprite* background = Sprite::create(BACKGROUND)) {
        const Size picture = background->getContentSize();
        // Width and height are stretched separately, so a point at some fraction of the picture
        // lies at the same fraction of the screen. addLabels depends on this to place its texts.
        background->setScale(W / picture.width, H / picture.height);
        background->setPosition(W / 2.f, H / 2.f);
        background->setName("background");
        addChild(background, 0);
    }

    // Wide screens, from a ratio of 1.92, start the tray further left. With W = 2000 it spans 1660
    // to 1950 there, and 1730 to 2020 otherwise, slightly past the right edge.
    scrollRect = ratio >= 1.92 ? Rect{0.83f * W, 0.f, 0.145f * W, H} : Rect{0.865f * W, 0.f, 0.145f * W, H};
    trayBackground = Sprite::create(TRAY_BACKGROUND);
    if (trayBackground) {
        const Size picture = trayBackground->getContentSize();
        float scaleX = scrollRect.size.width / picture.width;
        // The wide layout leaves a gap to the right of the tray, so the picture is widened to
        // cover it. With W = 2000 it becomes 377 wide and, aligned to the right edge, starts at
        // 1623, left of the tray's 1660.
        if (ratio >= 1.92) scaleX *= 1.3f;
        trayBackground->setAnchorPoint({0.f, 0.f});
        trayBackground->setScale(scaleX, H / picture.height);
        trayBackground->setPosition(W - picture.width * scaleX, 0.f);
        trayBackground->setName("trayBackground");
        addChild(trayBackground, 0);
    }

    notebookButton = KORVO_Button::create(NOTEBOOK_BUTTON);
    if (notebookButton) {
        scaleToWidth(notebookButton, W / 10.f);
        // Read after scaling, because the bounding box includes the scale while the content size
        // does not.
        const Size size = notebookButton->getBoundingBox().size;
        notebookButton->setAnchorPoint({0.5f, 0.5f});
        // The button starts wholly beyond the right edge and stays there until closeInfoCallback
        // slides it in, so it first shows after the notebook has been closed once.
        notebookButton->setPosition(W + size.width, size.height / 2.f + H / 100.f);
        notebookButton->setSelectorRelease(this, &BonesPageLayer::infoButtonPressed);
        notebookButton->setName("notebookButton");
        addChild(notebookButton, BUTTON_Z);
    }
    arButton = KORVO_Button::create(AR_BUTTON);
    if (arButton) {
        scaleToHeight(arButton, 0.46f * H);
        const Size size = arButton->getBoundingBox().size;
        arButton->setAnchorPoint({0.5f, 0.5f});
        // Starts hidden beyond the left edge; showWinPanel brings it in when the dinosaur and the
        // device allow it.
        arButton->setPosition(-size.width, H / 100.f + size.height / 2.f);
        arButton->setSelectorRelease(this, &BonesPageLayer::buttonARPressed);
        arButton->setName("arButton");
        addChild(arButton, BUTTON_Z);
    }

    trayRect = scrollRect;
    // The assembly area ends at 0.845 W. On wide screens the tray starts at 0.83 W, so the two
    // areas overlap in a narrow strip and a touch there counts as being in both.
    skeletonRect = Rect{0.f, 0.f, W - 0.155f * W, H};
    placeSkeleton();

    boneTray = ScrollViewLayer::create(config.get(), scrollRect, character);
    if (!boneTray) return false;
    boneTray->setPosition(scrollRect.origin);
    boneTray->setName("boneTray");
    addChild(boneTray, 0);
    // One count per thumbnail in the tray, not per drag: a back bone locks two thumbnails in one
    // snap. The win depends on this reaching exactly zero.
    remaining = static_cast<int>(boneTray->getContainer()->getChildrenCount());

    addLabels();

    if (KORVO_Button* back = KORVO_Button::create(BACK_BUTTON)) {
        scaleToHeight(back, H / 6.f);
        const Size size = back->getBoundingBox().size;
        back->setAnchorPoint({0.5f, 0.5f});
        back->setPosition(H / 100.f + size.width / 2.f, H - H / 100.f - size.height / 2.f);
        back->setSelectorRelease(this, &BonesPageLayer::buttonIndietroClick);
        back->setName("backButton");
        addChild(back, LABEL_Z);
    }

    NotificationCenter::getInstance()->addObserver(this, &BonesPageLayer::onResponseNotified,
                                                   KORVO_Bridge::NOTIFY_RESPONSE_MESSAGE);
    KORVO_Bridge::sharedBridge()->trackScreen("Bones Page");
    return true;
}

// Builds the skeleton with its default pieces and scales it to the assembly area. When there are
// no pieces, or the first has no size, the character keeps its own scale and position.
void BonesPageLayer::placeSkeleton() {
    character = CharacterNode::create(config.get());
    character->setName("character");
    character->disableAllAnimation();
    character->loadDefaultObject();
    const std::vector<DressObject*> pieces = character->pieces();
    if (!pieces.empty()) {
        // Fit the first piece, the body, in the assembly area: every bone's place lies inside it.
        const DressObject* body = pieces.front();
        const Size area = skeletonRect.size;
        const float w = body->getContentSize().width, h = body->getContentSize().height;
        const Vec2 p = body->getPosition();
        if (w > 0.f && h > 0.f) {
            // The body fills 94% of the area's width when it is wide enough, otherwise 80% of its
            // height. In an area of 1000 by 800 the limit is a ratio of 1.5625: a body of 2000 by
            // 1000 gets 940 / 2000 = 0.47, one of 1000 by 1000 gets 640 / 1000 = 0.64.
            const float s = w / h > (area.width / area.height) / 0.8f ? 0.94f * area.width / w : 0.8f * area.height / h;
            character->setScale(s);
            // Centres the body, not the character's origin. The body's own position p is taken as
            // its top left corner, so its scaled offset is subtracted: the corner ends at half the
            // spare width from the left and half the spare height from the top.
            character->setPosition((area.width - w * s) / 2.f - p.x * s,
                                   area.height - p.y * s - (area.height - h * s) / 2.f);
        }
    }
    addChild(character, 0);
}

void BonesPageLayer::addLabels() {
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    // Design positions are measured from the top of the picture, screen positions from the bottom,
    // so y is flipped. On a screen of 2048 by 1536 the design point (512, 700) becomes (1024,
    // 136).
    auto label = [&](const std::string& text, float size, Vec2 designPixel, const char* name) {
        KORVO_LabelTTF* made = KORVO_LabelTTF::create(text, LABEL_FONT, size, false, {W, 0.f}, TextHAlignment::Center);
        if (!made) return made;
        made->setColor(Color3B::black());
        made->setRotation(-5.f);
        made->setPosition(W * designPixel.x / DESIGN_WIDTH, H - H * designPixel.y / DESIGN_HEIGHT);
        made->setName(name);
        addChild(made, LABEL_Z);
        return made;
    };
    nameLabel = label(textOrNothing("dino_" + std::to_string(currentKey())), H / 14.f, {512.f, 700.f}, "nameLabel");
    // Without data for this dinosaur no length label is made.
    if (std::unique_ptr<DinoDataObj> data = getDinoData())
        lengthLabel = label(lengthText(data->getWidth()), H / 20.f, {770.f, 18.f}, "lengthLabel");
}

void BonesPageLayer::onEnter() {
    KORVO_PageLayer::onEnter();
    KORVO_Bridge::sharedBridge()->trackEvent("Start", "Bones", std::to_string(currentKey()), 0);
}

std::unique_ptr<DinoDataObj> BonesPageLayer::getDinoData() const {
    return DinoDataObj::readForKey(currentKey());
}

// %g drops trailing zeros: 12.0 gives "12 m" and 7.5 gives "7.5 m".
std::string BonesPageLayer::lengthText(float metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(metres));
    return std::string(text) + " m";
}

// --- Touches -----------------------------------------------------------------------------------------

bool BonesPageLayer::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time, and never a second one while a bone is out.
    if (CurrentDress || (touchActive && activeTouchId != -1)) return false;
    const Vec2 location = touch->getLocation();
    lastTouch = location;
    // Both flags stay false until the first move; where the touch started is kept separately in
    // beganInTray and beganInSkeleton.
    inTray = inSkeleton = false;
    touchActive = true;
    activeTouchId = touch->getId();
    beganInTray = trayRect.containsPoint(location);
    beganInSkeleton = skeletonRect.containsPoint(location);
    return true;
}

void BonesPageLayer::onTouchMoved(Touch* touch, Event*) {
    // Besides other fingers, this ignores the rest of a gesture whose bone has already snapped,
    // since snapCurrentDress clears touchActive while the finger is still down.
    if (!touchActive || touch->getId() != activeTouchId) return;
    const Vec2 location = touch->getLocation();
    lastTouch = location;
    inTray = trayRect.containsPoint(location);
    inSkeleton = skeletonRect.containsPoint(location);
    if (!CurrentDress) {
        // Tried again on every move until a bone comes out, because the tray may not yet report
        // that the finger has left it. A touch that began outside the tray can never take one. The
        // snap test waits for the next move.
        if (beganInTray) takeBoneOut(touch);
        return;
    }
    CurrentDress->setPosition(location);
    if (character->isInFinalPosition(CurrentDress.get(), location)) snapCurrentDress();
}

// Gives the finger a bone to carry, or changes nothing and returns false. The checks come before
// CurrentDress is set, so a refused attempt leaves the page ready for the next move.
bool BonesPageLayer::takeBoneOut(Touch* touch) {
    if (!boneTray->getTouchExit() || boneTray->getCurrentObject() < 1) return false;
    // Only the finger the tray followed out of it.
    if (boneTray->getTrackedTouchId() != touch->getId()) return false;
    RefPtr<DressObject> copy = character->getObject(boneTray->getCurrentObject(), boneTray->getCurrentCategory());
    if (!copy) return false;
    KORVO_TouchObject* thumbnail = thumbnailOf(frontFileOf(copy.get()));
    // A locked thumbnail means the bone is already on the skeleton; taking it again would lower
    // remaining twice for one place.
    if (!thumbnail || thumbnail->getLocked()) return false;
    CurrentDress = copy;
    playEffect("detach.mp3");
    copy->setName("draggedBone");
    addChild(copy.get(), DRAGGED_BONE_Z);
    // The finger holds the bone near its lower right corner, so most of the picture lies above and
    // to the left of it and stays visible.
    copy->setAnchorPoint({0.9f, 0.1f});
    copy->setPosition(touch->getLocation());
    copy->setCurrTouchId(touch->getId());
    copy->showShadow();
    return true;
}

// Greys out a thumbnail and counts it as placed. Null is ignored without counting. Each call with
// a thumbnail lowers remaining, even if it was locked before, so callers must not lock the same
// one twice.
void BonesPageLayer::lockThumbnail(KORVO_TouchObject* thumbnail) {
    if (!thumbnail) return;
    thumbnail->setLocked(true);
    thumbnail->setOpacity(LOCKED_OPACITY);
    thumbnail->setColor({LOCKED_GREY, LOCKED_GREY, LOCKED_GREY});
    --remaining;
}

// Puts the dragged bone on the skeleton. Both thumbnail lookups read CurrentDress, so they must
// run before it is cleared; the local reference keeps the bone alive until the end of the method.
void BonesPageLayer::snapCurrentDress() {
    RefPtr<DressObject> bone = CurrentDress;
    character->loadObject(bone->getIdObject(), bone->getIdCategory());
    lockThumbnail(getCurrentObjectScrollView());
    // A back bone stands for two thumbnails, its front part's and its own. A tray of five
    // thumbnails with one such pair is therefore finished in four snaps.
    if (bone->getIsBackObject()) lockThumbnail(getCurrentObjectScrollViewBack());
    bone->removeFromParent();
    CurrentDress = nullptr;
    // activeTouchId is left as it is. When that finger lifts, onTouchEnded resets it and finds no
    // bone to drop, so no "boing" follows the "attach" sound.
    touchActive = false;
    playEffect("attach.mp3");
    KORVO_Bridge::sharedBridge()->impactFeedBack(2);
    if (remaining == 0 && !won) {
        won = true;
        recordWin();
        showWinPanel();
    }
}

// Removes a bone that did not reach its place; its thumbnail stays unlocked, so it can be taken
// out again. Does nothing when no bone is out.
void BonesPageLayer::dropCurrentDress() {
    if (!CurrentDress) return;
    const KORVO_TouchObject* thumbnail = getCurrentObjectScrollView();
    if (!thumbnail || !thumbnail->getLocked()) playEffect("boing.mp3");
    CurrentDress->removeFromParent();
    CurrentDress = nullptr;
}

void BonesPageLayer::onTouchEnded(Touch* touch, Event*) {
    // Lifting another finger must not drop the bone that the tracked one carries.
    if (touch->getId() != activeTouchId) return;
    touchActive = false;
    activeTouchId = -1;
    dropCurrentDress();
}

void BonesPageLayer::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

// Bones and thumbnails are matched by picture file. A back bone with a front part goes by that
// part's file, so dragging it is checked against the front thumbnail.
const std::string& BonesPageLayer::frontFileOf(const DressObject* bone) {
    const DressObject* front = bone->getIsBackObject() && bone->getObjectPart() ? bone->getObjectPart() : bone;
    return front->getfilename();
}

// Returns the first thumbnail with exactly this file, or null when the tray has none.
KORVO_TouchObject* BonesPageLayer::thumbnailOf(const std::string& file) const {
    for (KORVO_TouchObject* thumbnail : boneTray->getImages())
        if (thumbnail->getfilename() == file) return thumbnail;
    return nullptr;
}

KORVO_TouchObject* BonesPageLayer::getCurrentObjectScrollView() const {
    return CurrentDress ? thumbnailOf(frontFileOf(CurrentDress.get())) : nullptr;
}

KORVO_TouchObject* BonesPageLayer::getCurrentObjectScrollViewBack() const {
    if (!CurrentDress || !CurrentDress->getIsBackObject()) return nullptr;
    return thumbnailOf(CurrentDress->getfilename());
}

// --- The win --------------------------------------------------------------------------------------------

void BonesPageLayer::recordWin() {
    GameManager* game = GameManager::sharedInstance();
    const int key = currentKey();
    // This overload reads the progress file, not the in-memory flag that the version without
    // arguments returns. A dinosaur found earlier changes neither the file nor the saved pawn
    // position.
    if (game->getDinoFounded(key)) return;
    game->setDinoFounded(key, true);
    Settings& settings = Settings::getInstance();
    // A stored position of 100 is kept; a missing one reads as 0 and is replaced.
    if (settings.getInt("POS_PEDINA", 0) == 100) return;
    settings.setInt("POS_PEDINA", game->getNextPosPedina());
    settings.flush();
}

// Lists which piece pulses and after what delay; piece 0 never does. Four pieces give 1, 2, 3 at
// 0, 1 and 2 steps, then 2 and 1 at 3 and 4 steps plus the pause. Two pieces give a single pulse,
// one or none give an empty list.
std::vector<std::pair<int, float>> BonesPageLayer::pulseSchedule(int pieces) {
    std::vector<std::pair<int, float>> pulses;
    float delay = 0.f;
    for (int i = 1; i < pieces; ++i, delay += PULSE_STEP) pulses.emplace_back(i, delay);
    if (pulses.empty()) return pulses;
    // The wave comes back: from the second-to-last piece down to the second one.
    delay = pulses.back().second + PULSE_STEP + RETURN_WAVE_PAUSE;
    for (int i = pieces - 2; i >= 1; --i, delay += PULSE_STEP) pulses.emplace_back(i, delay);
    return pulses;
}

// Sends a pulse across the skeleton from left to right and back. The sorted order gives the
// indexes that pulseSchedule uses, so the leftmost piece stays still.
void BonesPageLayer::pulseWave() {
    std::vector<DressObject*> pieces = character->pieces();
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const DressObject* a, const DressObject* b) { return a->getPositionX() < b->getPositionX(); });
    // The pieces come in that order among those of their layer.
    for (DressObject* piece : pieces) character->reorderChild(piece, piece->getLocalZOrder());
    // Rest scales are collected before any pulse starts and share the indexes of the sorted
    // pieces.
    std::vector<float> rest;
    for (DressObject* piece : pieces) rest.push_back(piece->getScaleX());
    for (const auto& [index, delay] : pulseSchedule(static_cast<int>(pieces.size()))) {
        DressObject* piece = pieces[static_cast<size_t>(index)];
        // Absolute targets from the rest scale: the return wave overlaps the last pulses.
        const float restScale = rest[static_cast<size_t>(index)];
        piece->runAction(Sequence::create(DelayTime::create(delay),
                                          EaseInOut::create(ScaleTo::create(0.6f, 1.1f * restScale), 1.4f),
                                          EaseInOut::create(ScaleTo::create(0.6f, restScale), 1.4f)));
    }
}

void BonesPageLayer::showWinPanel() {
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    if (Sprite* rays = Sprite::create(RAYS)) {
        scaleToWidth(rays, 1.5f * W);
        rays->setPosition(skeletonRect.getMidX(), skeletonRect.getMidY());
        // Starts invisible so that the fade-in has something to fade from.
        rays->setOpacity(0);
        rays->setName("rays");
        addChild(rays, LABEL_Z);
        // Turning and fading both last 5 seconds (0.5 + 4 + 0.5), so the rays have just vanished
        // when they remove themselves.
        rays->runAction(Sequence::create(
            Spawn::create(RotateBy::create(5.f, 120.f),
                          Sequence::create(FadeIn::create(0.5f), DelayTime::create(4.f), FadeOut::create(0.5f))),
            RemoveSelf::create()));
    }
    playEffect("wow.mp3");
    playEffect("trombe.mp3");
    // The tray and its picture slide out to the right together, at their own heights. The picture
    // may be missing, hence the null check in the loop.
    for (Node* leaving : {static_cast<Node*>(boneTray), static_cast<Node*>(trayBackground)}) {
        if (!leaving) continue;
        leaving->runAction(EaseExponentialOut::create(MoveTo::create(2.f, {W, leaving->getPositionY()})));
    }
    pulseWave();
    KORVO_Bridge::sharedBridge()->trackEvent("End", "Bones", std::to_string(currentKey()), 0);
    // The wait lets the celebration play first. openTaccuino does nothing if the notebook is
    // already open by then.
    runAction(Sequence::create(DelayTime::create(CELEBRATION_SECONDS), CallFunc::create([this] { openTaccuino(); })));

    const int key = currentKey();
    if (arButton && key >= 1 && key <= 18 && KORVO_Bridge::sharedBridge()->ARisSupported()) {
        // The resting place leaves a margin of H / 100 between the screen's left edge and the
        // button. The wiggle starts after the slide, since it is the last step of the same
        // sequence.
        const Vec2 in{H / 100.f + arButton->getBoundingBox().size.width / 2.f, arButton->getPositionY()};
        arButton->runAction(Sequence::create(DelayTime::create(CELEBRATION_SECONDS),
                                             EaseExponentialOut::create(MoveTo::create(2.f, in)),
                                             CallFunc::create([this] { ARbuttonAnim(); })));
    }
}

// Keeps the button wiggling and dinging until it is pressed. Three wiggles of 0.4 seconds plus the
// 10 second rest make 11.2 seconds, the same as the sounds' 0.4 + 10.8, so the two loops stay in
// step.
void BonesPageLayer::ARbuttonAnim() {
    auto wiggle = [] {
        return Sequence::create(RotateTo::create(0.1f, 10.f), RotateTo::create(0.1f, 0.f),
                                RotateTo::create(0.1f, -10.f), RotateTo::create(0.1f, 0.f));
    };
    arButton->runAction(RepeatForever::create(Sequence::create(wiggle(), wiggle(), wiggle(), DelayTime::create(10.f))));
    KORVO_FactoryAnimation* factory = KORVO_FactoryAnimation::sharedInstance();
    Action* dings = RepeatForever::create(Sequence::create(
        CallFunc::create([factory] { factory->funcPlayEffect("ding.mp3"); }), DelayTime::create(0.4f),
        CallFunc::create([factory] { factory->funcPlayEffect("ding2.mp3"); }), DelayTime::create(10.8f)));
    // The sounds run on the page, not on the button, so stopping the button's actions does not
    // reach them. The tag lets buttonARPressed stop them.
    dings->setTag(DING_ACTION_TAG);
    runAction(dings);
}

// --- Buttons ----------------------------------------------------------------------------------------------

void BonesPageLayer::buttonARPressed(Ref*) {
    // Each check either passes or ends the press: first the model resources, then whether the
    // camera question was answered, then the answer itself.
    KORVO_Bridge* bridge = KORVO_Bridge::sharedBridge();
    const int key = currentKey();
    const bool builtIn =
        std::find(std::begin(BUILT_IN_AR_KEYS), std::end(BUILT_IN_AR_KEYS), key) != std::end(BUILT_IN_AR_KEYS);
    // For a built-in model the resource check is skipped altogether.
    if (!builtIn && !bridge->checkResourcesOnDemand(AR_RESOURCES, false)) {
        showMessageBox(KORVO_LocalizedString("ondemand_connection", "the AR models need a connection"), 0, "", false,
                       true, 0);
        return;
    }
    // Not decided yet: the host asks, and its answer (response 4002) comes back here.
    if (!bridge->isCameraPermissionStatusDetermined(true)) return;
    if (bridge->hasCameraPermission()) {
        stopActionByTag(DING_ACTION_TAG);
        if (arButton) {
            arButton->stopAllActions();
            // The wiggle may have been stopped in mid tilt, up to 10 degrees either way, so the
            // button is set upright.
            arButton->setRotation(0.f);
        }
        bridge->ARCall(key);
        return;
    }
    // Camera access was refused, so the box offers the way to the settings through its OK button.
    KORVO_MessageBox* box = KORVO_MessageBox::create(
        KORVO_LocalizedString("errorCamera_privacy", "the camera is not allowed"), KORVO_Layer::MESSAGE_BOX_PICTURE,
        40.f, "btnok.png", "btncancel.png", 50.f, 50.f, false);
    if (!box) return;
    box->setYesButtonPressedSelector(this, &BonesPageLayer::messageBox_Privacy_OK_result);
    addChild(box, CAMERA_BOX_Z);
}

void BonesPageLayer::messageBox_Privacy_OK_result(Ref*) {
    KORVO_Bridge::sharedBridge()->openSettings();
}

void BonesPageLayer::onResponseNotified(Ref* sender) {
    const auto* response = dynamic_cast<KORVO_NotifyResponse*>(sender);
    // Runs the press again from the start; with the camera question now answered, it can go past
    // the point where it stopped. Other responses, and senders of another type, are ignored.
    if (response && response->getResponse() == NotifyResponseCameraGranted) buttonARPressed(nullptr);
}

void BonesPageLayer::buttonIndietroClick(Ref*) {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}

void BonesPageLayer::pauseBtnBackClick(Ref*) {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}

void BonesPageLayer::onKeyReleased(KeyCode key, Event*) {
    if (static_cast<int>(key) != BACK_KEY_CODE) return;
    showPausePanel();
}

// Slides the button back to where init first put it, and opens the notebook only once it has left
// the screen.
void BonesPageLayer::infoButtonPressed(Ref*) {
    if (!notebookButton) return;
    const Size screen = getScreenSize();
    const Size size = notebookButton->getBoundingBox().size;
    notebookButton->runAction(Sequence::create(
        EaseElasticIn::create(
            MoveTo::create(0.3f, {screen.width + size.width, size.height / 2.f + screen.height / 100.f}), 10.f),
        CallFunc::create([this] { openTaccuino(); })));
}

// --- The notebook -------------------------------------------------------------------------------------------

void BonesPageLayer::openTaccuino() {
    // One notebook at a time: both the timer after a win and the button lead here.
    if (infoPanel) return;
    const Size screen = getScreenSize();
    const float W = screen.width, H = screen.height;
    InfoDinoPanel* panel = InfoDinoPanel::create();
    if (!panel) return;
    infoPanel = panel;
    const Vec2 in{W - 0.45f * panel->getSize().width, 0.45f * H};
    panel->setPositionPanelIn(in);
    panel->setPositionPanelOut({W, 0.45f * H});
    panel->setClosePanelSelector(this, &BonesPageLayer::closeInfoCallback);
    panel->setName("infoPanel");
    addChild(panel, LABEL_Z);

    Sprite* mark = Sprite::create(BOOKMARK);
    // Without the bookmark picture the notebook still works, as the panel has already been added.
    if (!mark) return;
    mark->setAnchorPoint({1.f, 0.f});
    scaleToHeight(mark, 0.7f * H);
    const Size size = mark->getBoundingBox().size;
    // The anchor is the bookmark's lower right corner, so at y = -height its top just touches the
    // bottom of the screen and it is hidden. The move to y = 0 then raises it fully.
    mark->setPosition(in.x - 0.75f * size.width, -size.height);
    if (Sprite* card = Sprite::create("segnalibro_info_" + std::to_string(currentKey()) + ".png")) {
        card->setAnchorPoint({0.f, 0.f});
        card->setPosition(0.f, 0.f);
        // As a child of the bookmark, the dinosaur's card takes its scale and moves with it. A
        // dinosaur without a card picture gets the plain bookmark.
        mark->addChild(card);
    }
    mark->setName("bookmark");
    addChild(mark, LABEL_Z);
    mark->runAction(EaseOut::create(MoveTo::create(0.5f, {mark->getPositionX(), 0.f}), 1.f));
    bookmark = mark;
}

void BonesPageLayer::closeInfoCallback(Ref* sender) {
    // The panel is leaving: never compare against it once it is gone.
    if (sender == infoPanel) infoPanel = nullptr;
    const Size screen = getScreenSize();
    if (notebookButton) {
        const Size size = notebookButton->getBoundingBox().size;
        // Brings the button to rest H / 100 from the right edge, coming from beyond it the first
        // time.
        notebookButton->runAction(EaseExponentialOut::create(MoveTo::create(
            2.f, {screen.width - size.width / 2.f - screen.height / 100.f, notebookButton->getPositionY()})));
    }
    if (!bookmark) return;
    // The notebook can be opened again during the 0.4 second slide, which would point bookmark at
    // a new one. The local pointer makes sure the old one is moved and removed.
    Sprite* leaving = bookmark;
    const float height = leaving->getBoundingBox().size.height;
    leaving->runAction(Sequence::create(EaseIn::create(MoveTo::create(0.4f, {leaving->getPositionX(), -height}), 0.8f),
                                        CallFunc::create([this, leaving] { removeSegnalibro(leaving); })));
}

void BonesPageLayer::removeSegnalibro(Node* leaving) {
    if (!leaving) return;
    // Cleared only if no newer bookmark has taken its place; clearing it regardless would leave
    // the new one on screen when its notebook closes.
    if (bookmark == leaving) bookmark = nullptr;
    leaving->removeFromParent();
}
