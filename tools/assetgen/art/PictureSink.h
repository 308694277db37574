// Where the art's pictures go: writes each one below the pack folder (PNG, or JPEG for
// names ending in .jpg), records its relative name in the caller's `written` list and
// keeps the first failure. Does not own the list.
#pragma once

#include "tools/assetgen/art/Canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class PictureSink {
public:
    PictureSink(std::filesystem::path outDir, std::vector<std::string>& written)
        : outDir_(std::move(outDir)), written_(written) {}
    // A sink that records names but writes nothing, for computing layouts.
    static PictureSink dryRun(std::vector<std::string>& written) {
        PictureSink sink({}, written);
        sink.dry_ = true;
        return sink;
    }

    // False (and error() set) when the picture is invalid or cannot be written.
    bool put(const std::string& name, const Canvas& picture);
    // Any other file the art makes (skeletons, atlases), written as given.
    bool putBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
    const std::string& error() const { return error_; }
    const std::filesystem::path& outDir() const { return outDir_; }
    bool dry() const { return dry_; }

private:
    std::filesystem::path outDir_;
    std::vector<std::string>& written_;
    std::string error_;
    bool dry_ = false;
};

}  // namespace assetgen
