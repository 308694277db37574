/*
 * Scrolls a container node along one axis behind a clipped view by moving the container's
 * position. Drags, jumps, timed animations and glides all go through moveContainer(), which tells
 * the delegate. motion_ says whether an animation or a glide is running, and the per-frame update
 * is scheduled for these two. A touch stops that movement and drags the content; its release
 * starts a glide, springs back from past an end, or leaves the content at rest.
 */
#include "engine/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Easing.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scroll/ScrollViewDelegate.h"

namespace engine {

namespace {
// Game time advances once per frame, so touches handled between two frames get the same time.
double now() {
    return Director::getInstance()->getTotalTime();
}
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setContentSize(viewSize);
    container_ = container ? container : Node::create();
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setPosition(0.f, 0.f);
    Layer::addChild(container_, 0);  // the two-argument form: the others call back into ours

    listener_ = EventListenerTouchOneByOne::createFor(this);
    listener_->setSwallowTouches(true);
    eventDispatcher_->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

ScrollView::~ScrollView() {
    // touchEnabled_ tells whether the listener is registered: setTouchEnabled(false) has already
    // removed it.
    if (listener_ && touchEnabled_) eventDispatcher_->removeEventListener(listener_.get());
}

// --- View and content ---------------------------------------------------------------------------------

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
}

const Size& ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

Vec2 ScrollView::withAxis(const Vec2& v, float value) const {
    return direction_ == Direction::Vertical ? Vec2{v.x, value} : Vec2{value, v.y};
}

// Never below the minimum, as std::clamp in clampedAxis() is undefined when its bounds are
// reversed.
Vec2 ScrollView::maxContainerOffset() const {
    if (direction_ == Direction::Vertical) return {0.f, std::max(0.f, minContainerOffset().y)};
    return {0.f, 0.f};
}

// For a vertical view of 300 points, 1000 points of unscaled content give -700, which brings the
// content's top to the view's top. With 200 points of content this gives 100 and so does
// maxContainerOffset(), so nothing scrolls.
Vec2 ScrollView::minContainerOffset() const {
    const Size view = getViewSize();
    const Size content = getContainerSize();
    // Vertical: the content's top stays at the view's top when the content is the shorter.
    if (direction_ == Direction::Vertical) return {0.f, view.height - content.height * container_->getScaleY()};
    return {std::min(0.f, view.width - content.width * container_->getScaleX()), 0.f};
}

bool ScrollView::isScrollable() const {
    return axis(minContainerOffset()) < axis(maxContainerOffset());
}

Vec2 ScrollView::clamped(const Vec2& offset) const {
    return withAxis(offset, clampedAxis(axis(offset)));
}

// --- Offset -------------------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::moveContainer(const Vec2& offset) {
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// With bounce the offset is taken as given, even past an end, and no spring-back follows by
// itself.
void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATION_DURATION);
        return;
    }
    stopMoving();
    moveContainer(bounceable_ ? offset : clamped(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopMoving();
    startAnimation(bounceable_ ? offset : clamped(offset), duration);
}

void ScrollView::startAnimation(const Vec2& target, float duration) {
    if (duration <= 0.f) {
        moveContainer(target);
        return;
    }
    motion_ = Motion::Animation;
    animationFrom_ = getContentOffset();
    animationTo_ = target;
    animationTime_ = 0.f;
    animationDuration_ = duration;
    scheduleUpdate();
}

void ScrollView::stopMoving() {
    if (motion_ == Motion::None) return;
    motion_ = Motion::None;
    glideSpeed_ = 0.f;
    unscheduleUpdate();
}

void ScrollView::springBackIfPastEnds() {
    const Vec2 offset = getContentOffset();
    const Vec2 rest = clamped(offset);
    if (rest != offset) startAnimation(rest, SPRING_BACK_DURATION);
}

void ScrollView::update(float dt) {
    switch (motion_) {
        case Motion::None:
            unscheduleUpdate();
            return;
        case Motion::Animation: {
            animationTime_ += dt;
            if (animationTime_ >= animationDuration_) {
                // Stops first, so that a new movement the delegate starts from its callback is not
                // cancelled. Setting the target itself makes the content land exactly, whatever
                // the last dt was.
                stopMoving();
                moveContainer(animationTo_);
                return;
            }
            const float t = easing::sineOut(animationTime_ / animationDuration_);
            moveContainer(animationFrom_ + (animationTo_ - animationFrom_) * t);
            return;
        }
        case Motion::Glide: {
            Vec2 offset = getContentOffset();
            offset = withAxis(offset, axis(offset) + glideSpeed_ * dt);
            const bool past = isPastEnds(offset);
            if (past && !bounceable_) {
                stopMoving();
                moveContainer(clamped(offset));
                return;
            }
            // Exponential decay does not depend on the frame rate: at one rate, two steps of dt/2
            // scale the speed as one step of dt does.
            glideSpeed_ *= std::exp(-(past ? OVERSHOOT_DECELERATION : GLIDE_DECELERATION) * dt);
            moveContainer(offset);
            // The decay alone would not bring the speed to zero, so a minimum ends the glide;
            // content left past an end is then animated back.
            if (std::fabs(glideSpeed_) < MIN_GLIDE_SPEED) {
                stopMoving();
                springBackIfPastEnds();
            }
            return;
        }
    }
}

// --- Touch --------------------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        eventDispatcher_->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    } else {
        eventDispatcher_->removeEventListener(listener_.get());
        if (touch_) releaseTouch(false);
    }
}

