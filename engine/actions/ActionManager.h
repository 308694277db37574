#pragma once
// ActionManager: steps every running action once per frame. The director owns one and schedules its
// update(dt) at Scheduler::PRIORITY_SYSTEM, before the nodes' own updates; nodes reach it through
// Node::runAction and friends.
//
// Ownership: while an action runs, the manager retains it and its target, so neither can die in the
// middle of a frame. A finished or removed action is stopped and both are released.
//
// Re-entrancy: an action's callback may add or remove actions (itself, others, all of its target's)
// during update(). A removed action is not stepped again, not even later in the same frame. One
// removed in the middle of its own step is stopped when the step returns, and does nothing more in
// it (the rest of a sequence, further rounds of a repeat). An action added during update() first
// steps in the next frame. Targets and their actions are stepped in the order they were first added.
//
// Pausing is per target: a paused target keeps its actions but they are not stepped. Removing all of
// a target's actions forgets its pause too, as the scheduler does.
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. `paused` pauses the target too (a node not yet in a running scene).
    // An action may run only once at a time (assert).
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag on the target.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    // Actions still running on the target (those removed during this frame are not counted).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        Action* action;
        bool removed = false;
        bool freshThisTick = false;
    };
    struct Element {
        Node* target;
        std::vector<Slot> slots;
        size_t running = 0;  // slots not removed
        bool hasRemovedSlots = false;
        bool paused = false;  // mirrors pausedTargets_, read once per action in update()
    };

    Element* find(const Node* target) const;
    // Marks the slot removed; stops and releases the action unless it is in the middle of its step,
    // and then update() does so once the step is over.
    void removeSlot(Element& element, size_t index);
    void collectGarbage();
    void releaseLater(Action* action) { releases_.push_back(action); }
    void flushReleases();

    // In order of first use of each target, for repeatable frames.
    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    std::unordered_set<const Node*> pausedTargets_;
    std::vector<Action*> releases_;
    std::vector<Node*> targetReleases_;
    bool updating_ = false;
    bool dirty_ = false;
    Action* stepping_ = nullptr;
    bool steppingRemoved_ = false;
};

}  // namespace engine
