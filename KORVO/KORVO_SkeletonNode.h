#pragma once
// KORVO_SkeletonNode: an animated character for the pages. It holds one skeleton node of the
// runtime as its only child (callers drive the animations through getSkeleton()) and adds a touch
// listener with pressed, released and cancelled events like a touch object's, hit-testing either
// the skeleton's bounds or the exact outline of each slot's attachment.
//
// Unlike a touch object, a character lets touches through by default (NotPassThrough false), and a
// disabled one takes no touch at all. Fading the node fades the character (cascading opacity).
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Selector.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace skeleton {
class Slot;
class SkeletonNode;
}  // namespace skeleton

class KORVO_SkeletonNode : public engine::Node {
public:
    static KORVO_SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile);
    static KORVO_SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                                      bool disableDispatcher);
    static KORVO_SkeletonNode* createWithBinary(const std::string& skelFile, const std::string& atlasFile);
    static KORVO_SkeletonNode* createWithBinary(const std::string& skelFile, const std::string& atlasFile,
                                                bool disableDispatcher);
    ~KORVO_SkeletonNode() override;

    // Second phase for subclasses; false when the runtime cannot build the skeleton.
    bool initWithJson(const std::string& jsonFile, const std::string& atlasFile, bool disableDispatcher = false);
    bool initWithBinary(const std::string& skelFile, const std::string& atlasFile, bool disableDispatcher = false);

    skeleton::SkeletonNode* getSkeleton() const { return skeleton; }
    // Attaches the skeleton as the only child; false when there is none.
    bool setup();

    virtual void eventPressedInternal(engine::Touch* touch);
    virtual void eventReleasedInternal(engine::Touch* touch);
    virtual void eventCancelledInternal(engine::Touch* touch);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    virtual bool getIsPressed() const { return IsPressed; }
    virtual void setIsPressed(bool value) { IsPressed = value; }
    virtual bool getEnabled() const { return Enabled; }
    virtual void setEnabled(bool value) { Enabled = value; }
    virtual bool getNotPassThrough() const { return NotPassThrough; }
    virtual void setNotPassThrough(bool value);
    virtual bool getCheckSingleSlots() const { return CheckSingleSlots; }
    virtual void setCheckSingleSlots(bool value) { CheckSingleSlots = value; }
    virtual bool getDisableCheckTouchInside() const { return DisableCheckTouchInside; }
    virtual void setDisableCheckTouchInside(bool value) { DisableCheckTouchInside = value; }
    virtual int getCurrTouchId() const { return CurrTouchId; }
    virtual engine::Touch* getLastTouch() const { return LastTouch.get(); }

    template <class T>
    void setSelectorPressed(T* target, void (T::*method)(engine::Ref*)) { selectorPressed = engine::Selector(target, method); }
    template <class T>
    void setSelectorReleased(T* target, void (T::*method)(engine::Ref*)) { selectorReleased = engine::Selector(target, method); }
    template <class T>
    void setSelectorCancelled(T* target, void (T::*method)(engine::Ref*)) {
        selectorCancelled = engine::Selector(target, method);
    }

    // Whether the touch is over the character: its bounds, or (CheckSingleSlots) any slot's outline.
    bool skeletonContainsTouch(engine::Touch* touch);
    // `point` in this node's space; winding-number test on the slot's region, bounding box or mesh hull.
    bool slotContainsPoint(const skeleton::Slot& slot, const engine::Vec2& point);
    // The slot's outline box in this node's parent's space; empty for slots without an outline.
    engine::Rect slotBoundingBox(const skeleton::Slot& slot);

    // Removes this node from its parent one second from now.
    void removeSkeletonFromParentWithDelay();
    void scheduledRemoveSkeletonFromParent(float dt);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescription() const override { return "KORVO_SkeletonNode"; }

    // Vertex slots the scratch buffer starts with; larger outlines grow it.
    static constexpr size_t INITIAL_VERTEX_FLOATS = 1000;

protected:
    KORVO_SkeletonNode();
    bool attach(skeleton::SkeletonNode* node, bool disableDispatcherFlag);
    // The outline's world vertices into worldVertices; the number of vertices (0: no outline).
    int outlineOf(const skeleton::Slot& slot);

    std::vector<float> worldVertices;
    bool disableDispatcher = false;
    skeleton::SkeletonNode* skeleton = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Selector selectorPressed;
    engine::Selector selectorReleased;
    engine::Selector selectorCancelled;
    bool IsPressed = false;
    bool Enabled = true;
    bool NotPassThrough = false;
    bool CheckSingleSlots = false;
    bool DisableCheckTouchInside = false;
    int CurrTouchId = -1;
    engine::RefPtr<engine::Touch> LastTouch;

private:
    void resetTouch();
};
