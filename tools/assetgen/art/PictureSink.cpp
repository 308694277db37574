/*
 * Saves encoded pictures and ready-made bytes below the output folder; a name joins the shared
 * list only once its write succeeds, or straight away in a dry run.
 */
#include "tools/assetgen/art/PictureSink.h"

namespace assetgen {

bool PictureSink::put(const std::string& name, const Canvas& picture) {
    if (!picture.valid()) {
        error_ = name + ": the picture could not be made";
        return false;
    }
    if (dry_) {
        written_.push_back(name);
        return true;
    }
    // The size test demands at least one character before the suffix, and the match is
    // case-sensitive, so "a.JPG" is written as PNG.
    const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    std::string error;
    const bool ok = jpeg ? picture.writeJpeg(outDir_ / name, 90, error) : picture.writePng(outDir_ / name, error);
    if (!ok) {
        error_ = error;
        return false;
    }
    written_.push_back(name);
    return true;
}

bool PictureSink::putBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!dry_) {
        std::string error;
        if (!writeFileIfChanged(outDir_ / name, bytes, error)) {
            error_ = error;
            return false;
        }
    }
    written_.push_back(name);
    return true;
}

}  // namespace assetgen
