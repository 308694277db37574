/*
 * Turns an atlas property list into checked sprite frames in two steps. Both load() and parse()
 * hand the list they read to fromList(), which accepts it only with a "frames" dictionary and
 * keeps it whole. The entries are examined later, in framesWithin(), because their bounds can be
 * checked only once the picture's pixel size is known; pictureName() lets the caller find that
 * picture in between.
 */
#include "engine/sprite/SpriteAtlasFile.h"

#include "engine/base/Log.h"

namespace engine {

std::optional<SpriteAtlasFile> SpriteAtlasFile::load(const std::string& atlasFile) {
    PropertyList list;
    if (!list.load(atlasFile)) return std::nullopt;
    return fromList(std::move(list), atlasFile);
}

std::optional<SpriteAtlasFile> SpriteAtlasFile::parse(std::string_view xml, const std::string& nameForLog) {
    PropertyList list;
    if (!list.parse(xml, nameForLog)) return std::nullopt;
    return fromList(std::move(list), nameForLog);
}

std::optional<SpriteAtlasFile> SpriteAtlasFile::fromList(PropertyList list, const std::string& nameForLog) {
    if (!list["frames"].isDictionary()) {
        Log::error("SpriteFrameCache: '", nameForLog, "' has no \"frames\" dictionary");
        return std::nullopt;
    }
    SpriteAtlasFile atlas;
    atlas.list_ = std::move(list);
    atlas.name_ = nameForLog;
    return atlas;
}

std::string SpriteAtlasFile::pictureName() const {
    return list_["metadata"]["textureFileName"].asString();
}

std::vector<SpriteAtlasFile::Frame> SpriteAtlasFile::framesWithin(float pixelsWide, float pixelsHigh) const {
    std::vector<Frame> frames;
    const PropertyList& entries = list_["frames"];
    for (const std::string& name : entries.keys()) {
        const PropertyList& entry = entries[name];
        const auto rect = PropertyList::parseRect(entry["frame"].asString());
        if (!entry.isDictionary() || !rect || rect->size.width < 0.f || rect->size.height < 0.f) {
            Log::error("SpriteFrameCache: '", name_, "': frame '", name, "' has no valid \"frame\" rectangle");
            continue;
        }
        const bool rotated = entry["rotated"].asBool(false);
        // A rotated frame lies on its side in the picture while rect keeps the upright size, so
        // the sides swap: a rotated 30 x 50 frame at (100, 0) covers 50 x 30 texels and fits a
        // picture 150 wide exactly.
        const float texelsWide = rotated ? rect->size.height : rect->size.width;
        const float texelsHigh = rotated ? rect->size.width : rect->size.height;
        if (rect->getMinX() < 0.f || rect->getMinY() < 0.f || rect->getMinX() + texelsWide > pixelsWide ||
            rect->getMinY() + texelsHigh > pixelsHigh) {
            Log::error("SpriteFrameCache: '", name_, "': frame '", name, "' lies outside its picture");
            continue;
        }
        Frame frame;
        frame.name = name;
        frame.rect = *rect;
        frame.rotated = rotated;
        frame.offset = PropertyList::parsePoint(entry["offset"].asString()).value_or(Vec2{});
        // Without a readable "sourceSize" the frame counts as untrimmed, with its upright size as
        // the original.
        frame.originalSize = PropertyList::parseSize(entry["sourceSize"].asString()).value_or(rect->size);
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace engine
