/*
 * Keeps animations by name and fills the map from property-list files. Loading first checks for
 * the animations dictionary, then loads the listed atlases, then builds each animation from frames
 * found by name in the sprite-frame cache. A fault in one animation is logged and skipped without
 * undoing those already added.
 */
#include "engine/sprite/AnimationCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sprite/PropertyList.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // An existing animation of the same name is replaced; a null one is ignored and leaves the old
    // entry in place.
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    // Uses find so that probing for an unknown name does not add an empty entry.
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAllAnimations() { animations_.clear(); }

bool AnimationCache::addAnimationsWithFile(const std::string& filename) {
    PropertyList file;
    if (!file.load(filename)) return false;
    const PropertyList& animations = file["animations"];
    if (!animations.isDictionary()) {
        Log::error("AnimationCache: '", filename, "' has no \"animations\" dictionary");
        return false;
    }
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // A missing key yields a shared empty value, so this chained lookup needs no checks. The
    // atlases must load before the loop below looks up their frames.
    for (const PropertyList& sheet : file["properties"]["spritesheets"].items()) {
        const std::string atlas = sheet.asString();
        if (!atlas.empty()) frames.addSpriteFramesWithFile(atlas);
    }
    for (const std::string& name : animations.keys()) {
        const PropertyList& entry = animations[name];
        // "delayPerUnit" with frames of several units, or "delay" with one unit per frame.
        const float delay = entry.has("delayPerUnit") ? entry["delayPerUnit"].asFloat(0.1f)
                                                     : entry["delay"].asFloat(0.1f);
        Animation* animation = Animation::create();
        animation->setDelayPerUnit(delay);
        // Raised to 1 before the cast, as a loop count of -1 would otherwise become 4294967295.
        animation->setLoops(static_cast<unsigned>(std::max(1, entry["loops"].asInt(1))));
        animation->setRestoreOriginalFrame(entry["restoreOriginalFrame"].asBool(false));
        for (const PropertyList& item : entry["frames"].items()) {
            const bool detailed = item.isDictionary();
            const std::string frameName = detailed ? item["spriteframe"].asString() : item.asString();
            SpriteFrame* frame = frames.getSpriteFrameByName(frameName);
            if (!frame) {
                Log::error("AnimationCache: '", filename, "': animation '", name, "' names an unknown frame '",
                           frameName, "'");
                continue;
            }
            const float units = detailed ? item["delayUnits"].asFloat(1.f) : 1.f;
            // Negative units become 0 because AnimationFrame::create rejects them, which would
            // lose the frame.
            animation->addFrame(AnimationFrame::create(frame, units < 0.f ? 0.f : units));
        }
        if (animation->getFrames().empty()) {
            Log::error("AnimationCache: '", filename, "': animation '", name, "' has no usable frames");
            // An animation already cached under this name stays as it was.
            continue;
        }
        animations_[name] = animation;
    }
    return true;
}

}  // namespace engine
