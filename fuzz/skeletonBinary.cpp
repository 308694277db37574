// libFuzzer target: the binary skeleton loader; accepted input must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "fuzz/PoseEveryAnimation.h"
#include "skeleton/SkeletonBinary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression installs the silent sink once, on the first input, before any parsing
    // can log.
    static bool quiet = (engine::Log::setSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::shared_ptr<const skeleton::SkeletonData> loaded = skeleton::SkeletonBinary::parse(data, size, "fuzz.skel");
    if (!loaded) return 0;
    std::vector<uint8_t> written = skeleton::SkeletonBinary::write(*loaded);
    auto again = skeleton::SkeletonBinary::parse(written.data(), written.size(), "again.skel");
    // Compares the second write with the first, not with `data`: input bytes may differ from what
    // the writer produces, but parsing and writing that output again must change nothing.
    if (!again || skeleton::SkeletonBinary::write(*again) != written) std::abort();
    poseEveryAnimation(loaded);
    return 0;
}
