/*
 * Stores fade times per ordered pair of animations; getMix() falls back to defaultMix where no
 * pair was set.
 */
#include "skeleton/AnimationStateData.h"

#include <cassert>

namespace skeleton {

AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "mixes need skeleton data");
}

bool AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = data_->findAnimation(from);
    const Animation* b = data_->findAnimation(to);
    if (!a || !b) return false;
    setMix(a, b, seconds);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds) {
    // Negative and NaN times become 0, and a stored 0 still overrides defaultMix. Keys are
    // ordered, so setting A to B leaves B to A unset.
    mixes_[{from, to}] = seconds > 0.f ? seconds : 0.f;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto found = mixes_.find({from, to});
    return found == mixes_.end() ? defaultMix : found->second;
}

}  // namespace skeleton
