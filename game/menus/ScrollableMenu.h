#pragma once
// ScrollableMenu: a menu whose items stand in one column (or row) that a finger drags inside a
// fixed window, ScissorRect (world coordinates, it does not move with the menu). Nothing outside
// ScissorRect is drawn, and a touch that begins outside it is not the menu's. Taps press items as
// in an ordinary menu; the owner reads getIsTap() to tell a tap from a drag that began on an item.
//
// Released, a scrollable column springs back with a bounce: down to startPosition when it is below
// it (the top of the column in view), or to ScissorRect's bottom + one item step when it is above
// that (the last item in view).
//
// One finger at a time: while one is held, others inside ScissorRect are claimed and ignored. A
// finger that goes down during a spring-back stops it, so finger and move never pull against
// each other.
//
// Calling order: create, alignVertically, setScrollable, setScale, setStartPosition,
// setScissorRect, then add the menu to its parent.
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/menu/Menu.h"

class ScrollableMenu : public engine::Menu {
public:
    static constexpr float SPRING_BACK_DURATION = 0.3f;
    // Tags of the two spring-back moves.
    static constexpr int SPRING_BACK_TO_START_TAG = 5301;
    static constexpr int SPRING_BACK_TO_LIMIT_TAG = 5302;

    // Items in list order, ended by a null; none when the menu cannot be made.
    template <class... Items>
    static ScrollableMenu* create(engine::MenuItem* first, Items... rest) {
        return createWithArray({first, static_cast<engine::MenuItem*>(rest)...});
    }
    static ScrollableMenu* createWithArray(const std::vector<engine::MenuItem*>& items);
    ~ScrollableMenu() override;

    virtual engine::Rect getScissorRect() const { return scissorRect_; }
    virtual void setScissorRect(const engine::Rect& rect) { scissorRect_ = rect; }
    virtual engine::Size getSize() const { return size_; }
    virtual void setSize(const engine::Size& size) { size_ = size; }
    virtual bool getScrollable() const { return scrollable_; }
    virtual void setScrollable(bool scrollable) { scrollable_ = scrollable; }

    // Stacks the items from the last (at y = 0) up to the first and measures Size; the tap square
    // becomes 2% of the window height.
    void alignVertically();
    // Lines the items up from the first (on the left) to the last; the tap square is 2% of the
    // window width. A horizontal menu is dragged along x.
    void alignHorizontally();
    // The rest position: stored, and the menu moved there.
    void setStartPosition(float x, float y);
    // Scales Size and the item step with the node, so both stay in the parent's units.
    void setScale(float scale) override;

    bool getIsTap() const { return isTap; }
    bool isVertical() const { return vertical; }
    const engine::Vec2& getStartPosition() const { return startPosition; }
    const engine::Vec2& getNodeStart() const { return nodeStart; }
    const engine::Vec2& getTouchStart() const { return touchStart; }
    float getItemStep() const { return itemStep; }
    float getTapMargin() const { return tapMargin; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;
    void onExit() override;
    std::string getDescription() const override { return "ScrollableMenu"; }

protected:
    ScrollableMenu() = default;

private:
    bool isInsideScissorRect(const engine::Vec2& location) const;
    bool isInsideTapSquare(const engine::Vec2& location) const;
    void springBack();
    void stopSpringBack();
    // Ends the held finger: spring-back, then the menu's own handling of the item it holds.
    void finishTouch(engine::Touch* touch, engine::Event* event, bool activate);

    bool vertical = false;
    engine::Vec2 nodeStart;
    engine::Vec2 touchStart;
    float itemStep = 0.f;
    float tapMargin = 0.f;
    bool isTap = true;
    engine::Vec2 startPosition;
    engine::Rect scissorRect_;
    engine::Size size_;
    bool scrollable_ = false;
    engine::RefPtr<engine::Touch> heldTouch_;  // the one finger the menu follows
};
