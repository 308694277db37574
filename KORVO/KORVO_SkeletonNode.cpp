/*
 * Wraps a skeleton animation in a node that reacts to touches on the drawn figure. The create
 * functions load the skeleton and attach it as a child at the origin, and entering the scene
 * registers the touch listener unless that was disabled. A touch is tested against the skeleton's
 * bounding box or against each slot's outline, then followed by its id until it ends, is cancelled
 * or the node leaves the scene. The outline code shares one scratch buffer, worldVertices, which
 * each outlineOf call overwrites.
 */
#include "KORVO/KORVO_SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/Slot.h"

using namespace engine;

// The listener is only made here; onEnter hands it to the dispatcher.
KORVO_SkeletonNode::KORVO_SkeletonNode() : worldVertices(INITIAL_VERTEX_FLOATS) {
    touchListener = EventListenerTouchOneByOne::createFor(this);
    touchListener->setSwallowTouches(NotPassThrough);
}

KORVO_SkeletonNode::~KORVO_SkeletonNode() {
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener.get());
}


KORVO_SkeletonNode* KORVO_SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile) {
    return create(jsonFile, atlasFile, false);
}

KORVO_SkeletonNode* KORVO_SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                               bool disableDispatcherFlag) {
    return initAutoreleasedWith(new KORVO_SkeletonNode(),
                [&](KORVO_SkeletonNode* node) { return node->initWithJson(jsonFile, atlasFile, disableDispatcherFlag); });
}

KORVO_SkeletonNode* KORVO_SkeletonNode::createWithBinary(const std::string& skelFile, const std::string& atlasFile) {
    return createWithBinary(skelFile, atlasFile, false);
}

KORVO_SkeletonNode* KORVO_SkeletonNode::createWithBinary(const std::string& skelFile, const std::string& atlasFile,
                                                         bool disableDispatcherFlag) {
    return initAutoreleasedWith(new KORVO_SkeletonNode(), [&](KORVO_SkeletonNode* node) {
        return node->initWithBinary(skelFile, atlasFile, disableDispatcherFlag);
    });
}

// The runtime tells the two forms apart by the binary form's magic number.
bool KORVO_SkeletonNode::initWithJson(const std::string& jsonFile, const std::string& atlasFile,
                                      bool disableDispatcherFlag) {
    // If init fails, the skeleton is not loaded at all; if loading gives null, setup turns that
    // into a failed init.
    return init() && attach(skeleton::SkeletonNode::create(jsonFile, atlasFile, 1.f), disableDispatcherFlag);
}

bool KORVO_SkeletonNode::initWithBinary(const std::string& skelFile, const std::string& atlasFile,
                                        bool disableDispatcherFlag) {
    return initWithJson(skelFile, atlasFile, disableDispatcherFlag);
}

bool KORVO_SkeletonNode::attach(skeleton::SkeletonNode* node, bool disableDispatcherFlag) {
    disableDispatcher = disableDispatcherFlag;
    skeleton = node;
    return setup();
}

// Origin, zero anchor and scale 1 make the skeleton's coordinates equal to this node's own space,
// which the hit tests rely on when they compare a converted touch with slot vertices. The parent
// check keeps a repeated call from adding the child twice.
bool KORVO_SkeletonNode::setup() {
    if (!skeleton) return false;
    setCascadeOpacityEnabled(true);
    skeleton->setAnchorPoint({0.f, 0.f});
    skeleton->setPosition(0.f, 0.f);
    skeleton->setScale(1.f);
    if (skeleton->getParent() != this) addChild(skeleton);
    return true;
}

// The touch handlers call these hooks after the matching selector; at this level they do nothing.
void KORVO_SkeletonNode::eventPressedInternal(Touch*) {}
void KORVO_SkeletonNode::eventReleasedInternal(Touch*) {}
void KORVO_SkeletonNode::eventCancelledInternal(Touch*) {}

void KORVO_SkeletonNode::setNotPassThrough(bool value) {
    NotPassThrough = value;
    touchListener->setSwallowTouches(value);
}

void KORVO_SkeletonNode::onEnter() {
    if (!disableDispatcher) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
        touchListener->setSwallowTouches(NotPassThrough);
    }
    scheduleUpdate();
    Node::onEnter();
}

void KORVO_SkeletonNode::onExit() {
    unscheduleUpdate();
    Node::onExit();
    // A touch in progress will never end here now.
    resetTouch();
}

void KORVO_SkeletonNode::update(float) {}

// Writes the slot's outline into worldVertices as x, y pairs from index 0 and returns the number
// of corners, 0 when the slot has no outline. Entries past that count may be left over from an
// earlier slot, so read only what the count covers, and before the next call.
int KORVO_SkeletonNode::outlineOf(const skeleton::Slot& slot) {
    const skeleton::Attachment* attachment = slot.attachment();
    if (!attachment) return 0;
    switch (attachment->type()) {
        case skeleton::AttachmentType::Region:
            // Four corners take eight floats and this branch does not grow the buffer, so
            // INITIAL_VERTEX_FLOATS must be at least 8.
            static_cast<const skeleton::RegionAttachment*>(attachment)
                ->computeWorldVertices(slot.bone(), worldVertices.data(), 0, 2);
            return 4;
        case skeleton::AttachmentType::BoundingBox:
        case skeleton::AttachmentType::Mesh: {
            const auto* vertices = static_cast<const skeleton::VertexAttachment*>(attachment);
            int floats = vertices->worldVerticesLength;
            // A mesh's outline is its hull: the first vertices of its list.
            if (attachment->type() == skeleton::AttachmentType::Mesh)
                floats = std::min(floats, static_cast<const skeleton::MeshAttachment*>(attachment)->hullLength);
            // Lengths count floats, not vertices: 40 floats with a hull of 12 give 6 corners. An
            // odd length loses its last float so that every x has a y.
            floats -= floats % 2;
            if (floats <= 0) return 0;
            if (worldVertices.size() < size_t(floats)) worldVertices.resize(size_t(floats));
            vertices->computeWorldVertices(slot, 0, floats, worldVertices.data(), 0, 2);
            return floats / 2;
        }
        case skeleton::AttachmentType::Point: break;
    }
    return 0;
}

