#pragma once
// Mixing durations between animations of one SkeletonData: a default and per-pair overrides.
// Shared by the AnimationStates of all skeletons of a character; unknown names are ignored with
// a false return.
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& skeletonData() const { return *data_; }

    float defaultMix = 0.f;  // seconds
    bool setMix(std::string_view from, std::string_view to, float seconds);
    void setMix(const Animation* from, const Animation* to, float seconds);
    float getMix(const Animation* from, const Animation* to) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

}  // namespace skeleton
