#pragma once
// The compact binary form of a skeleton file (docs/skeleton-format.md): magic "OSKL", a version,
// then the same content as the JSON form. write() produces it from loaded data (the converter
// tool uses it); parse() accepts exactly what write() can produce.
// Bad input returns null after one log line: "skeleton <file>: byte <offset>: <fault>".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonBinary {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr char kMagic[4] = {'O', 'S', 'K', 'L'};

    static std::unique_ptr<SkeletonData> parse(const uint8_t* bytes, size_t size, std::string_view fileName,
                                               const Atlas* atlas = nullptr, float scale = 1.f);
    static std::unique_ptr<SkeletonData> load(const std::string& fileName, const Atlas* atlas = nullptr,
                                              float scale = 1.f);
    static std::vector<uint8_t> write(const SkeletonData& data);
};

}  // namespace skeleton