// Winding-number test: upward edges with the point on their left add one, downward edges with it
// on their right subtract one, and a nonzero sum is inside. For the square (0,0), (10,0), (10,10),
// (0,10), point (5,5) gets +1 from the right edge only, so it is inside; (-5,5) gets +1 and then
// -1 from the left edge, so it is outside.
bool KORVO_SkeletonNode::slotContainsPoint(const skeleton::Slot& slot, const Vec2& point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    const int count = outlineOf(slot);
    if (count < 3) return false;
    int winding = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2 a{worldVertices[size_t(2 * i)], worldVertices[size_t(2 * i + 1)]};
        // The modulo joins the last corner to the first and closes the outline.
        const int j = (i + 1) % count;
        const Vec2 b{worldVertices[size_t(2 * j)], worldVertices[size_t(2 * j + 1)]};
        // The side of the edge the point lies on; within one unit counts as on it, as a whole-number
        // cross product would. In double so that huge or tiny outlines compare honestly.
        const double cross = double(point.y - a.y) * double(b.x - a.x) - double(b.y - a.y) * double(point.x - a.x);
        const double c = std::fabs(cross) < 1.0 ? 0.0 : cross;
        // Each edge includes its lower end but not its upper one, so a corner level with the point
        // is not counted for both edges that meet there. Horizontal edges match neither case.
        if (a.y <= point.y && point.y < b.y && c > 0) ++winding;
        else if (b.y <= point.y && point.y < a.y && c < 0) --winding;
    }
    return winding != 0;
}

// Gives the box in the parent's space from this node's scale and position; rotation is not
// applied. With scale 2, position x 100 and vertices from x 10 to 30, the box starts at 120 and is
// 40 wide. Scaling before taking the minimum keeps the width positive under a negative scale.
Rect KORVO_SkeletonNode::slotBoundingBox(const skeleton::Slot& slot) {
    const int count = outlineOf(slot);
    if (count == 0) return {};
    float minX = worldVertices[0] * getScaleX(), maxX = minX;
    float minY = worldVertices[1] * getScaleY(), maxY = minY;
    for (int i = 1; i < count; ++i) {
        const float x = worldVertices[size_t(2 * i)] * getScaleX();
        const float y = worldVertices[size_t(2 * i + 1)] * getScaleY();
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return {getPositionX() + minX, getPositionY() + minY, maxX - minX, maxY - minY};
}

// CheckSingleSlots picks the precise test, which stops at the first slot hit; otherwise the whole
// bounding box counts, gaps between limbs included.
bool KORVO_SkeletonNode::skeletonContainsTouch(Touch* touch) {
    if (!isVisible() || !skeleton) return false;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!CheckSingleSlots) return skeleton->getBoundingBox().containsPoint(p);
    for (const skeleton::Slot& slot : skeleton->getSkeleton().slots()) {
        if (slotContainsPoint(slot, p)) return true;
    }
    return false;
}

bool KORVO_SkeletonNode::onTouchBegan(Touch* touch, Event*) {
    // An id of -1 means no touch is being followed, so a second finger is refused while the first
    // is down.
    if (CurrTouchId != -1 || !Enabled || !skeletonContainsTouch(touch)) return false;
    LastTouch = touch;
    CurrTouchId = touch->getId();
    selectorPressed(this);
    eventPressedInternal(touch);
    // Set after the selector and the hook, so neither sees IsPressed as true yet.
    IsPressed = true;
    return true;
}

void KORVO_SkeletonNode::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != CurrTouchId) return;
    LastTouch = touch;
    // Leaving the figure clears IsPressed for the rest of the touch, even if the finger comes
    // back. The release selector does not depend on it: onTouchEnded tests the final position
    // afresh.
    if (!skeletonContainsTouch(touch)) IsPressed = false;
}

void KORVO_SkeletonNode::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != CurrTouchId) return;
    // Outside the figure the selector is skipped, but the hook below still runs. The reset comes
    // last, so both can still read LastTouch and CurrTouchId.
    if (DisableCheckTouchInside || skeletonContainsTouch(touch)) selectorReleased(this);
    eventReleasedInternal(touch);
    resetTouch();
}

void KORVO_SkeletonNode::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != CurrTouchId) return;
    selectorCancelled(this);
    eventCancelledInternal(touch);
    resetTouch();
}

// Every way a touch can finish must come through here; with a stale id left behind, onTouchBegan
// would refuse all later touches.
void KORVO_SkeletonNode::resetTouch() {
    IsPressed = false;
    CurrTouchId = -1;
    LastTouch = nullptr;
}

// After one second this takes the whole node off its parent, not just the skeleton inside it.
void KORVO_SkeletonNode::removeSkeletonFromParentWithDelay() {
    scheduleOnce([this](float dt) { scheduledRemoveSkeletonFromParent(dt); }, 1.f, "scheduledRemoveSkeletonFromParent");
}

void KORVO_SkeletonNode::scheduledRemoveSkeletonFromParent(float) { removeFromParent(); }
