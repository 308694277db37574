#pragma once
// A text atlas: texture pages and the pictures packed in them (format in docs/skeleton-format.md).
// The atlas owns its pages, regions and (through the loader's shared pointers) the page textures.
// A TextureLoader turns a page into a texture; without one, pages carry no texture (tests, tools).
// Bad input: parse()/load() return null after one log line naming the file, line and fault.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/AtlasPage.h"
#include "skeleton/AtlasRegion.h"

namespace skeleton {

class Atlas {
public:
    // Null (the load fails) when the texture cannot be made.
    using TextureLoader = std::function<std::shared_ptr<void>(const AtlasPage& page)>;

    // `fileName` names the atlas in messages and gives the folder page files are relative to.
    static std::unique_ptr<Atlas> parse(std::string_view text, std::string_view fileName,
                                        const TextureLoader& loader = {});
    // Reads the file through engine::FileUtils.
    static std::unique_ptr<Atlas> load(const std::string& fileName, const TextureLoader& loader = {});

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace skeleton
