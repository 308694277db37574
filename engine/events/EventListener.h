#pragma once
// EventListener: the base of every listener. A listener is registered with the event dispatcher,
// either ordered by the scene graph (attached to a node: front-most node first) or with a fixed
// priority. The dispatcher retains it while registered; its owner may retain it too, to register
// it again later. Callbacks are plain std::function members set before registering.
//
// A listener is called when it is registered, enabled and not paused, and, for a scene-graph
// listener, when its node is running. Node::pause()/onExit() pause the listeners of a node and
// Node::resume()/onEnter() resume them.
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration, Custom };

    Type getType() const { return type_; }
    // Listeners that share an id receive the same events ("custom:" + name for custom events).
    const std::string& getListenerId() const { return listenerId_; }

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    // The node it is attached to (scene-graph priority), or null.
    Node* getAssociatedNode() const { return node_; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return fixedPriority_; }

    // Whether the callbacks needed to receive anything are set; the dispatcher refuses others.
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

    // Keyboard, acceleration and custom listeners receive their events here; touch listeners are
    // driven by the dispatcher itself.
    virtual void onEvent(Event* event) = 0;

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t arrival_ = 0;        // registration stamp: breaks priority ties, earlier first
    uint64_t sceneGraphKey_ = 0;  // draw-order position of the node, set when the dispatcher sorts
};

}  // namespace engine
