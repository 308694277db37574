#pragma once
// The sizes both skeleton loaders accept (documented in docs/skeleton-format.md). Counts are
// checked against these before anything is allocated, so a hostile file cannot ask for gigabytes.
#include <cstddef>

namespace skeleton::limits {

inline constexpr size_t kBones = 1000;
inline constexpr size_t kSlots = 1000;
inline constexpr size_t kSkins = 256;
inline constexpr size_t kAttachmentsPerSkin = 10000;
inline constexpr size_t kVertices = 10000;
inline constexpr size_t kInfluences = 8;
inline constexpr size_t kTriangleIndices = 60000;
inline constexpr size_t kEvents = 1000;
inline constexpr size_t kAnimations = 1000;
inline constexpr size_t kTimelines = 20000;
inline constexpr size_t kKeys = 100000;
inline constexpr size_t kNameBytes = 255;
inline constexpr size_t kStringBytes = 4096;
inline constexpr size_t kFileBytes = 64u << 20;

}  // namespace skeleton::limits
