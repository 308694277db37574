#pragma once
// What the skeleton loaders' fuzz targets do with a skeleton they accepted: each animation set
// on it, applied and posed, and every slot's vertices computed, so that nothing a loader lets
// through can crash the runtime.
#include <memory>
#include <vector>

#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

inline void poseEveryAnimation(const std::shared_ptr<const skeleton::SkeletonData>& loaded) {
    skeleton::Skeleton skeleton(loaded);
    skeleton::AnimationState state(std::make_shared<skeleton::AnimationStateData>(loaded));
    std::vector<float> vertices;
    for (const skeleton::Animation& animation : loaded->animations) {
        state.setAnimation(0, animation, true);
        state.update(0.37f);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        for (const skeleton::Slot& slot : skeleton.slots()) skeleton.computeWorldVertices(slot, vertices);
    }
}
