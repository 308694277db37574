#pragma once
// The sprite-frame cache: named frames, mostly read from atlas files (the layout is written down
// in docs/sprite-atlas-format.md). The cache retains its frames; sprites retain the textures they
// show, so removing frames never breaks a sprite on screen. A process-wide singleton, main thread.
// Errors: addSpriteFramesWithFile returns false with one log line naming the file and the fault
// (missing file, not a property list, no "frames", missing picture); a single bad frame entry is
// skipped with a log line naming it, the rest load. getSpriteFrameByName of an unknown name
// returns nullptr without a log line (callers probe); the callers that need a frame log the fault.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the atlas; a file already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& atlasFile);
    // The same with the picture given instead of the one the atlas names.
    bool addSpriteFramesWithFile(const std::string& atlasFile, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasFile) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& atlasFile);
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool load(const std::string& atlasFile, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::unordered_set<std::string>> framesOfFile_;
};

}  // namespace engine
