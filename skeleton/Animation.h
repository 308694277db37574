#pragma once
// A named set of timelines with a duration (the time of its last key, or more if the file says so).
#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/Timeline.h"

namespace skeleton {

class Skeleton;

class Animation {
public:
    Animation() = default;
    Animation(std::string name, std::vector<Timeline> timelines, float duration);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<Timeline>& timelines() const { return timelines_; }
    bool keysProperty(uint64_t propertyId) const;
    // The event keys in time order (empty when there is no event timeline).
    const std::vector<Event>& events() const { return events_; }

    // Poses the skeleton at `time`, wrapped by the duration when looping, clamped otherwise.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha = 1.f, MixFrom from = MixFrom::Current) const;
    float localTime(float time, bool loop) const;

private:
    std::string name_;
    std::vector<Timeline> timelines_;
    std::vector<uint64_t> properties_;  // sorted
    std::vector<Event> events_;
    float duration_ = 0.f;
};

}  // namespace skeleton
