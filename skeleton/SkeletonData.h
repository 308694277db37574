#pragma once
// Everything a skeleton file describes: the setup pose of bones and slots, the skins with their
// attachments, the events and the animations. Immutable once loaded and shared by every Skeleton
// made from it (see SkeletonDataCache); it must outlive them. Loaders build it (SkeletonJson,
// SkeletonBinary) and report bad data by returning null.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/Animation.h"
#include "skeleton/BoneData.h"
#include "skeleton/EventData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotData.h"

namespace skeleton {

class SkeletonData {
public:
    std::string name;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // informative setup bounds

    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // setup draw order
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<Animation> animations;

    // -1 when absent.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findEvent(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    // The skin named "default", or null.
    const Skin* defaultSkin() const { return defaultSkin_; }
    void setDefaultSkin(const Skin* skin) { defaultSkin_ = skin; }

private:
    const Skin* defaultSkin_ = nullptr;
};

}  // namespace skeleton
