/*
 * Drives per-frame updates and timers from one tick, while letting callbacks change both lists.
 * update() walks the vectors by index, so nothing is erased during a tick: removal sets a flag,
 * additions go to the back marked fresh, and the end of the tick clears the marks, erases flagged
 * items and restores priority order. Each tick runs posted functions first, then updates, then
 * timers. Pauses are kept per target in a set that both loops consult.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

Scheduler::~Scheduler() = default;

void Scheduler::schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    for (Timer& timer : timers_) {
        // Flagged rather than overwritten, since the old timer may be the one whose callback is
        // running now.
        if (!timer.removed && timer.target == target && timer.key == key) timer.removed = true;
    }
    Timer timer{target, key, callback, std::max(0.f, interval), std::max(0.f, delay), repeat};
    timer.delayed = timer.delay > 0.f;
    // A timer pushed by a running callback is still reached by the loop in update(); this mark
    // makes the loop pass over it until the next tick.
    timer.freshThisTick = ticking_;
    timers_.push_back(std::move(timer));
    // The pause covers the whole target, its other timers and its update included; passing false
    // does not lift an earlier pause.
    if (paused) pausedTargets_.insert(target);
    if (!ticking_) collectGarbage();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target && timer.key == key) timer.removed = true;
    }
    if (!ticking_) collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return !timer.removed && timer.target == target && timer.key == key;
    });
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, const Callback& update) {
    // Keeps at most one live update per target; the new entry gets a new order number, so it runs
    // after others of equal priority.
    unscheduleUpdate(target);
    UpdateEntry entry{target, priority, nextOrder_++, update};
    entry.freshThisTick = ticking_;
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority < b.priority;
    });
    // Inserting mid-tick would shift indices under the running loop; append and sort after the tick.
    if (ticking_) {
        updatesAddedWhileTicking_ = true;
        updates_.push_back(std::move(entry));
    } else {
        updates_.insert(at, std::move(entry));
    }
    if (paused) pausedTargets_.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.removed = true;
    }
    if (!ticking_) collectGarbage();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.removed = true;
    }
    unscheduleUpdate(target);
    // Targets are known by address alone, so a pause left behind would hold back a later object at
    // the same address.
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : timers_) timer.removed = true;
    for (UpdateEntry& entry : updates_) entry.removed = true;
    pausedTargets_.clear();
    if (!ticking_) collectGarbage();
}

void Scheduler::pauseTarget(const void* target) { pausedTargets_.insert(target); }
void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

void Scheduler::performInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(function));
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    // Functions posted from now on (from any thread, or by these very functions) wait for the next tick.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        // Swapping lets the functions run without the lock; one that posts another would otherwise
        // lock a mutex its own thread already holds.
        functions.swap(mainThreadFunctions_);
    }
    for (auto& function : functions) function();

    ticking_ = true;

    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].freshThisTick || isTargetPaused(updates_[i].target)) continue;
        Callback update = updates_[i].update;  // the entry may move or vanish while it runs
        update(dt);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* timer = &timers_[i];
        if (timer->removed || timer->freshThisTick || isTargetPaused(timer->target)) continue;
        timer->elapsed += dt;
        float due = timer->delayed ? timer->delay : timer->interval;
        if (timer->elapsed < due) continue;
        float elapsed = timer->elapsed;
        // Keep the remainder so that a timer's beat does not drift with the frame steps; a long
        // frame still fires it once, not in a burst.
        const float remainder = elapsed - due;
        // With interval 0.5, elapsed 0.4 and dt 0.25, the callback gets 0.65 and 0.15 is carried
        // over. A dt of 1.7 from zero leaves 1.2, which fmod cuts to 0.2, so the missed beats are
        // dropped.
        timer->elapsed = timer->interval > 0.f ? std::fmod(remainder, timer->interval) : 0.f;
        timer->delayed = false;
        // timesFired still counts only earlier fires here: repeat 0 ends on the first fire, repeat
        // 2 on the third.
        bool last = timer->repeat != REPEAT_FOREVER && timer->timesFired >= timer->repeat;
        ++timer->timesFired;
        // Everything needed from the timer is written or copied before the call, because a
        // callback that schedules can reallocate timers_ and leave this pointer dangling.
        if (last) timer->removed = true;
        Callback callback = timer->callback;
        callback(elapsed);
    }

    ticking_ = false;
    for (Timer& timer : timers_) timer.freshThisTick = false;
    for (UpdateEntry& entry : updates_) entry.freshThisTick = false;
    collectGarbage();
    if (updatesAddedWhileTicking_) {
        updatesAddedWhileTicking_ = false;
        std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    }
}

void Scheduler::collectGarbage() {
    std::erase_if(timers_, [](const Timer& timer) { return timer.removed; });
    std::erase_if(updates_, [](const UpdateEntry& entry) { return entry.removed; });
}

}  // namespace engine
