// libFuzzer target: the JSON skeleton loader, and the runtime on whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::shared_ptr<const skeleton::SkeletonData> loaded =
        skeleton::SkeletonJson::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // Malformed input ends here; the rest exercises the runtime with data the loader accepted.
    if (!loaded) return 0;
    skeleton::Skeleton skeleton(loaded);
    skeleton::AnimationState state(std::make_shared<skeleton::AnimationStateData>(loaded));
    std::vector<float> vertices;
    // One skeleton and one state serve every animation in turn, so each pose is applied over what
    // the earlier ones left. The references stay valid because loaded holds the data until the
    // function returns.
    for (const skeleton::Animation& animation : loaded->animations) {
        state.setAnimation(0, animation, true);
        state.update(0.37f);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        // The vertex buffer is shared by all slots, and its contents are not checked: the calls
        // are made for their faults alone.
        for (const skeleton::Slot& slot : skeleton.slots()) skeleton.computeWorldVertices(slot, vertices);
    }
    return 0;
}
