/*
 * Finds bones, slots, events, skins and animations by exact, case-sensitive name, scanning from
 * the front and stopping at the first match.
 */
#include "skeleton/SkeletonData.h"

namespace skeleton {

// The result is a position in the list, so it stays usable only while that list keeps its order;
// timelines store such positions as targets.
int SkeletonData::findBone(std::string_view wanted) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == wanted) return int(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view wanted) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == wanted) return int(i);
    return -1;
}

int SkeletonData::findEvent(std::string_view wanted) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]->name == wanted) return int(i);
    return -1;
}

const Skin* SkeletonData::findSkin(std::string_view wanted) const {
    for (const auto& skin : skins)
        if (skin->name() == wanted) return skin.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view wanted) const {
    for (const Animation& animation : animations)
        if (animation.name() == wanted) return &animation;
    return nullptr;
}

}  // namespace skeleton
