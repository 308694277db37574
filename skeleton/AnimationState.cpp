/*
 * Moves track entries through time, tells listeners what happened and blends the results into a
 * skeleton. A track slot owns its current entry, which links to the queued ones through next_ and
 * to the one fading out through mixingFrom_. Public calls change these links and append to
 * notices_; drain() then runs the listeners, so they see finished changes. update() advances time
 * and hands a track to its next entry, and apply() reads the resulting times without moving them,
 * though it uses up a pending resetAnimation_.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/base/Log.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

namespace {

constexpr double kMaxLoopsPerStep = 100000.0;
// Shorter loops are played as one-shots: their loop count per frame would be unbounded.
constexpr float kShortestLoop = 1e-3f;

}  // namespace

// Turning looping off lets the loop in progress finish as a one-shot by remembering where it
// began. With duration 2 and track time 5, playStart_ becomes floor(2.5) * 2 = 4, so advance()
// completes the entry at track time 6.
void TrackEntry::setLoop(bool loop) {
    if (loop == loop_) return;
    const float duration = animation_->duration();
    playStart_ = 0.f;
    if (!loop && trackTime_ > 0.f && duration >= kShortestLoop)
        playStart_ = float(std::floor(double(trackTime_) / double(duration)) * double(duration));
    loop_ = loop;
}

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {
    assert(data_ && "an animation state needs its mixes");
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= int(tracks_.size())) return nullptr;
    return tracks_[size_t(track)].get();
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const Animation& animation, bool loop,
                                                      const TrackEntry* last) {
    auto entry = std::make_shared<TrackEntry>(animation, track);
    entry->loop_ = loop;
    entry->mixDuration = last ? data_->getMix(&last->animation(), &animation) : 0.f;
    return entry;
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data_->skeletonData().findAnimation(name);
    if (!animation) {
        engine::Log::warning("skeleton ", data_->skeletonData().name, ": no animation \"", name, "\"");
        return nullptr;
    }
    return setAnimation(track, *animation, loop);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation& animation, bool loop) {
    assert(track >= 0 && track < 1000 && "track index out of range");
    if (int(tracks_.size()) <= track) tracks_.resize(size_t(track) + 1);
    const std::shared_ptr<TrackEntry> current = tracks_[size_t(track)];
    auto entry = makeEntry(track, animation, loop, current.get());
    replaceCurrent(track, entry);
    drain();
    return entry.get();
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = data_->skeletonData().findAnimation(name);
    if (!animation) {
        engine::Log::warning("skeleton ", data_->skeletonData().name, ": no animation \"", name, "\"");
        return nullptr;
    }
    return addAnimation(track, *animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int track, const Animation& animation, bool loop, float delay) {
    assert(track >= 0 && track < 1000 && "track index out of range");
    if (int(tracks_.size()) <= track) tracks_.resize(size_t(track) + 1);
    TrackEntry* last = tracks_[size_t(track)].get();
    if (!last) {
        auto entry = makeEntry(track, animation, loop, nullptr);
        // The wait is held as negative track time: a delay of 2 starts at -2, and until zero is
        // reached advance() queues no events and applyEntry() does not pose the animation.
        entry->trackTime_ = delay > 0.f ? -delay : 0.f;
        replaceCurrent(track, entry);
        drain();
        return entry.get();
    }
    while (last->next_) last = last->next_.get();
    auto entry = makeEntry(track, animation, loop, last);
    // A delay of -0.25 after a 1.5 second animation gives 1.25, and a result below 0 is raised to
    // 0. For a looping predecessor this still counts a single pass.
    entry->delay_ = delay > 0.f ? delay : std::max(0.f, last->animation().duration() + delay);
    last->next_ = entry;
    return entry.get();
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= int(tracks_.size())) return;
    std::shared_ptr<TrackEntry> current = std::move(tracks_[size_t(track)]);
    if (!current) return;
    endQueued(*current);
    if (current->mixingFrom_) endEntry(std::exchange(current->mixingFrom_, nullptr));
    endEntry(current);
    drain();
}

void AnimationState::clearTracks() {
    // Raising draining_ makes the drain() in clearTrack() return at once, so listeners hear about
    // the ends after the last track is empty. Inside a listener the flag was already up and the
    // outer drain() delivers them.
    bool wasDraining = std::exchange(draining_, true);
    for (int i = 0; i < int(tracks_.size()); ++i) clearTrack(i);
    draining_ = wasDraining;
    drain();
}

void AnimationState::queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, const Event* event) {
    notices_.push_back({kind, entry, event});
}

void AnimationState::endEntry(const std::shared_ptr<TrackEntry>& entry) {
    if (entry->ended_) return;
    entry->ended_ = true;
    // During delivery, Complete and Event notices already waiting for this entry are dropped by
    // drain().
    if (draining_) entry->silenced_ = true;
    queue(Kind::End, entry);
}

void AnimationState::endQueued(TrackEntry& entry) {
    std::shared_ptr<TrackEntry> queued = std::exchange(entry.next_, nullptr);
    while (queued) {
        endEntry(queued);
        queued = std::exchange(queued->next_, nullptr);
    }
}

void AnimationState::replaceCurrent(int track, const std::shared_ptr<TrackEntry>& entry) {
    std::shared_ptr<TrackEntry> current = tracks_[size_t(track)];
    tracks_[size_t(track)] = entry;
    if (current) {
        if (draining_) current->silenced_ = true;
        endQueued(*current);
        queue(Kind::Interrupt, current);
        // Only one entry mixes out at a time: an older one still fading is dropped.
        if (current->mixingFrom_) {
            endEntry(current->mixingFrom_);
            current->mixingFrom_ = nullptr;
        }
        // With a mix time the old entry lives on in mixingFrom_ and gets its End when the fade is
        // over in update(). Without one it ends now, and resetAnimation_ tells the next
        // applyEntry() which animation's properties to put back.
        if (entry->mixDuration > 0.f) {
            entry->mixingFrom_ = current;
        } else {
            entry->resetAnimation_ = &current->animation();
            endEntry(current);
        }
    }
    queue(Kind::Start, entry);
}

void AnimationState::advance(const std::shared_ptr<TrackEntry>& entry, float seconds) {
    TrackEntry& e = *entry;
    const float previous = e.trackTime_;
    const float now = previous + seconds;
    e.trackTime_ = now;
    if (now < 0.f || seconds <= 0.f) return;
    const float from = std::max(previous, 0.f);
    const Animation& animation = e.animation();
    const float duration = animation.duration();
    const std::vector<Event>& events = animation.events();

    if (!e.loop_ || duration < kShortestLoop) {
        const float start = e.loop_ ? 0.f : e.playStart_;
        const float played = now - start, wasPlayed = std::max(from - start, 0.f);
        const bool crossesEnd = !e.completed_ && played >= duration && now > previous;
        const float until = std::min(played, duration);
        for (const Event& event : events) {
            // Events are taken from wasPlayed up to but not including until, so a key on the
            // border of two steps fires once. The step that crosses the end also takes keys at
            // until: with duration 1, a step from 0.9 to 1.1 has until = 1 and still fires a key
            // at 1.
            if (event.time >= wasPlayed && (event.time < until || (crossesEnd && event.time >= until)))
                queue(Kind::Event, entry, &event);
        }
        if (crossesEnd) {
            e.completed_ = true;
            queue(Kind::Complete, entry);
        }
        return;
    }
    // Loop k covers [k * duration, (k + 1) * duration); its events and its completion are
    // queued in time order.
    const double d = duration;
    // With duration 1 and a step from 0.8 to 2.3, loops 0 to 2 are visited. An event at 0.2 and
    // the completions come out as Complete at 1, Event at 1.2, Complete at 2, Event at 2.2.
    double firstLoop = std::floor(double(from) / d);
    const double lastLoop = std::floor(double(now) / d);
    if (lastLoop - firstLoop > kMaxLoopsPerStep) firstLoop = lastLoop - kMaxLoopsPerStep;
    const long loops = long(lastLoop - firstLoop);
    for (long i = 0; i <= loops; ++i) {
        const double k = firstLoop + double(i);
        for (const Event& event : events) {
            double at = k * d + event.time;
            if (at >= from && at < now) queue(Kind::Event, entry, &event);
        }
        double end = (k + 1.0) * d;
        if (end > from && end <= now) queue(Kind::Complete, entry);
    }
}

void AnimationState::update(float seconds) {
    // Written this way, the test also turns away NaN.
    if (!(seconds > 0.f)) return;
    const float step = seconds * timeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> entry = tracks_[i];
        if (!entry) continue;
        float remaining = step;  // state seconds still to play on this track
        // Queued entries take over as the current one reaches their delay.
        while (entry->next_) {
            std::shared_ptr<TrackEntry> next = entry->next_;
            float untilNext = next->delay_ - entry->trackTime_;
            float rate = entry->timeScale;
            if (untilNext > remaining * rate) break;
            // Converts entry time back to state seconds. With 1 second left, rate 2, delay 3 and
            // track time 2, untilNext is 1, which costs 0.5 seconds and leaves 0.5 for the next
            // entry.
            float used = untilNext <= 0.f ? 0.f : (rate > 0.f ? untilNext / rate : remaining);
            advance(entry, untilNext > 0.f ? untilNext : 0.f);
            remaining -= used;
            // The followers are detached from both entries before replaceCurrent(), which ends
            // whatever is still linked behind the old entry, and are attached to the new one
            // afterwards.
            entry->next_ = next->next_;
            next->next_ = nullptr;
            next->trackTime_ = 0.f;
            // Keep the rest of the queue behind the new current entry.
            std::shared_ptr<TrackEntry> rest = std::exchange(entry->next_, nullptr);
            replaceCurrent(int(i), next);
            next->next_ = rest;
            entry = next;
        }
        advance(entry, remaining * entry->timeScale);
        if (std::shared_ptr<TrackEntry> from = entry->mixingFrom_) {
            // The fading entry's clock moves without advance(), so it queues no events or
            // completions here; the fade itself counts state seconds and ignores the entries' time
            // scales.
            from->trackTime_ += remaining * from->timeScale;
            entry->mixTime_ += remaining;
            if (entry->mixTime_ >= entry->mixDuration) {
                entry->resetAnimation_ = &from->animation();
                entry->mixingFrom_ = nullptr;
                endEntry(from);
            }
        }
    }
    drain();
}

void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    // Listeners may queue more notices: the index walk picks them up in order.
    for (size_t i = 0; i < notices_.size(); ++i) {
        // A copy, because a listener may append to notices_ and move its storage; it also holds
        // the entry alive during the calls.
        Notice notice = notices_[i];
        TrackEntry& entry = *notice.entry;
        switch (notice.kind) {
            case Kind::Start:
                if (entry.onStart) entry.onStart(entry);
                if (onStart) onStart(entry);
                break;
            case Kind::Interrupt:
                if (entry.onInterrupt) entry.onInterrupt(entry);
                if (onInterrupt) onInterrupt(entry);
                break;
            case Kind::End:
                if (entry.onEnd) entry.onEnd(entry);
                if (onEnd) onEnd(entry);
                break;
            case Kind::Complete:
                if (entry.silenced_) break;
                if (entry.onComplete) entry.onComplete(entry);
                if (onComplete) onComplete(entry);
                break;
            case Kind::Event:
                if (entry.silenced_) break;
                if (entry.onEvent) entry.onEvent(entry, *notice.event);
                if (onEvent) onEvent(entry, *notice.event);
                break;
        }
    }
    notices_.clear();
    draining_ = false;
}

void AnimationState::apply(Skeleton& skeleton) {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i].get();
        if (!entry) continue;
        applyEntry(skeleton, *entry, i == 0);
    }
}

void AnimationState::applyEntry(Skeleton& skeleton, TrackEntry& entry, bool firstTrack) {
    const Animation& animation = entry.animation();
    const MixFrom below = firstTrack ? MixFrom::Setup : MixFrom::Current;
    // Used once, even on higher tracks, where it is dropped without effect. On track 0, properties
    // that the new animation does not key are applied from the setup pose with alpha 0, so that
    // none of the replaced animation is mixed in.
    if (const Animation* reset = std::exchange(entry.resetAnimation_, nullptr); reset && firstTrack) {
        for (const Timeline& timeline : reset->timelines()) {
            if (timeline.type == TimelineType::Event || animation.keysProperty(timeline.propertyId())) continue;
            timeline.apply(skeleton, timeline.lastTime(), 0.f, MixFrom::Setup);
        }
    }
    if (entry.trackTime_ < 0.f) return;
    const float time = entry.animationTime();
    TrackEntry* from = entry.mixingFrom_.get();
    if (!from) {
        for (const Timeline& timeline : animation.timelines()) timeline.apply(skeleton, time, entry.alpha, below);
        return;
    }
    // For example, 0.1 seconds into a 0.4 second mix gives 0.25: a property keyed by the old
    // animation alone is applied at 0.75, one keyed by both at 1, with the new animation then laid
    // over it at 0.25, before the entries' alphas are multiplied in.
    const float mix = entry.mixDuration > 0.f ? std::clamp(entry.mixTime_ / entry.mixDuration, 0.f, 1.f) : 1.f;
    const Animation& old = from->animation();
    const float oldTime = from->animationTime();
    // The old pose in full where the new animation will blend over it, fading to the base elsewhere.
    for (const Timeline& timeline : old.timelines()) {
        bool shared = animation.keysProperty(timeline.propertyId());
        timeline.apply(skeleton, oldTime, (shared ? 1.f : 1.f - mix) * from->alpha, below);
    }
    for (const Timeline& timeline : animation.timelines()) {
        bool shared = old.keysProperty(timeline.propertyId());
        // A shared property must start from Current here; starting from the setup pose on track 0
        // would discard the old pose just written.
        timeline.apply(skeleton, time, mix * entry.alpha, shared ? MixFrom::Current : below);
    }
}

}  // namespace skeleton
