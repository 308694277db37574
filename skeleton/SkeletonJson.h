#pragma once
// Reads the JSON form of a skeleton file (docs/skeleton-format.md). Pictures are bound to the
// atlas's regions when an atlas is given; without one, attachments stay untextured (tools, tests).
// `scale` multiplies every position and size.
// Bad input (missing, empty, not JSON, wrong types, unknown names, out-of-range values, limits
// exceeded, non-finite numbers) returns null after one log line:
//   "skeleton <file>: <JSON path>: <fault>", e.g. "skeleton dino.json: bones[2].parent: unknown bone \"hip\"".
#include <memory>
#include <string>
#include <string_view>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonJson {
public:
    static std::unique_ptr<SkeletonData> parse(std::string_view text, std::string_view fileName,
                                               const Atlas* atlas = nullptr, float scale = 1.f);
    // Reads the file through engine::FileUtils.
    static std::unique_ptr<SkeletonData> load(const std::string& fileName, const Atlas* atlas = nullptr,
                                              float scale = 1.f);
};

}  // namespace skeleton
