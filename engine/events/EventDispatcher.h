#pragma once
// EventDispatcher: delivers touches, keys, accelerometer samples and custom events to listeners.
// The director owns the one instance (Director::getInstance()->getEventDispatcher()); every node
// reaches it through getEventDispatcher().
//
// Order. For each kind of event the listeners are asked in this order:
//   1. fixed priority below 0, lowest first;
//   2. scene graph: front-most node first, i.e. the reverse of the draw order (children with z < 0,
//      the node, then the other children, each level ordered by local z then arrival). Several
//      listeners on one node go in registration order;
//   3. fixed priority above 0, lowest first.
// Equal fixed priorities go in registration order. Scene-graph listeners are called only while
// their node is running and their listeners are not paused (a node pauses its listeners in
// onExit() and pause()); visibility is not looked at: a hidden node decides for itself. Nodes of
// the running scene come before those of other trees that are running too (the scenes a
// transition draws itself); of those, the tree that registered a listener last comes first.
//
// Clipping. A touch that begins where an ancestor of a listener's node clips it away
// (Node::clipsWorldPoint) is not offered to that one-by-one listener: what is not drawn is not touched.
//
// Touches. A one-by-one listener claims a touch by returning true from onTouchBegan; the moves,
// end and cancellation of that touch then go to the listeners that claimed it (in the order
// above), and to no other one-by-one listener. When a listener that swallows touches claims or
// receives a touch, no listener after it, and no all-at-once listener, sees that touch. All-at-once
// listeners then get the remaining touches of the event together. Event::stopPropagation() ends
// the dispatch of the event at once.
//
// Re-entrancy. Listeners may add and remove listeners (themselves included) from inside a callback:
// a listener added during a dispatch is first called for the next event; a removed one is not
// called again, not even later in the same event. The dispatcher retains every registered listener.
// Registering a listener that is already registered moves it (new node or priority) and keeps the
// touches it has claimed.
//
// Disabled, the dispatcher delivers nothing at all (page switches turn it off), from the moment it
// is turned off: a listener that turns it off stops the event it is handling from reaching the
// listeners after it. Touches that end meanwhile are forgotten, so no listener keeps a claim on a
// finger that is gone, and a touch that began while it was off is ignored until it ends, also by
// all-at-once listeners.
//
// Misuse (a null listener or node, a listener without its required callback, fixed priority 0)
// asserts in debug builds; in release the call is ignored with a log line.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- Registration ------------------------------------------------------------------------------
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener at fixed priority 1; returns it (owned by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    // Changes the priority of a fixed-priority listener; scene-graph listeners are left as they are.
    void setPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // The listeners attached to `target` (and to its descendants when `recursive`).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // The node's place in the draw order changed (added, moved, reordered).
    void setDirtyForNode(Node* node);

    // Registered listeners with this id (EventListener::getListenerId()), paused or not.
    size_t getListenerCount(const std::string& listenerId) const;
    // The nodes whose touch listeners would be called now (enabled, not paused, node running), each
    // once, in no particular order: what a tool looking for touchable things can aim at.
    std::vector<Node*> getTouchTargets() const;

    // --- Dispatch ------------------------------------------------------------------------------------
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    struct ListenerList {
        std::vector<EventListener*> fixed;       // sorted by priority, then arrival
        std::vector<EventListener*> sceneGraph;  // sorted front-most first
        bool fixedDirty = false;
        bool sceneGraphDirty = false;
        uint64_t sortedGraphVersion = 0;
    };
    using Snapshot = std::vector<RefPtr<EventListener>>;

    bool checkListener(EventListener* listener) const;
    void registerListener(EventListener* listener, Node* node, int priority);
    // Takes the listener out of the lists, keeping its reference and its claims.
    void detach(EventListener* listener);
    void removeListeners(const std::vector<EventListener*>& listeners);
    void forEachListenerOf(Node* target, bool recursive, const std::function<void(EventListener*)>& action);
    void collectListenersOf(Node* target, bool recursive, std::vector<EventListener*>& out);

    void updateSceneGraphOrder();
    // Numbers the nodes of a tree in draw order; listeners get rank + their node's number.
    void walkDrawOrder(Node* node, uint64_t rank, uint64_t& counter);
    void sortList(ListenerList& list);
    void takeSnapshot(const std::string& listenerId, Snapshot& out);
    static bool isCallable(const EventListener* listener);

    void dispatchTouchEvent(EventTouch* event);
    // Whether an ancestor of `node` clips the point away (a touch beginning there skips the node).
    static bool isClippedAway(const Node* node, const Vec2& worldPoint);
    void forgetClaims(const std::vector<Touch*>& touches);
    void dispatchToListeners(Event* event, const std::string& listenerId);

    std::unordered_map<std::string, ListenerList> lists_;
    std::unordered_map<Node*, std::vector<EventListener*>> nodeListeners_;
    uint64_t nextArrival_ = 0;
    bool enabled_ = true;
    // Ids of touches that began while the dispatcher was off, until they end.
    std::unordered_set<int> ignoredTouches_;

    bool graphDirty_ = true;
    uint64_t graphVersion_ = 1;
    const Node* orderedScene_ = nullptr;
};

}  // namespace engine
