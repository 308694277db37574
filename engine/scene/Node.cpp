/*
 * Builds and walks a tree of reference-counted nodes: a parent retains its children, while the
 * link back to the parent is a plain pointer, cleared on detach or destruction. Changes of order
 * or geometry only set dirty flags; sorting and matrix building wait until a reader such as
 * getChildren, visit or getNodeToParentTransform needs them. Colour and opacity are instead pushed
 * down to the children at once. Actions, callbacks and listeners live in managers obtained from
 * the director: entering resumes them, exiting pauses them, and cleanup or destruction removes
 * them. An override of onEnter or onExit has to call the base version, which keeps the running
 * flag and recurses into the children.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {
// One counter serves all nodes, so no two insertions share a stamp. The first stamp is 1, which
// leaves 0 for a node that was never inserted.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

// The three pointers are kept for the node's whole life, so the director's services must exist
// before the first node and outlive the last: the destructor still calls them.
Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()),
      eventDispatcher_(Director::getInstance()->getEventDispatcher()) {}

Node::~Node() {
    // A child that someone else retains survives its parent, so its back pointer is cleared before
    // the reference is dropped; otherwise it would dangle. No exit callbacks run here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
    // Whatever a node registered dies with it, even when nobody called cleanup().
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
}

Node* Node::create() { return initAutoreleased(new Node()); }

bool Node::init() { return true; }

// --- Hierarchy ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild of a null node");
    assert(!child->parent_ && "the child already has a parent");
    assert(child != this && "a node cannot be its own child");
    // Repeats the asserts because they vanish when NDEBUG is defined; the call is then ignored
    // instead of giving the child two parents.
    if (!child || child->parent_ || child == this) return;
    insertChild(child, localZOrder);
    // A child joining a running node receives both entry callbacks at once. Under a node that is
    // not running it waits for this node's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    // The child's displayed values were computed without this parent, so they are scaled again by
    // the parent's displayed ones.
    if (cascadeColorEnabled_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacityEnabled_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before insertion so that the child's onEnter, which addChild may run, already sees the
    // tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // The child's own matrix does not depend on its parent, but its place in the world does; this
    // makes the next visit report a changed transform.
    child->markTransformDirty();
    children_.push_back(child);
    // The child is appended without regard to z, so the list may be out of order until the next
    // sort.
    reorderChildDirty_ = true;
    eventDispatcher_->setDirtyForNode(child);
}

// Searches direct children only, in the list's current order, which may not be sorted yet. With
// duplicate tags the first one found wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

// Works on a const node because the list and its flag are mutable. Children given as (z, stamp)
// pairs (0,5), (-1,9), (0,3) end up as (-1,9), (0,3), (0,5).
void Node::sortAllChildren() const {
    if (!reorderChildDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderChildDirty_ = false;
}

// Climbs to the root and returns it only if it really is a Scene; a detached subtree yields
// nullptr. Called on a scene without a parent, it returns that scene.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    return const_cast<Scene*>(dynamic_cast<const Scene*>(node));
}

// The parent may hold the last reference, so the node can be destroyed by the time this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children may remove siblings from their onExit: take them one at a time from the back.
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks even if they drop the last other reference.
    child->retain();
    // Exit callbacks run while parent_ is still set, so the child can still reach its parent and
    // scene from them.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have reordered or removed children: find it again.
    if (index >= children_.size() || children_[index] != child) {
        // If the child was at index 2 and its onExit removed the sibling at index 0, the child is
        // now at index 1. An index equal to the size means the child itself is no longer in the
        // list.
        auto it = std::find(children_.begin(), children_.end(), child);
        index = it == children_.end() ? children_.size() : static_cast<size_t>(it - children_.begin());
    }
    // When the callbacks already took the child out, that removal also dropped the list's
    // reference, so it must not be released a second time here.
    if (index < children_.size()) {
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
        child->parent_ = nullptr;
        child->release();
    }
    // Balances the retain at the top and may destroy the child.
    child->release();
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == this && "reorderChild of a node that is not a child");
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // The new stamp puts the child in front of its equals even when z is unchanged: reordering A
    // to 0 among A, B, C, all at 0, gives B, C, A.
    child->orderOfArrival_ = nextOrderOfArrival();
    reorderChildDirty_ = true;
    eventDispatcher_->setDirtyForNode(child);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to know, because its list needs sorting again.
        parent_->reorderChild(this, z);
    } else {
        // With no parent the value is just stored; the addChild overload that takes only a child
        // uses it later.
        localZOrder_ = z;
    }
}

// --- Geometry ----------------------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Two flags because they have two consumers: rebuilding the matrix clears transformDirty_,
    // drawing clears transformUpdated_. With a single flag, asking for the matrix before a frame
    // would hide the change from the renderer.
    transformDirty_ = true;
    transformUpdated_ = true;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

// An anchor of (0.5, 0.5) on a 200 x 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The anchor is a fraction of the size, so a resize moves it in points and changes the matrix.
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

// Returns a reference to the cached matrix, whose contents change at the next rebuild; copy it to
// keep a value.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    constexpr float toRadians = std::numbers::pi_v<float> / 180.f;
    // Take size 200 x 100, anchor (0.5, 0.5) and position (10, 20). Normally the node's centre
    // lands on (10, 20). When the anchor is ignored the translation becomes (110, 70), so the
    // unrotated, unscaled corner lands on (10, 20), while rotation still turns about the centre.
    const Vec2 anchor = getAnchorPointInPoints();
    // Positions name the anchor point unless the node ignores it.
    Vec2 translate = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;

    // Clockwise rotation in a y-up space.
    const float radians = -rotation_ * toRadians;
    // For 90 degrees the cosine is 0 and the sine -1, so the x axis (1, 0) maps to (0, -1): right
    // turns to down, which is clockwise.
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    AffineTransform t{cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, translate.x, translate.y};
    if (skewX_ != 0.f || skewY_ != 0.f) {
        // Multiplied on the right, so the skew acts on a point before the scale and rotation do.
        AffineTransform skew{1.f, std::tan(skewY_ * toRadians), std::tan(skewX_ * toRadians), 1.f, 0.f, 0.f};
        t = t * skew;
    }
    // Move the anchor to the origin before scaling and rotating.
    t = t * AffineTransform::translation(-anchor.x, -anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last. The root's own transform is included.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // For a 200 x 100 node anchored at its centre, a world point falling on node point (100, 50)
    // comes back as (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// Covers the node's own content only; children reaching beyond it are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0.f, 0.f, contentSize_.width, contentSize_.height});
}

// --- Colour and opacity ------------------------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    // White is the neutral parent: multiplying by 255 and dividing by 255 leaves each channel as
    // it was.
    Color3B parentColor = Color3B::white();
    if (parent_ && parent_->cascadeColorEnabled_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacityEnabled_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, at most 65025, so it cannot overflow, and the division
    // rounds down: 128 under a parent at 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacityEnabled_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

// Computes from the node's own colour, not from the last displayed one, so repeated calls do not
// darken it further.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                       static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                       static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    if (cascadeColorEnabled_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) return;
    cascadeOpacityEnabled_ = enabled;
    // Children return to their own values when cascading stops.
    uint8_t passed = enabled ? displayedOpacity_ : 255;
    // Only the children are recomputed; this node's own displayed value depends on its parent's
    // setting, not on this one.
    for (Node* child : children_) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) return;
    cascadeColorEnabled_ = enabled;
    Color3B passed = enabled ? displayedColor_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(passed);
}

// --- Actions -----------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction of a null action");
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and the resume in onEnter sets it
    // going.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

// --- Scheduled callbacks -----------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to the node, which is why the destructor must unschedule
    // everything.
    scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further calls after the first, so the interval has no effect.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

// --- Lifecycle ---------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is entered by
    // addChild; the copy below does not hold it, so it is not entered twice.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> children = getChildren();
    // All are retained before the first callback, since an early child may remove a later one and
    // drop its last reference.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips a child that an earlier sibling's callback removed or moved to another parent.
        if (child->parent_ == this) child->onEnter();
        child->release();
    }
    // Comes last, so this node's own actions and callbacks start only after its children have
    // entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // A child can be attached yet not running, for instance after leaving during an earlier
        // callback; it gets no notice.
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
        child->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added from their callbacks is not entered into
    // a tree that is leaving.
    running_ = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // The running check keeps a child that has already exited from exiting twice.
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher_->removeEventListenersForTarget(this);
    // Copied from the list directly, as the order of cleaning does not matter. Unlike the exit
    // callbacks, this also reaches children that are not running.
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        child->cleanup();
        child->release();
    }
}

void Node::setUserObject(Ref* object) {
    // Retain comes before release so that setting the same object again cannot destroy it in
    // between. Passing null just drops the current object.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- Drawing -----------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Returns before transformUpdated_ is cleared, so a move made while hidden is still reported
    // on the first visit after the node is shown.
    if (!visible_) return;
    // The parent's flags are merged in, so one moved ancestor marks everything visited beneath it
    // as changed.
    uint32_t flags = parentFlags | (transformUpdated_ ? FLAGS_TRANSFORM_DIRTY : 0u);
    transformUpdated_ = false;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // Both loops share this index, which relies on the sort just above. With children at z -1, 0
    // and 2, the first loop stops at index 1, the node draws itself, and the second loop goes on
    // with 0 and 2.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform, flags);
    draw(renderer, transform, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, flags);
}

// A plain node has nothing of its own to draw; it only groups and places its children.
void Node::draw(Renderer&, const AffineTransform&, uint32_t) {}

}  // namespace engine
