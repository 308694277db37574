#pragma once
// ScrollView: a window (the view, its own content size, bottom-left at its position) onto a
// container node that one finger drags along one axis. Children added to the view go into the
// container; the content offset is the container's position in the view.
//
// - Clipped: nothing of the container draws outside the view, and a touch that begins outside the
//   view reaches none of the container's listeners (EventDispatcher asks Node::clipsWorldPoint).
// - One finger at a time; it moves the content one to one along the axis (half as far past the ends).
// - Lifted while moving, the content glides on and slows down; lifted after resting still for
//   STILL_TIME, it stops where it is. Past its ends it springs back to the nearest end.
// - Content shorter than the view rests at its top (vertical) or left (horizontal) and does not move.
// - setContentOffset stops any glide or animation; with `animated` it eases to the offset.
// - The delegate hears of every offset change, each frame of a glide or animation included.
//
// Touches come through a one-by-one, swallowing listener with scene-graph priority on the view.
// A view that wants other rules turns it off (setTouchEnabled(false)), registers its own listener
// and calls the four touch handlers from it (a listener that refuses a touch the view's
// onTouchBegan took must end it with onTouchCancelled). A touch begun outside the view is refused
// and leaves no state behind. Time is the director's clock.
#include <deque>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollViewDelegate;

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };

    // A finger that rested this long before lifting does not fling the content.
    static constexpr float STILL_TIME = 0.1f;
    // Slowest lift (points per second) that still glides, and the speed at which a glide ends.
    static constexpr float MIN_FLICK_SPEED = 80.f;
    static constexpr float MIN_GLIDE_SPEED = 10.f;
    // Glide slow-down: the speed falls by e^-k per second, much faster past the ends.
    static constexpr float GLIDE_DECELERATION = 3.f;
    static constexpr float OVERSHOOT_DECELERATION = 25.f;
    static constexpr float SPRING_BACK_DURATION = 0.25f;
    static constexpr float ANIMATION_DURATION = 0.15f;

    // A null container makes an empty one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override { return initWithViewSize({200.f, 200.f}); }
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    // --- View and content ------------------------------------------------------------------------------
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_; }
    // The content's extent (the container's content size).
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Off: the content never goes past its ends.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // --- Offset ------------------------------------------------------------------------------------
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    // The range the content rests in: from its last end in view (min) to its first (max).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Whether the content is longer than the view along the axis.
    bool isScrollable() const;
    // A glide, spring-back or animated offset is running.
    bool isMoving() const { return motion_ != Motion::None; }
    // Ends a glide or animation where the content is.
    void stopMoving();

    // --- Touch -------------------------------------------------------------------------------------
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }
    // A finger is held (claimed and not yet lifted).
    bool isDragging() const { return static_cast<bool>(touch_); }
    // The held finger has moved the content.
    bool isTouchMoved() const { return touchMoved_; }
    // Whether the world point lies inside the view.
    bool isInsideView(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // --- Node --------------------------------------------------------------------------------------
    // Children go into the container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    bool clipsWorldPoint(const Vec2& worldPoint) const override { return !isInsideView(worldPoint); }
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void update(float dt) override;
    void onExit() override;
    std::string getDescription() const override { return "ScrollView"; }

protected:
    ScrollView() = default;

private:
    enum class Motion { None, Glide, Animation };
    struct Sample {
        double time;
        float position;  // along the axis
    };

    float axis(const Vec2& v) const { return direction_ == Direction::Vertical ? v.y : v.x; }
    Vec2 withAxis(const Vec2& v, float value) const;
    // The offset moved into the resting range.
    Vec2 clamped(const Vec2& offset) const;
    float clampedAxis(float value) const;
    bool isPastEnds(const Vec2& offset) const { return clamped(offset) != offset; }
    // Inside the range the content follows the finger; past an end it goes half as far.
    float rubberBand(float value) const;
    // Moves the container and tells the delegate.
    void moveContainer(const Vec2& offset);
    void startAnimation(const Vec2& target, float duration);
    void springBackIfPastEnds();
    void releaseTouch(bool mayGlide);
    float releaseSpeed() const;

    Node* container_ = nullptr;  // a child of the view
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = true;
    RefPtr<Touch> touch_;
    bool touchMoved_ = false;
    float dragOffset_ = 0.f;  // the offset at one to one with the finger
    std::deque<Sample> samples_;

    Motion motion_ = Motion::None;
    float glideSpeed_ = 0.f;
    Vec2 animationFrom_, animationTo_;
    float animationTime_ = 0.f, animationDuration_ = 0.f;
};

}  // namespace engine
