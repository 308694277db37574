#pragma once
// Event: what the dispatcher hands to listeners. Events are plain values made by whoever dispatches
// them (usually on the stack); listeners get a pointer that is valid only during the call.
// A listener may stop an event so that no listener after it sees it.
namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom };

    virtual ~Event() = default;
    Type getType() const { return type_; }

    // No listener after the current one receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }

protected:
    explicit Event(Type type) : type_(type) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

private:
    friend class EventDispatcher;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
