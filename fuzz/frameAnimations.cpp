// libFuzzer target: frame animations (plist, like "animazioni.plist"), read into the animation cache.
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.write("animations.plist", data, size);
    engine::AutoreleasePool pool;
    engine::AnimationCache& animations = engine::AnimationCache::getInstance();
    (void)animations.addAnimationsWithFile("animations.plist");
    (void)animations.getAnimation("hat_anim");
    animations.removeAllAnimations();
    // A sheet the file names may be itself; without a picture none of its frames load.
    engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    return 0;
}
