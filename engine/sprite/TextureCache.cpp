/*
 * Finds a texture by the name exactly as given and asks for its full path just when that misses,
 * so a hit on a stored key needs no path search. File pictures and textures made from images share
 * one map, and both are stamped with their key as their path.
 */
#include "engine/sprite/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    if (name.empty()) return name;
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    // A name that resolves to no file stands as its own key, so a lookup by a made-up key such as
    // "texmask_3" still works.
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (auto it = textures_.find(filename); it != textures_.end()) return it->second.get();
    const std::string key = keyFor(filename);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Texture2D* texture = Texture2D::createFromFile(filename);
    if (!texture) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::create(image);
    if (!texture) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second.get();
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // The resolved key is tried only when the exact one erased nothing, so one call drops at most
    // one entry.
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The scan goes on after a match, so a texture held under several keys loses all of them;
        // erase already returns the next entry.
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own hold.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
