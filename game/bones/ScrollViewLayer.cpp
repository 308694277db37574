/*
 * Fills a scroll view with the thumbnails of one category and sorts a finger's movement into
 * scrolling, holding or leaving sideways. A thumbnail reports its press first, which sets
 * currentButton; onTouchBegan then starts tracking the finger and takes the object id from that
 * button. onTouchMoved either passes the move on to the scroll view or raises TouchExit, and
 * finishTouch ends the tracking when the finger lifts or the touch is cancelled. The view is its
 * own delegate, so scrolling comes back through scrollViewDidScroll, which adds up the distance
 * for the sound.
 */
#include "game/bones/ScrollViewLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "KORVO/KORVO_AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "game/bones/CharacterNode.h"
#include "game/bones/modelPackConfig.h"

using namespace engine;

namespace {

// Degrees from the x axis, 0 to 180, whichever way the vector points up or down.
double angleToXAxis(const Vec2& v) {
    // The absolute y folds downward vectors onto upward ones: (3, -3) and (3, 3) both give 45, (0,
    // -5) gives 90 and (-5, 0) gives 180.
    return std::atan2(std::fabs(static_cast<double>(v.y)), static_cast<double>(v.x)) * 180.0 / M_PI;
}

bool isZero(const Vec2& v) {
    return v.x == 0.f && v.y == 0.f;
}

}  // namespace

ScrollViewLayer* ScrollViewLayer::create(modelPackConfig* config, const Rect& rect, CharacterNode* character) {
    return initAutoreleasedWith(new ScrollViewLayer(),
                                [&](ScrollViewLayer* tray) { return tray->init(config, rect, character); });
}

ScrollViewLayer::~ScrollViewLayer() {
    if (trayListener) getEventDispatcher()->removeEventListener(trayListener.get());
}

double ScrollViewLayer::windowAspectRatio(const Size& window) {
    const double longSide = std::max(window.width, window.height), shortSide = std::min(window.width, window.height);
    // 1920 x 1080 and 1080 x 1920 both give about 1.78; a short side of zero gives 1 instead of a
    // division by zero.
    return shortSide > 0.0 ? longSide / shortSide : 1.0;
}

bool ScrollViewLayer::init(modelPackConfig* configuration, const Rect& rect, CharacterNode* characterNode) {
    if (!initWithViewSize(rect.size)) return false;
    // The tray's own rules decide which touches scroll.
    setTouchEnabled(false);
    trayListener = EventListenerTouchOneByOne::createFor(this);
    trayListener->setSwallowTouches(true);

    // The window size, direction, configuration and character must all be set before loadCategory
    // runs, because it reads them.
    size = Director::getInstance()->getWinSize();
    CurrentObject = -1;
    pongDistance = static_cast<int>(size.height / 3.8f);
    setDirection(Direction::Vertical);
    setDelegate(this);
    setContainerSize(rect.size);
    config = configuration;
    ScrollRect = rect;
    CurrentCategory = 1;
    character = characterNode;
    loadCategory(1);
    return true;
}

void ScrollViewLayer::onEnter() {
    ScrollView::onEnter();
    getEventDispatcher()->addEventListenerWithFixedPriority(trayListener.get(), TOUCH_PRIORITY);
}

void ScrollViewLayer::onExit() {
    getEventDispatcher()->removeEventListener(trayListener.get());
    // Once the listener is gone, the end of a touch still in progress may not arrive; with its id
    // left here, onTouchBegan would refuse every later finger as a second one.
    trackedTouchId = -1;
    ScrollView::onExit();
}

// An object's front and back pictures are both made here with the same id, so a press on either
// names the same object.
KORVO_TouchObject* ScrollViewLayer::makeThumbnail(const std::string& file, int objectId) {
    KORVO_TouchObject* thumbnail = KORVO_TouchObject::create(file);
    if (!thumbnail) return nullptr;
    thumbnail->setDiscardTouchOnAlphaChannel(false);
    // The tray's own listener, after the thumbnails, must still see the touch.
    thumbnail->setNotPassThrough(false);
    thumbnail->setIdObject(objectId);
    thumbnail->setSelectorPressed(this, &ScrollViewLayer::pressedButton);
    thumbnail->setSelectorHold(this, &ScrollViewLayer::holdButton, HOLD_SECONDS);
    thumbnail->setSelectorRelease(this, &ScrollViewLayer::releaseButton);
    return thumbnail;
}

