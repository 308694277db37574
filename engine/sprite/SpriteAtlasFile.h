#pragma once
// An atlas file's frames, read without its picture (docs/sprite-atlas-format.md): the sprite-frame
// cache reads the file here, loads the picture it names, then takes the frames that fit it.
// Errors: parse() and load() give nullopt with one log line naming the file and the fault (missing
// file, not a property list, no "frames" dictionary); framesWithin() skips each bad frame entry
// with a log line naming it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/sprite/PropertyList.h"

namespace engine {

class SpriteAtlasFile {
public:
    struct Frame {
        std::string name;
        Rect rect;  // in the picture, from its top-left corner; the frame's upright size
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
    };

    // The file through the search paths; `atlasFile` names it in log lines.
    static std::optional<SpriteAtlasFile> load(const std::string& atlasFile);
    static std::optional<SpriteAtlasFile> parse(std::string_view xml, const std::string& nameForLog);

    // "metadata" / "textureFileName"; empty when the file does not name its picture.
    std::string pictureName() const;
    // The entries with a readable rectangle lying wholly inside a picture of that many pixels, in
    // file order.
    std::vector<Frame> framesWithin(float pixelsWide, float pixelsHigh) const;

private:
    static std::optional<SpriteAtlasFile> fromList(PropertyList list, const std::string& nameForLog);

    PropertyList list_;
    std::string name_;
};

}  // namespace engine
