/*
 * Serves a repeated request from the map; otherwise it obtains the atlas, reads the bytes and
 * parses them, adding an entry once these steps have succeeded.
 */
#include "skeleton/SkeletonDataCache.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {

SkeletonDataCache::Entry SkeletonDataCache::load(const std::string& skeletonFile, const std::string& atlasFile,
                                                 float scale) {
    auto key = std::make_tuple(skeletonFile, atlasFile, scale);
    if (auto found = entries_.find(key); found != entries_.end()) return found->second;

    std::shared_ptr<const Atlas> atlas;
    if (!atlasFile.empty()) {
        // Pages are shared between scales of the same atlas.
        for (const auto& [otherKey, other] : entries_) {
            // Which match wins doesn't matter, since entries naming the same atlas file already
            // share one object.
            if (std::get<1>(otherKey) == atlasFile) atlas = other.atlas;
        }
        if (!atlas) atlas = Atlas::load(atlasFile, loader_);
        if (!atlas) return {};
    }
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance().getDataFromFile(skeletonFile);
    if (bytes.empty()) {
        engine::Log::error("skeleton ", skeletonFile, ": missing or empty");
        return {};
    }
    std::unique_ptr<SkeletonData> data;
    // The size test comes first so that memcmp can't read past a shorter file.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), SkeletonBinary::kMagic, 4) == 0) {
        data = SkeletonBinary::parse(bytes.data(), bytes.size(), skeletonFile, atlas.get(), scale);
    } else {
        data = SkeletonJson::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                   skeletonFile, atlas.get(), scale);
    }
    if (!data) return {};
    // The entry holds the atlas beside the data, so a holder of the entry keeps both alive even
    // after clear().
    Entry entry{atlas, std::shared_ptr<const SkeletonData>(std::move(data))};
    entries_.emplace(key, entry);
    return entry;
}

}  // namespace skeleton
