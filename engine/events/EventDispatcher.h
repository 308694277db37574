#pragma once
// EventDispatcher: delivers input and custom events to listeners. The director owns the one instance.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // The node's place in the draw order changed: re-sort the listeners attached to it.
    void setDirtyForNode(Node* node);
};

}  // namespace engine
