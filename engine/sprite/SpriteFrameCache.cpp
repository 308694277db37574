/*
 * Keeps sprite frames by name in one map and, in a second, the names each atlas file brought in,
 * so that a file's frames can be dropped together. Both public loaders end in load(), which reads
 * the atlas, settles on a texture and creates the frames that fit it. The second map is also the
 * record of loaded files; frames given to addSpriteFrame() are not entered there.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/SpriteAtlasFile.h"
#include "engine/sprite/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/", a
// bare name gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withoutExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "pack.v2/menu" comes back whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) { return load(atlasFile, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile, Texture2D* texture) {
    if (!texture) {
        Log::error("SpriteFrameCache: '", atlasFile, "': no texture given");
        return false;
    }
    return load(atlasFile, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasFile) const {
    return framesOfFile_.count(atlasFile) != 0;
}

bool SpriteFrameCache::load(const std::string& atlasFile, Texture2D* texture) {
    // The key is the name exactly as passed, and a texture given for a file already loaded is
    // ignored.
    if (isSpriteFramesWithFileLoaded(atlasFile)) return true;
    const std::optional<SpriteAtlasFile> atlas = SpriteAtlasFile::load(atlasFile);
    if (!atlas) return false;
    if (!texture) {
        // The picture lies beside the atlas unless the search paths find it elsewhere.
        std::string picture = atlas->pictureName();
        if (picture.empty()) picture = withoutExtension(atlasFile) + ".png";
        const std::string full = FileUtils::getInstance().fullPathForFilename(atlasFile);
        const std::string beside = folderOf(full) + picture;
        const bool besideExists = !FileUtils::isAbsolutePath(picture) && !full.empty() &&
                                  FileUtils::getInstance().isFileExist(beside);
        texture = TextureCache::getInstance().addImage(besideExists ? beside : picture);
        if (!texture) {
            Log::error("SpriteFrameCache: '", atlasFile, "': its picture '", picture, "' cannot be loaded");
            return false;
        }
    }
    // Entered only once atlas and texture are both there, so a failed load can be tried again; a
    // file with no fitting frames still counts as loaded.
    auto& names = framesOfFile_[atlasFile];
    const auto frames =
        atlas->framesWithin(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    for (const SpriteAtlasFile::Frame& frame : frames) {
        // A frame already held under this name is replaced.
        frames_[frame.name] =
            SpriteFrame::createWithTexture(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize);
        names.insert(frame.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasFile) {
    auto it = framesOfFile_.find(atlasFile);
    if (it == framesOfFile_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    // Erased last, because the entry owns the set of names being walked.
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
