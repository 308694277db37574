/*
 * Builds a playable animation from timelines and poses a skeleton with it. The constructor derives
 * the duration, the merged event list and the sorted property ids; apply() maps the requested time
 * into the duration and hands it to the timelines in stored order.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

Animation::Animation(std::string name, std::vector<Timeline> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    for (Timeline& timeline : timelines_) {
        timeline.prepare();
        duration_ = std::max(duration_, timeline.lastTime());
        if (timeline.type == TimelineType::Event) {
            events_.insert(events_.end(), timeline.events.begin(), timeline.events.end());
        } else {
            properties_.push_back(timeline.propertyId());
        }
    }
    // The stable sort keeps events with equal times in timeline order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& l, const Event& r) { return l.time < r.time; });
    std::sort(properties_.begin(), properties_.end());
}

bool Animation::keysProperty(uint64_t propertyId) const {
    return std::binary_search(properties_.begin(), properties_.end(), propertyId);
}

float Animation::localTime(float time, bool loop) const {
    if (duration_ <= 0.f) return 0.f;
    if (loop) {
        // fmod keeps the sign of time: with duration 2, -0.5 stays -0.5 and becomes 1.5, while
        // exactly 2 wraps to 0.
        float wrapped = std::fmod(time, duration_);
        return wrapped < 0.f ? wrapped + duration_ : wrapped;
    }
    return std::clamp(time, 0.f, duration_);
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixFrom from) const {
    float t = localTime(time, loop);
    for (const Timeline& timeline : timelines_) timeline.apply(skeleton, t, alpha, from);
}

}  // namespace skeleton
