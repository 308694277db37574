#pragma once
// Loads each character once: skeleton data and its atlas are kept by (skeleton file, atlas file,
// scale) for as long as the cache or any skeleton holds them. The form is chosen by content: a
// file starting with the binary magic is read as binary, anything else as JSON.
// A failed load is not cached (the file may be fixed and retried) and returns null after the
// loaders' log line. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonDataCache {
public:
    struct Entry {
        std::shared_ptr<const Atlas> atlas;
        std::shared_ptr<const SkeletonData> data;
    };

    explicit SkeletonDataCache(Atlas::TextureLoader loader = {}) : loader_(std::move(loader)) {}

    // An empty atlas file loads the skeleton without pictures.
    Entry load(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1.f);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    Atlas::TextureLoader loader_;
    std::map<std::tuple<std::string, std::string, float>, Entry> entries_;
};

}  // namespace skeleton