bool ScrollView::isInsideView(const Vec2& worldPoint) const {
    const Size view = getViewSize();
    return Rect{0.f, 0.f, view.width, view.height}.containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (touch_) return false;
    // A hidden ancestor hides the view too, though the view's own flag may still be true.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isInsideView(touch->getLocation())) return false;

    // A finger stops a glide or spring-back where the content is, and takes it from there.
    stopMoving();
    touch_ = touch;
    touchMoved_ = false;
    // Where the finger's one-to-one offset stands: past the ends the content went half as far.
    const float current = axis(getContentOffset());
    const float inside = clampedAxis(current);
    // Inverts rubberBand(): with the content 20 points past an end at 0, dragOffset_ starts at 40,
    // which rubberBand() maps back to 20, so the first move makes no jump.
    dragOffset_ = inside + (current - inside) * 2.f;
    samples_.clear();
    samples_.push_back({now(), axis(convertToNodeSpace(touch->getLocation()))});
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch != touch_.get()) return;
    // Measured in the view's own space, which stays still while the container moves under the
    // finger.
    const float position = axis(convertToNodeSpace(touch->getLocation()));
    const float previous = axis(convertToNodeSpace(touch->getPreviousLocation()));
    const double time = now();
    // Recorded before the early return below, so that a move without progress along the axis still
    // counts towards the speed.
    samples_.push_back({time, position});
    // Kept: the moves of the last STILL_TIME and the one before them, which the speed is measured from.
    while (samples_.size() > 2 && time - samples_[1].time > STILL_TIME) samples_.pop_front();

    if (!isScrollable() || position == previous) return;
    // Sums the finger's travel without limit. Without bounce, a finger that went 30 points past an
    // end must come back those 30 before the content moves again.
    dragOffset_ += position - previous;
    Vec2 next = withAxis(getContentOffset(), bounceable_ ? rubberBand(dragOffset_) : clampedAxis(dragOffset_));
    touchMoved_ = true;
    moveContainer(next);
}

float ScrollView::clampedAxis(float value) const {
    return std::clamp(value, axis(minContainerOffset()), axis(maxContainerOffset()));
}

float ScrollView::rubberBand(float value) const {
    const float inside = clampedAxis(value);
    return inside + (value - inside) * 0.5f;
}

float ScrollView::releaseSpeed() const {
    if (samples_.size() < 2) return 0.f;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    // A finger that rested before lifting does not fling.
    if (now() - last.time > STILL_TIME || last.time <= first.time) return 0.f;
    return static_cast<float>((last.position - first.position) / (last.time - first.time));
}

void ScrollView::releaseTouch(bool mayGlide) {
    // Must be worked out before the samples and touchMoved_ are cleared below.
    const float speed = mayGlide && touchMoved_ && isScrollable() ? releaseSpeed() : 0.f;
    touch_ = nullptr;
    touchMoved_ = false;
    samples_.clear();
    const Vec2 offset = getContentOffset();
    // Without bounce, a flick against the end the content rests on goes nowhere.
    const bool againstAnEnd = !bounceable_ && clampedAxis(axis(offset) + (speed > 0.f ? 1.f : -1.f)) == axis(offset);
    if (std::fabs(speed) >= MIN_FLICK_SPEED && !isPastEnds(offset) && !againstAnEnd) {
        motion_ = Motion::Glide;
        glideSpeed_ = speed;
        scheduleUpdate();
        return;
    }
    springBackIfPastEnds();
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch != touch_.get()) return;
    releaseTouch(true);
}

// A cancelled touch does not glide, but content left past an end still springs back.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch != touch_.get()) return;
    releaseTouch(false);
}

// --- Node ---------------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    // Added nodes go into the container, so they move with the offset and are clipped by visit().
    container_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    container_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    container_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    container_->addChild(child, localZOrder, name);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    // This product is for the scissor alone; Layer::visit() still gets the parent's transform.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const Size view = getViewSize();
    renderer.pushScissor(transform.apply(Rect{0.f, 0.f, view.width, view.height}));
    Layer::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}

void ScrollView::onExit() {
    // Drops the drag without releaseTouch(), which could start a glide or spring-back on a view
    // that is leaving. The content stays where it is, even past an end.
    touch_ = nullptr;
    touchMoved_ = false;
    samples_.clear();
    stopMoving();
    Layer::onExit();
}

}  // namespace engine
