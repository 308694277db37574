#pragma once
// One animation playing (or queued) on a track of an AnimationState. The state owns its entries;
// a pointer handed out stays valid at least until the entry's end listener has run.
//
// Listeners on the entry run before the state's own listeners of the same kind:
//   start      the entry became its track's current animation
//   interrupt  another entry replaced it (it may still be mixing out)
//   end        it will never be applied again (replaced with no mix left, mix finished, cleared)
//   complete   it reached its end: once for a one-shot, at the end of every loop when looping
//   event      one of its event keys was passed
// Each fires exactly once per occurrence, in time order, however long the frame step.
#include <functional>
#include <memory>

#include "skeleton/Animation.h"
#include "skeleton/Event.h"

namespace skeleton {

class TrackEntry {
public:
    using Listener = std::function<void(TrackEntry&)>;
    using EventListener = std::function<void(TrackEntry&, const Event&)>;

    const Animation& animation() const { return *animation_; }
    int trackIndex() const { return track_; }

    bool getLoop() const { return loop_; }
    // Turning looping off mid-play lets the loop in progress finish: it then completes and holds
    // its last pose, without jumping to the end.
    void setLoop(bool loop);
    float timeScale = 1.f;
    // Weight of this entry over what lies below it (the setup pose on track 0).
    float alpha = 1.f;
    // Seconds over which this entry fades in over the one it replaced.
    float mixDuration = 0.f;

    // Seconds played on this entry (negative while its start delay runs).
    float trackTime() const { return trackTime_; }
    void setTrackTime(float seconds) { trackTime_ = seconds; }
    // The time within the animation: wrapped when looping, held at the end otherwise.
    float animationTime() const {
        float t = trackTime_ < 0.f ? 0.f : trackTime_;
        return loop_ ? animation_->localTime(t, true) : animation_->localTime(t - playStart_, false);
    }
    // For a queued entry: the track time of the entry before it at which it starts.
    float delay() const { return delay_; }
    float mixTime() const { return mixTime_; }
    // The entry fading out under this one, or null.
    const TrackEntry* mixingFrom() const { return mixingFrom_.get(); }
    const TrackEntry* next() const { return next_.get(); }
    // True once a one-shot has reached its end.
    bool isComplete() const { return completed_; }

    Listener onStart, onInterrupt, onEnd, onComplete;
    EventListener onEvent;

    TrackEntry(const Animation& animation, int track) : animation_(&animation), track_(track) {}

private:
    friend class AnimationState;

    const Animation* animation_;
    int track_;
    bool loop_ = false;
    float playStart_ = 0.f;  // track time a one-shot play starts from (the loop it stopped looping in)
    float trackTime_ = 0.f;
    float delay_ = 0.f;
    float mixTime_ = 0.f;
    bool completed_ = false;
    bool ended_ = false;
    bool silenced_ = false;  // replaced or ended by a listener: its pending completions and events are dropped
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::shared_ptr<TrackEntry> next_;
    // Properties it keyed go back to the setup pose at the next apply (unless the current entry keys them).
    const Animation* resetAnimation_ = nullptr;
};

}  // namespace skeleton
