#pragma once
// The texture cache: one texture per picture file, shared by every sprite that shows it, plus
// textures the game makes from images under keys of its own ("texmask_3"). Files are named as the
// game names them and resolved through the file utilities' search paths; the cache keys them by
// the resolved full path, so a relative name and its full path find the same texture.
// The cache retains its textures until they are removed; sprites retain the ones they show, so
// removing a texture in use only drops the cache's hold. A process-wide singleton, main thread only.
// Errors: a missing or unreadable picture gives nullptr from addImage (one log line from the image
// loader, naming the file and the fault); it is tried again on the next call.
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    Texture2D* addImage(const std::string& filename);
    // Makes a texture of `image` under `key`, replacing what the key held.
    Texture2D* addImage(const Image& image, const std::string& key);
    // nullptr, without a log line, when nothing is cached under the key (or its resolved path).
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops textures nobody else retains.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
