/*
 * Delivers events to listeners stored in one list per listener ID, each list split into
 * fixed-priority and scene-graph halves. A second map, by node, leads to the same scene-graph
 * listeners for pausing, resuming, removal and ordering, so registration and detaching must update
 * both. Sorting is put off until an event needs a list; dirty flags and a graph version tell when
 * the order is stale. Dispatch walks a snapshot that holds references and checks each listener
 * again just before its call, so callbacks may add or remove listeners. Touches take a longer
 * path, with claims, swallowing and a set of ignored touch IDs.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

const std::string kOneByOneId = EventListenerTouchOneByOne::LISTENER_ID;
const std::string kAllAtOnceId = EventListenerTouchAllAtOnce::LISTENER_ID;
const std::string kKeyboardId = EventListenerKeyboard::LISTENER_ID;
const std::string kAccelerationId = EventListenerAcceleration::LISTENER_ID;

// Erases the first match and keeps the order of the rest, so a sorted list stays sorted after a
// removal. A listener that is not in the list changes nothing.
void eraseOne(std::vector<EventListener*>& listeners, const EventListener* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Releasing a listener may destroy objects that call back into this dispatcher: empty it first.
    std::vector<EventListener*> all;
    for (auto& [id, list] : lists_) {
        all.insert(all.end(), list.fixed.begin(), list.fixed.end());
        all.insert(all.end(), list.sceneGraph.begin(), list.sceneGraph.end());
    }
    lists_.clear();
    nodeListeners_.clear();
    // Every listener is marked unregistered before the first release: a destructor that calls
    // removeEventListener() then returns at its registered_ check instead of releasing a second
    // time.
    for (EventListener* listener : all) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    for (EventListener* listener : all) listener->release();
}

// --- Registration ------------------------------------------------------------------------------------

bool EventDispatcher::checkListener(EventListener* listener) const {
    // The assert stops builds that have assertions on; with NDEBUG the same condition is logged
    // and the listener refused, leaving the lists as they were.
    assert(listener && "null event listener");
    if (!listener) {
        Log::error("EventDispatcher: null listener ignored");
        return false;
    }
    assert(listener->checkAvailable() && "listener without its required callback");
    if (!listener->checkAvailable()) {
        Log::error("EventDispatcher: listener '", listener->getListenerId(), "' has no callback; ignored");
        return false;
    }
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(node && "scene-graph listener without a node");
    if (!checkListener(listener)) return;
    if (!node) {
        Log::error("EventDispatcher: scene-graph listener without a node ignored");
        return;
    }
    // The 0 is a filler: scene-graph listeners are sorted by sceneGraphKey_, not by
    // fixedPriority_.
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(priority != 0 && "fixed priority 0 is the scene graph's");
    if (!checkListener(listener)) return;
    if (priority == 0) {
        Log::error("EventDispatcher: fixed priority 0 is reserved for the scene graph; listener ignored");
        return;
    }
    registerListener(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 puts the listener after the scene-graph ones. The add call returns nothing, so
    // the registered state is what shows whether it was refused.
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

// Adding a listener that is already registered moves it. The dispatcher holds one reference per
// registered listener, so only a new one is retained, and removeEventListener() gives back exactly
// that one.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    if (listener->registered_) {
        // Must run before node_ is overwritten below: detach() reads the old node_ to find which
        // lists hold the listener.
        detach(listener);
    } else {
        listener->retain();
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // Grows with each registration and breaks ties between equal priorities or listeners of one
    // node: the earlier goes first. A listener added again therefore moves behind its equals.
    listener->arrival_ = ++nextArrival_;
    ListenerList& list = lists_[listener->getListenerId()];
    if (node) {
        // A node outside a running scene gets its listeners resumed by its onEnter().
        listener->paused_ = !node->isRunning();
        list.sceneGraph.push_back(listener);
        list.sceneGraphDirty = true;
        nodeListeners_[node].push_back(listener);
        // The new listener has no valid sceneGraphKey_ until the graph is renumbered, even if no
        // node has moved.
        graphDirty_ = true;
    } else {
        listener->paused_ = false;
        list.fixed.push_back(listener);
        list.fixedDirty = true;
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    assert(fixedPriority != 0 && "fixed priority 0 is the scene graph's");
    // Scene-graph and unregistered listeners are left alone, since only the fixed half is sorted
    // by this number. The new place counts from the next snapshot; a dispatch already running
    // keeps its order.
    if (!listener || !listener->registered_ || listener->node_ || fixedPriority == 0) return;
    if (listener->fixedPriority_ == fixedPriority) return;
    listener->fixedPriority_ = fixedPriority;
    lists_[listener->getListenerId()].fixedDirty = true;
}

// Takes the listener out of both maps without touching its fields or its reference, so
// registerListener() can put it elsewhere at once.
void EventDispatcher::detach(EventListener* listener) {
    auto listIt = lists_.find(listener->getListenerId());
    if (listIt != lists_.end()) {
        eraseOne(listener->node_ ? listIt->second.sceneGraph : listIt->second.fixed, listener);
    }
    if (listener->node_) {
        auto nodeIt = nodeListeners_.find(listener->node_);
        if (nodeIt != nodeListeners_.end()) {
            eraseOne(nodeIt->second, listener);
            // Dropping the empty entry means that loops over nodeListeners_ meet only nodes that
            // still have a listener.
            if (nodeIt->second.empty()) nodeListeners_.erase(nodeIt);
        }
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    detach(listener);
    // With registered_ cleared, a snapshot that still holds this listener skips it through
    // isCallable().
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->paused_ = false;
    // Claims go too, so a listener registered again later does not pick up a touch it had claimed
    // before its removal.
    if (listener->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    // Comes last because it may delete the listener; nothing may read it afterwards.
    listener->release();
}

void EventDispatcher::removeListeners(const std::vector<EventListener*>& listeners) {
    // Hold them all first: releasing one may run a destructor that removes others.
    std::vector<RefPtr<EventListener>> held(listeners.begin(), listeners.end());
    // A listener already removed by another's destructor is still alive through `held`, and
    // removeEventListener() returns at once because it is no longer registered.
    for (const RefPtr<EventListener>& listener : held) removeEventListener(listener.get());
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Matches are gathered first because removal erases from the very vectors being looped over.
    std::vector<EventListener*> doomed;
    for (auto& [id, list] : lists_) {
        for (EventListener* listener : list.fixed)
            if (listener->getType() == type) doomed.push_back(listener);
        for (EventListener* listener : list.sceneGraph)
            if (listener->getType() == type) doomed.push_back(listener);
    }
    removeListeners(doomed);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = lists_.find(EventListenerCustom::listenerIdFor(eventName));
    if (it == lists_.end()) return;
    // A copy, since removal shrinks the original vectors.
    std::vector<EventListener*> doomed = it->second.fixed;
    doomed.insert(doomed.end(), it->second.sceneGraph.begin(), it->second.sceneGraph.end());
    removeListeners(doomed);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& [id, list] : lists_) {
        doomed.insert(doomed.end(), list.fixed.begin(), list.fixed.end());
        doomed.insert(doomed.end(), list.sceneGraph.begin(), list.sceneGraph.end());
    }
    removeListeners(doomed);
}

// Appends the target's own listeners, then those of its descendants, depth first. Nodes without
// listeners add nothing but their children are still visited.
void EventDispatcher::collectListenersOf(Node* target, bool recursive, std::vector<EventListener*>& out) {
    auto it = nodeListeners_.find(target);
    if (it != nodeListeners_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    if (!recursive) return;
    for (Node* child : target->getChildren()) collectListenersOf(child, true, out);
}

void EventDispatcher::forEachListenerOf(Node* target, bool recursive,
                                        const std::function<void(EventListener*)>& action) {
    if (!target) return;
    std::vector<EventListener*> listeners;
    collectListenersOf(target, recursive, listeners);
    // Runs on a copied list of plain pointers that holds no references, so an action must not free
    // listeners still to come. Pausing and resuming only set a flag.
    for (EventListener* listener : listeners) action(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> listeners;
    collectListenersOf(target, recursive, listeners);
    // Uses removeListeners() rather than forEachListenerOf(), because removing one listener can
    // free others and these need to be held.
    removeListeners(listeners);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    // The pause is a flag, not a count: two pauses are undone by a single resume.
    forEachListenerOf(target, recursive, [](EventListener* listener) { listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forEachListenerOf(target, recursive, [](EventListener* listener) { listener->paused_ = false; });
}

void EventDispatcher::setDirtyForNode(Node*) {
    // Any move may change the order of listeners below the node: renumber the whole graph once.
    graphDirty_ = true;
}

size_t EventDispatcher::getListenerCount(const std::string& listenerId) const {
    auto it = lists_.find(listenerId);
    // Counts every registered listener under the ID, including paused and disabled ones.
    return it == lists_.end() ? 0 : it->second.fixed.size() + it->second.sceneGraph.size();
}

// --- Ordering ----------------------------------------------------------------------------------------

void EventDispatcher::updateSceneGraphOrder() {
    const Scene* running = Director::getInstance()->getRunningScene();
    // The running scene is compared as well, because a scene switch changes which tree is in front
    // even when no node was marked dirty.
    if (!graphDirty_ && running == orderedScene_) return;
    graphDirty_ = false;
    orderedScene_ = running;
    // Lists sorted under an older version are now stale; sortList() notices by comparing numbers.
    ++graphVersion_;

    // The trees that hold running listener nodes: the running scene, and the scenes a transition
    // draws without making them its children. Those go behind the running scene, the tree that
    // registered a listener last in front (the incoming scene of a transition).
    std::unordered_map<Node*, uint64_t> lastArrivalByRoot;
    for (auto& [node, listeners] : nodeListeners_) {
        if (!node->isRunning()) continue;
        Node* root = node;
        while (root->getParent()) root = root->getParent();
        // The entry starts at 0 and ends as the highest arrival number found in that tree.
        uint64_t& last = lastArrivalByRoot[root];
        for (const EventListener* listener : listeners) last = std::max(last, listener->arrival_);
    }
    std::vector<std::pair<uint64_t, Node*>> others;
    for (auto& [root, last] : lastArrivalByRoot)
        if (root != running) others.emplace_back(last, root);
    // Ascending, so the tree with the latest registration gets the highest rank among these.
    std::sort(others.begin(), others.end());

    // Listeners of nodes outside every walked tree keep key 0; they are not called anyway.
    for (auto& [node, listeners] : nodeListeners_)
        for (EventListener* listener : listeners) listener->sceneGraphKey_ = 0;
    // One counter runs through all the trees. The rank sits above bit 40, so it decides between
    // trees as long as the counter stays below 2^40. With two other trees, their keys start from 1
    // << 40 and 2 << 40, and the running scene's from 3 << 40.
    uint64_t counter = 0;
    uint64_t rank = 1;
    for (auto& [last, root] : others) walkDrawOrder(root, rank++ << 40, counter);
    // Skipped when no scene runs or when no running node in its tree has a listener. The cast only
    // matches the map's key type.
    if (lastArrivalByRoot.count(const_cast<Scene*>(running)))
        walkDrawOrder(const_cast<Scene*>(running), rank << 40, counter);
}

// Numbers nodes in drawing order: children with negative z order, the node itself, then the other
// children. For childless children at z -1, 0 and 2, the counters are 1, 3 and 4, and the node
// gets 2. The first loop stops at the first child that is not negative, so children must be sorted
// by z order.
void EventDispatcher::walkDrawOrder(Node* node, uint64_t rank, uint64_t& counter) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkDrawOrder(children[i], rank, counter);
    // Counts every node, with or without listeners. All listeners of one node share its key, and
    // arrival order separates them.
    ++counter;
    auto it = nodeListeners_.find(node);
    if (it != nodeListeners_.end())
        for (EventListener* listener : it->second) listener->sceneGraphKey_ = rank + counter;
    for (; i < children.size(); ++i) walkDrawOrder(children[i], rank, counter);
}

void EventDispatcher::sortList(ListenerList& list) {
    if (list.fixedDirty) {
        std::stable_sort(list.fixed.begin(), list.fixed.end(), [](const EventListener* a, const EventListener* b) {
            return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                          : a->arrival_ < b->arrival_;
        });
        list.fixedDirty = false;
    }
    // Lists with only fixed listeners avoid the walk over the node trees.
    if (list.sceneGraph.empty()) return;
    updateSceneGraphOrder();
    // The keys may have been renumbered while another list was being sorted, so the graph being
    // clean now is not enough: this list must also have seen the current version.
    if (!list.sceneGraphDirty && list.sortedGraphVersion == graphVersion_) return;
    std::sort(list.sceneGraph.begin(), list.sceneGraph.end(), [](const EventListener* a, const EventListener* b) {
        // Larger keys first: what is drawn last lies in front and hears the event first.
        return a->sceneGraphKey_ != b->sceneGraphKey_ ? a->sceneGraphKey_ > b->sceneGraphKey_
                                                      : a->arrival_ < b->arrival_;
    });
    list.sceneGraphDirty = false;
    list.sortedGraphVersion = graphVersion_;
}

// Fills `out` in calling order; an unknown ID leaves it as it was. The entries hold references, so
// a listener removed by a callback stays valid until the dispatch ends, and one added meanwhile
// waits for the next event.
void EventDispatcher::takeSnapshot(const std::string& listenerId, Snapshot& out) {
    auto it = lists_.find(listenerId);
    if (it == lists_.end()) return;
    ListenerList& list = it->second;
    sortList(list);
    out.reserve(list.fixed.size() + list.sceneGraph.size());
    size_t i = 0;
    // Scene-graph listeners stand where priority 0 would be: fixed priorities 3, -2 and 1 give -2,
    // the scene graph, 1, 3.
    for (; i < list.fixed.size() && list.fixed[i]->fixedPriority_ < 0; ++i) out.emplace_back(list.fixed[i]);
    for (EventListener* listener : list.sceneGraph) out.emplace_back(listener);
    for (; i < list.fixed.size(); ++i) out.emplace_back(list.fixed[i]);
}

// Lists each node once if at least one of its touch listeners could be called now. The result is
// not in drawing order.
std::vector<Node*> EventDispatcher::getTouchTargets() const {
    std::vector<Node*> targets;
    for (const auto& [node, listeners] : nodeListeners_) {
        const bool touchable = std::any_of(listeners.begin(), listeners.end(), [](const EventListener* listener) {
            const bool touch = listener->getType() == EventListener::Type::TouchOneByOne ||
                               listener->getType() == EventListener::Type::TouchAllAtOnce;
            return touch && isCallable(listener);
        });
        if (touchable) targets.push_back(node);
    }
    return targets;
}

// Tested before each call, not once per event, because an earlier callback may have removed,
// disabled or paused the listener, or taken its node out of the running scene.
bool EventDispatcher::isCallable(const EventListener* listener) {
    return listener->registered_ && listener->enabled_ && !listener->paused_ &&
           (!listener->node_ || listener->node_->isRunning());
}

// --- Dispatch ----------------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    assert(event && "dispatch of a null event");
    if (!event) return;
    // Touches branch off before the enabled_ check: even while the dispatcher is off, beginnings
    // must be noted and the claims of ended touches dropped.
    if (event->getType() == Event::Type::Touch) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    if (!enabled_) return;
    switch (event->getType()) {
        case Event::Type::Keyboard:
            dispatchToListeners(event, kKeyboardId);
            break;
        case Event::Type::Acceleration:
            dispatchToListeners(event, kAccelerationId);
            break;
        case Event::Type::Custom:
            dispatchToListeners(event,
                                EventListenerCustom::listenerIdFor(static_cast<EventCustom*>(event)->getEventName()));
            break;
        // Not reached, since touches returned above; it completes the list of event types.
        case Event::Type::Touch:
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Listeners run before this returns, so userData may point to a local variable of the caller.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchToListeners(Event* event, const std::string& listenerId) {
    Snapshot listeners;
    takeSnapshot(listenerId, listeners);
    for (const RefPtr<EventListener>& listener : listeners) {
        // Looked at on each round because a callback can turn the dispatcher off, which ends the
        // delivery.
        if (!enabled_) break;
        if (!isCallable(listener.get())) continue;
        event->currentTarget_ = listener->node_;
        listener->onEvent(event);
        if (event->isStopped()) break;
    }
    // Cleared so that the event does not keep naming the last listener's node after delivery.
    event->currentTarget_ = nullptr;
}

// Drops the finished touches from every registered one-by-one listener, reading the current lists
// rather than a snapshot. Listeners removed meanwhile had their claims cleared on removal.
void EventDispatcher::forgetClaims(const std::vector<Touch*>& touches) {
    auto it = lists_.find(kOneByOneId);
    if (it == lists_.end()) return;
    auto forget = [&touches](EventListener* listener) {
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->claimed_;
        std::erase_if(claimed, [&touches](const RefPtr<Touch>& touch) {
            // Compared by address. The claim's RefPtr keeps the Touch alive, so no other touch can
            // sit at that address while the claim stands.
            return std::find(touches.begin(), touches.end(), touch.get()) != touches.end();
        });
    };
    for (EventListener* listener : it->second.fixed) forget(listener);
    for (EventListener* listener : it->second.sceneGraph) forget(listener);
}

bool EventDispatcher::isClippedAway(const Node* node, const Vec2& worldPoint) {
    if (!node) return false;
    // Starts at the parent: a clipping node limits its children, not itself. Listeners without a
    // node are not clipped. Only beginnings are tested, so a claimed touch may move outside the
    // clipped area and still be followed.
    for (const Node* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent())
        if (ancestor->clipsWorldPoint(worldPoint)) return true;
    return false;
}

// Works in three steps: sort out ignored touches, offer each touch to the one-by-one listeners,
// then pass what nobody swallowed to the all-at-once listeners in one call.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const EventTouch::Code code = event->getCode();
    const bool finishing = code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled;
    // A touch that began while the dispatcher was off is nobody's to its end: no one-by-one listener
    // claimed it, and the all-at-once listeners do not hear of it either.
    const std::vector<Touch*>& touches = event->getTouches();
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        // A beginning settles the ID's state anew, so a leftover mark from an earlier touch with
        // the same ID does not silence this one.
        if (code == EventTouch::Code::Began) {
            if (enabled_)
                ignoredTouches_.erase(touch->getId());
            else
                ignoredTouches_.insert(touch->getId());
        }
        // Read before the erase below, so the ending itself is still withheld. If touch 7 begins
        // while the dispatcher is off and it is then turned on, its moves and its end are
        // withheld, and the next touch 7 is heard.
        const bool ignored = ignoredTouches_.count(touch->getId()) != 0;
        if (!ignored) unswallowed.push_back(touch);
        if (finishing && ignored) ignoredTouches_.erase(touch->getId());
    }
    if (!enabled_) {
        // No callback runs while off, but a touch claimed earlier may end now, and its claim must
        // not outlive it.
        if (finishing) forgetClaims(touches);
        return;
    }

    // Both snapshots are taken before any callback, so an all-at-once listener added by a
    // one-by-one callback does not receive this event.
    Snapshot oneByOne, allAtOnce;
    takeSnapshot(kOneByOneId, oneByOne);
    takeSnapshot(kAllAtOnceId, allAtOnce);

    for (Touch* touch : touches) {
        for (const RefPtr<EventListener>& base : oneByOne) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
            // Leaves only the inner loop; later touches stop here as well, and the check after the
            // loops ends the dispatch.
            if (!enabled_) break;
            if (!isCallable(listener)) continue;
            event->currentTarget_ = listener->node_;
            bool claimed = false;
            if (code == EventTouch::Code::Began) {
                if (isClippedAway(listener->node_, touch->getLocation())) continue;
                claimed = listener->onTouchBegan(touch, event);
                // The callback may have removed its own listener, whose claims are then already
                // cleared; adding one now would leave it behind. The local `claimed` still lets
                // that listener swallow the touch.
                if (claimed && listener->registered_) listener->claimed_.emplace_back(touch);
            } else if (listener->hasClaimed(touch)) {
                // Set even if the matching callback is empty, so a swallowing listener keeps the
                // moves and the end from others too.
                claimed = true;
                switch (code) {
                    case EventTouch::Code::Moved:
                        if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                        break;
                    case EventTouch::Code::Ended:
                        if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                        break;
                    case EventTouch::Code::Cancelled:
                        if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                        break;
                    case EventTouch::Code::Began:
                        break;
                }
            }
            // Stopping ends the whole event: the remaining touches and the all-at-once listeners
            // are skipped as well. Claims of finished touches still have to go.
            if (event->isStopped()) {
                event->currentTarget_ = nullptr;
                if (finishing) forgetClaims(event->getTouches());
                return;
            }
            if (claimed && listener->swallowTouches_) {
                // Hides the touch from the all-at-once listeners, and the break from the later
                // one-by-one ones. If touches 1 and 2 arrive and 1 is swallowed, the second stage
                // gets only 2.
                std::erase(unswallowed, touch);
                break;
            }
        }
    }
    // Must follow the loop, because hasClaimed() is what routes Ended and Cancelled to the right
    // listeners.
    if (finishing) forgetClaims(event->getTouches());
    if (!enabled_) {
        // Turned off by a listener of this very event: the touches that were beginning are ignored
        // to their end by the listeners that did not see them begin.
        if (code == EventTouch::Code::Began)
            for (Touch* touch : unswallowed) ignoredTouches_.insert(touch->getId());
        event->currentTarget_ = nullptr;
        return;
    }

    // With every touch swallowed or ignored there is no call at all, rather than one with an empty
    // list.
    if (!unswallowed.empty()) {
        for (const RefPtr<EventListener>& base : allAtOnce) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base.get());
            if (!enabled_) break;
            if (!isCallable(listener)) continue;
            event->currentTarget_ = listener->node_;
            // Points into the listener, which the snapshot keeps alive during the call, and so
            // avoids copying the function.
            const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
            switch (code) {
                case EventTouch::Code::Began:
                    callback = &listener->onTouchesBegan;
                    break;
                case EventTouch::Code::Moved:
                    callback = &listener->onTouchesMoved;
                    break;
                case EventTouch::Code::Ended:
                    callback = &listener->onTouchesEnded;
                    break;
                case EventTouch::Code::Cancelled:
                    callback = &listener->onTouchesCancelled;
                    break;
            }
            // Any of the four callbacks may be unset; the listener is then passed over for this
            // phase.
            if (*callback) (*callback)(unswallowed, event);
            if (event->isStopped()) break;
        }
    }
    event->currentTarget_ = nullptr;
}

}  // namespace engine
