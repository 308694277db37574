// libFuzzer target: the JSON skeleton loader, and the runtime on whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "fuzz/PoseEveryAnimation.h"
#include "skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::shared_ptr<const skeleton::SkeletonData> loaded =
        skeleton::SkeletonJson::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!loaded) return 0;
    poseEveryAnimation(loaded);
    return 0;
}
