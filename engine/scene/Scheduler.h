#pragma once
// Scheduler: calls per-target callbacks from the director's frame step. Targets are not retained:
// whoever schedules for a target unschedules before it goes away (nodes do so in cleanup()).
//
// Re-entrancy: a callback may schedule or unschedule anything, itself included, during a tick.
// A callback added during a tick first runs on the next tick; one removed during a tick is not
// called again, even later in the same tick.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    // Priorities of the engine's own update targets: the action manager runs before node updates.
    static constexpr int PRIORITY_SYSTEM = -1000000;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires `callback(elapsed)` once `delay` has passed, then every `interval` seconds (0: every tick),
    // `repeat` more times after the first. At most one fire per tick. Same key and target: the old
    // timer is replaced.
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
    }
    void scheduleOnce(const Callback& callback, const void* target, float delay, const std::string& key) {
        schedule(callback, target, 0.f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update of a target, ordered by priority (lower first), then by order of scheduling.
    void scheduleUpdate(const void* target, int priority, bool paused, const Callback& update);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs `function` at the start of the next tick on the main thread. Safe from any thread:
    // the only place in the engine that takes a lock, for answers that hosts deliver from their threads.
    void performInMainThread(std::function<void()> function);

    // Scales the dt that every callback receives.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        float interval, delay;
        unsigned repeat;
        float elapsed = 0.f;
        unsigned timesFired = 0;
        bool delayed = true;
        bool removed = false;
        bool paused = false;
        bool freshThisTick = false;
    };
    struct UpdateEntry {
        const void* target;
        int priority;
        uint64_t order;
        Callback update;
        bool removed = false;
        bool paused = false;
        bool freshThisTick = false;
    };

    void collectGarbage();

    std::vector<Timer> timers_;
    std::vector<UpdateEntry> updates_;
    std::unordered_set<const void*> pausedTargets_;
    uint64_t nextOrder_ = 0;
    bool ticking_ = false;
    bool updatesAddedWhileTicking_ = false;
    float timeScale_ = 1.f;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace engine
