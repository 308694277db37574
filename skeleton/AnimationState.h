#pragma once
// Plays animations on numbered tracks and poses a Skeleton with them. Track 0 poses from the
// setup pose; higher tracks layer over the tracks below with their entry's alpha.
//
// Call update(seconds) with the director's frame time, then apply(skeleton), then
// skeleton.updateWorldTransform(). Listener calls (see TrackEntry) are queued while the state
// works and delivered in order once it is consistent, so a listener may set, add or clear
// animations on any track; entries replaced by a listener fire no further complete or event
// calls. Unknown animation names return null after one warning line. One frame step covers at
// most 100000 loops of an entry (anything beyond is skipped), and animations shorter than 1 ms
// complete once even when looping.
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/AnimationStateData.h"
#include "skeleton/TrackEntry.h"

namespace skeleton {

class Skeleton;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& data() const { return *data_; }

    float timeScale = 1.f;

    // Replaces the track's current entry (which mixes out over the new entry's mixDuration) and
    // drops the entries queued after it.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* setAnimation(int track, const Animation& animation, bool loop);
    // Queues an entry after the track's last one. It starts when the entry before it has played
    // `delay` seconds; a delay <= 0 counts from the end of that entry's animation (its duration
    // plus delay). On an empty track it starts after `delay` seconds.
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation& animation, bool loop, float delay);
    // Ends the track's entries; the skeleton keeps its last pose.
    void clearTrack(int track);
    void clearTracks();

    TrackEntry* getCurrent(int track) const;
    int trackCount() const { return int(tracks_.size()); }

    void update(float seconds);
    void apply(Skeleton& skeleton);

    // The state's listeners, run after the entry's own.
    TrackEntry::Listener onStart, onInterrupt, onEnd, onComplete;
    TrackEntry::EventListener onEvent;

private:
    enum class Kind { Start, Interrupt, End, Complete, Event };
    struct Notice {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        const Event* event = nullptr;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, const Animation& animation, bool loop, const TrackEntry* last);
    void queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, const Event* event = nullptr);
    void endEntry(const std::shared_ptr<TrackEntry>& entry);
    void endQueued(TrackEntry& entry);
    // `entry` takes over the track from its current entry.
    void replaceCurrent(int track, const std::shared_ptr<TrackEntry>& entry);
    // Moves the entry `seconds` of its own time on, queueing its events and completions.
    void advance(const std::shared_ptr<TrackEntry>& entry, float seconds);
    void drain();
    void applyEntry(Skeleton& skeleton, TrackEntry& entry, bool firstTrack);

    std::shared_ptr<const AnimationStateData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Notice> notices_;
    bool draining_ = false;
};

}  // namespace skeleton
