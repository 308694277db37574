/*
 * Steps the actions of unpaused targets once a frame and holds a reference to each running action
 * and its target. Elements, one per target, sit in a list for stepping in order and in a map for
 * lookup. Removal has three stages: removeSlot() marks the slot, collectGarbage() erases marked
 * slots and emptied elements, and flushReleases() drops the references. The last two return at
 * once while update() is in its loop, so a removal made by a callback leaves the loop's indices
 * and elements in place.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target && "addAction needs an action and a target");
    if (!action || !target) return;
    assert(!action->getTarget() && "the action is already running");

    Element* element = find(target);
    if (!element) {
        element = new Element{target, {}, 0, false, false};
        // One reference per element, however many actions the target gets; collectGarbage() queues
        // the matching release when the element goes.
        target->retain();
        elements_.push_back(element);
        byTarget_.emplace(target, element);
    }
    // Passing false does not resume a target that is already paused: the flag below is read from
    // the set, not from the argument.
    if (paused) pausedTargets_.insert(target);
    element->paused = pausedTargets_.count(target) != 0;
    action->retain();
    action->parent_ = nullptr;
    element->slots.push_back(Slot{action, false, updating_});
    ++element->running;
    if (updating_) dirty_ = true;  // so the fresh mark is cleared after this frame
    // Started last, when the slot is already counted and can be found by tag.
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& element, size_t index) {
    Slot& slot = element.slots[index];
    // A second removal of the same slot must not lower the running count again.
    if (slot.removed) return;
    slot.removed = true;
    --element.running;
    element.hasRemovedSlots = true;
    dirty_ = true;
    // An action removed from inside its own step is only marked: stop() would clear its target
    // under the code still running. update() stops it once the step returns.
    if (slot.action == stepping_) {
        steppingRemoved_ = true;
        slot.action->cancelled_ = true;
    } else {
        slot.action->stop();
        releaseLater(slot.action);
    }
}

void ActionManager::removeAllActions() {
    for (Element* element : elements_) {
        for (size_t i = 0; i < element->slots.size(); ++i) removeSlot(*element, i);
        element->paused = false;
    }
    pausedTargets_.clear();
    collectGarbage();
    flushReleases();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Like the scheduler, forgetting a target's actions forgets its pause too: this is also what a
    // node's destructor calls, and a later node at the same address must not start paused.
    pausedTargets_.erase(target);
    Element* element = find(target);
    if (!element) return;
    element->paused = false;
    for (size_t i = 0; i < element->slots.size(); ++i) removeSlot(*element, i);
    collectGarbage();
    flushReleases();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // An action that was never started has no original target, so the call does nothing.
    Node* target = action->getOriginalTarget();
    Element* element = target ? find(target) : nullptr;
    if (!element) return;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action == action && !element->slots[i].removed) {
            removeSlot(*element, i);
            break;
        }
    }
    collectGarbage();
    flushReleases();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    assert(tag != Action::INVALID_TAG && "removeActionByTag with the invalid tag");
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        const Slot& slot = element->slots[i];
        // Slots are in the order of adding, so of several actions with this tag the earliest added
        // one goes.
        if (!slot.removed && slot.action->getTag() == tag) {
            removeSlot(*element, i);
            break;
        }
    }
    collectGarbage();
    flushReleases();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    assert(tag != Action::INVALID_TAG && "removeAllActionsByTag with the invalid tag");
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        const Slot& slot = element->slots[i];
        if (!slot.removed && slot.action->getTag() == tag) removeSlot(*element, i);
    }
    collectGarbage();
    flushReleases();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const Slot& slot : element->slots)
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    // The count is used rather than the number of slots, since removed slots stay in the vector
    // until collectGarbage().
    return element ? element->running : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Element* element : elements_) count += element->running;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    // Recorded even when the target has no actions yet, so that one added later starts out paused.
    pausedTargets_.insert(target);
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(target);
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.count(target) != 0;
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update called from inside an action");
    updating_ = true;
    // Elements and slots added during the loop are appended and skipped until the next frame;
    // indices stay valid while the vectors grow.
    const size_t elementCount = elements_.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = elements_[e];
        if (element->running == 0) continue;
        // Read when the element's turn comes, so it can include actions added earlier in this
        // frame from another target's callback. Those are skipped by freshThisTick; ones added to
        // this element from here on lie past the count.
        const size_t slotCount = element->slots.size();
        for (size_t i = 0; i < slotCount; ++i) {
            // A callback earlier in this frame may have paused the target.
            if (element->paused) break;
            if (element->slots[i].removed || element->slots[i].freshThisTick) continue;
            Action* action = element->slots[i].action;
            stepping_ = action;
            steppingRemoved_ = false;
            action->step(dt);
            // Cleared before the removeSlot() below, which would otherwise take a finished action
            // for one still in its step and leave it without stop() or release.
            stepping_ = nullptr;
            // The slot is already marked and uncounted here, so only the stop and the release are
            // left to do.
            if (steppingRemoved_) {
                action->stop();
                releaseLater(action);
            } else if (action->isDone()) {
                removeSlot(*element, i);
            }
        }
    }
    // Must come before the two calls below, which do nothing while it is set.
    updating_ = false;
    collectGarbage();
    flushReleases();
}

void ActionManager::collectGarbage() {
    if (updating_ || !dirty_) return;
    dirty_ = false;
    for (Element*& element : elements_) {
        for (Slot& slot : element->slots) slot.freshThisTick = false;
        if (!element->hasRemovedSlots) continue;
        std::erase_if(element->slots, [](const Slot& slot) { return slot.removed; });
        element->hasRemovedSlots = false;
        if (element->slots.empty()) {
            byTarget_.erase(element->target);
            // Queued, not released here: a node's destructor may call back into the manager while
            // this loop is walking the elements.
            targetReleases_.push_back(element->target);
            delete element;
            // Emptied entries are nulled and erased together after the loop, which keeps the
            // iteration valid.
            element = nullptr;
        }
    }
    std::erase(elements_, nullptr);
}

void ActionManager::flushReleases() {
    if (updating_) return;
    // Releasing may destroy nodes whose destructors call back into the manager: every structure is
    // consistent by now, and whatever those calls queue is released by this same loop.
    while (!releases_.empty() || !targetReleases_.empty()) {
        std::vector<Action*> actions;
        // The queue is swapped out first because a release may add to it; new entries land in the
        // emptied member and are taken by the next round.
        actions.swap(releases_);
        for (Action* action : actions) action->release();
        std::vector<Node*> targets;
        targets.swap(targetReleases_);
        for (Node* target : targets) target->release();
    }
}

}  // namespace engine
