#pragma once
// The animation cache: frame animations by name, added by code or read from animation files
// (layout in docs/sprite-atlas-format.md; their frames are looked up in the sprite-frame cache,
// after loading the atlases the file lists). The cache retains its animations. A process-wide
// singleton, main thread only.
// Errors: addAnimationsWithFile returns false with one log line naming the file and the fault;
// an animation naming unknown frames skips them with a log line, and one left without frames is
// not added. getAnimation of an unknown name returns nullptr without a log line (callers probe).
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/sprite/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    bool addAnimationsWithFile(const std::string& filename);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t getAnimationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