void ScrollViewLayer::loadCategory(int categoryId) {
    const bool vertical = getDirection() == Direction::Vertical;
    float d = 0.1f * (vertical ? size.height : size.width);
    // Images and currentButton are plain pointers to these children, so both are cleared along
    // with the removal and nothing is left pointing at a removed thumbnail.
    for (KORVO_TouchObject* image : Images) image->removeFromParent();
    Images.clear();
    currentButton = nullptr;
    CurrentCategory = categoryId;

    const double ratio = windowAspectRatio(size);
    // The percentage of the tray's width left free: at 1920 x 1080 it is 30, so a tray 200 wide
    // allows pictures up to 140.
    const float margin = ratio >= 1.69 && ratio < 1.92 ? 30.f : 32.f;
    const Size tray = getViewSize();
    const configCategory* category = config ? config->category(categoryId) : nullptr;
    if (category) {
        for (const auto& [id, object] : category->objects) {
            // An object that depends on another is listed only while its owner is visible on the
            // character; without a character such objects are left out.
            if (object->idowner >= 1 && !(character && character->isVisible(object->idowner))) continue;
            KORVO_TouchObject* front = makeThumbnail(object->file1, id);
            if (!front) continue;
            KORVO_TouchObject* back = object->file2.empty() ? nullptr : makeThumbnail(object->file2, id);

            const Size picture = front->getContentSize();
            float scale = 1.f;
            // The height test uses the already reduced size and can only shrink further. With
            // limits of 140 x 200, a 280 x 500 picture first gets 0.5, is still 250 high, and ends
            // at 200 / 500 = 0.4, or 112 x 200.
            const float widest = tray.width * (1.f - margin / 100.f), tallest = tray.height / 5.f;
            if (picture.width > widest) scale = widest / picture.width;
            if (picture.height * scale > tallest) scale = tallest / picture.height;
            front->setScale(scale);
            const float height = picture.height * scale;

            Images.push_back(front);
            if (back) Images.push_back(back);
            front->setAnchorPoint({0.5f, 0.5f});
            // d is the lower edge of the next thumbnail, so ascending ids stack upwards. In a
            // window 1000 high, d starts at 100; a thumbnail 200 high is centred at 200 and moves
            // d to 350, a gap of 50 included.
            front->setPosition(tray.width / 2.f, d + height / 2.f);
            addChild(front, FRONT_Z);
            if (back) {
                back->setScale(scale);
                back->setAnchorPoint({0.5f, 0.5f});
                back->setPosition(front->getPosition());
                // Equal levels put the back picture below the front one.
                addChild(back, object->level2 > object->level1 ? BACK_ABOVE_Z : BACK_BELOW_Z);
            }
            d += height + 0.05f * size.height;
            setContainerSize({getContainerSize().width, d});
        }
    }
    // The content's top edge at the tray's top edge. Where the tray opens is no scroll: no sound.
    lastOffsetY = static_cast<int>(tray.height - d);
    scrolledDistance = 0;
    setContentOffset({0.f, tray.height - d}, false);
}

// True for a steep step, one that runs across a horizontal tray; a step of zero length has no
// direction and never counts.
bool ScrollViewLayer::checkAngleH(const Vec2& vector) {
    if (isZero(vector)) return false;
    const double angle = angleToXAxis(vector);
    return angle > 60.0 && angle < 120.0;
}

// True for a flat step, one that runs across a vertical tray, to either side.
bool ScrollViewLayer::checkAngleV(const Vec2& vector) {
    if (isZero(vector)) return false;
    const double angle = angleToXAxis(vector);
    return angle < 30.0 || angle > 150.0;
}

bool ScrollViewLayer::onTouchBegan(Touch* touch, Event* event) {
    // One finger at a time: a second one changes nothing of the first one's state.
    if (trackedTouchId != -1) return false;
    TouchExit = false;
    const Vec2 location = touch->getLocation();
    if (!ScrollRect.containsPoint(location)) return false;
    // Outside the view (the tray has left the screen) the scroll view refuses it.
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // Set only after both refusals above, so a refused touch does not block the next one.
    trackedTouchId = touch->getId();
    HoldButtonPressed = false;
    startTouch = lastTouch = location;
    if (currentButton) CurrentObject = currentButton->getIdObject();
    return true;
}

