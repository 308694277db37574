#pragma once
// Action: something that changes a node over time, run by the director's action manager
// (Node::runAction). The manager retains a running action and its target, steps it once per frame and
// stops and releases it when it is done or removed.
//
// Life of an action: startWithTarget(node) -> step(dt) every frame (which calls update(t) with the
// progress t in [0, 1], eases may pass values slightly outside) -> stop(). An action runs on one
// target at a time; clone() gives a fresh copy to run elsewhere. reverse() gives the action that undoes
// this one, or nullptr (with a log line) where there is none, such as for a "to" action.
//
// Every create(...) returns an autoreleased action, or nullptr with a log line when its arguments
// cannot make one (a null child, a negative duration).
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A new, unstarted action with the same settings; autoreleased.
    virtual Action* clone() const = 0;
    // The undoing action, autoreleased; nullptr with a log line by default.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; the target is forgotten.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);
    // Progress t: 0 at the start, 1 at the end.
    virtual void update(float t);

    // The node the action currently changes (null when not running).
    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was started on; composite actions keep it while their children run.
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // True once this action, or a composite running it, was removed from its target in the middle of
    // its own step (a callback stopped it): composites then do nothing more in that step.
    bool isCancelled() const;

protected:
    Action() = default;
    // How composites start a child, so that the child knows whom it runs in.
    void startChild(Action* child, Node* target);

    // Not retained: the action manager retains the target while the action runs.
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    friend class ActionManager;
    const Action* parent_ = nullptr;  // the composite this runs in, if any
    bool cancelled_ = false;
};

}  // namespace engine