void ScrollViewLayer::onTouchMoved(Touch* touch, Event* event) {
    if (touch->getId() != trackedTouchId || TouchExit) return;
    const Vec2 location = touch->getLocation();
    if (HoldButtonPressed) return;
    const Vec2 step = location - lastTouch;
    // Each step is judged from the previous position, not from the start. In a vertical tray 1200
    // points of window width ask for more than 3 points sideways: (5, 1) leaves at about 11
    // degrees, (2, 0) is too short and (5, 4) too steep, so both go on to the scroll view.
    if (getDirection() == Direction::Horizontal) {
        if (checkAngleH(step)) {
            TouchExit = true;
            return;
        }
    } else if (checkAngleV(step) && std::fabs(step.x) > 0.0025f * size.width) {
        TouchExit = true;
        return;
    }
    ScrollView::onTouchMoved(touch, event);
    // Measured from where the finger went down: a thumbnail 200 high loses its pressed look after
    // more than 100 points of vertical travel.
    if (currentButton && std::fabs(location.y - startTouch.y) > currentButton->getBoundingBox().size.height / 2.f)
        currentButton->setIsPressed(false);
    lastTouch = location;
}

// Shared end of a touch. HoldButtonPressed is not reset here; it keeps its value until
// onTouchBegan accepts another finger.
void ScrollViewLayer::finishTouch(Touch* touch, bool cancelled) {
    if (touch->getId() != trackedTouchId) return;
    if (cancelled) {
        setContentOffset(getContentOffset(), false);
        ScrollView::onTouchCancelled(touch, nullptr);
    } else {
        ScrollView::onTouchEnded(touch, nullptr);
    }
    trackedTouchId = -1;
    TouchExit = false;
    for (KORVO_TouchObject* image : Images) image->setIsPressed(false);
    currentButton = nullptr;
    CurrentObject = -1;
}

void ScrollViewLayer::onTouchEnded(Touch* touch, Event*) {
    finishTouch(touch, false);
}

void ScrollViewLayer::onTouchCancelled(Touch* touch, Event*) {
    finishTouch(touch, true);
}

// Runs before the tray's own onTouchBegan, so trackedTouchId is still -1 for a first finger. If
// several thumbnails report the same touch, the first one stays.
void ScrollViewLayer::pressedButton(Ref* sender) {
    // A second finger on a thumbnail is not the tray's: the tray is already tracking one.
    if (TouchExit || currentButton || trackedTouchId != -1) return;
    currentButton = static_cast<KORVO_TouchObject*>(sender);
    currentButton->setIsPressed(true);
}

void ScrollViewLayer::holdButton(Ref* sender) {
    // Without a hold selector the flag stays false, so a long press can still turn into a scroll;
    // once it is true, onTouchMoved ignores the finger's moves.
    if (TouchExit || !currentButton || !selectorHold) return;
    HoldButtonPressed = true;
    selectorHold(sender);
}

void ScrollViewLayer::releaseButton(Ref* sender) {
    auto* thumbnail = static_cast<KORVO_TouchObject*>(sender);
    // Only the tracked finger's: the tray's own end of touch, which comes next, clears it again.
    if (thumbnail->getCurrTouchId() != trackedTouchId) return;
    currentButton = thumbnail;
}

void ScrollViewLayer::scrollViewDidScroll(ScrollView*) {
    const int offsetY = static_cast<int>(getContentOffset().y);
    // Whole positions are compared, so slow scrolling is not lost: 10.4, 10.8, 11.2 counts one
    // point. Both directions add up: with a limit of 200, 120 up and 90 down make 210 and play the
    // sound.
    scrolledDistance += std::abs(offsetY - lastOffsetY);
    if (scrolledDistance > pongDistance) {
        KORVO_AudioEngine::sharedInstance()->playEffect(SCROLL_SOUND);
        // The surplus is dropped, so one big jump gives one sound.
        scrolledDistance = 0;
    }
    lastOffsetY = offsetY;
}

void ScrollViewLayer::scrollViewDidZoom(ScrollView*) {}
