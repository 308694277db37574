#pragma once
// One texture page of an atlas: the picture file, how to sample it, and the texture the
// atlas's loader made for it (opaque here so the runtime needs no GL; the drawing node knows
// it is an engine::Texture2D).
#include <memory>
#include <string>

namespace skeleton {

enum class TextureFilter { Nearest, Linear, MipMap };
enum class TextureFormat { RGBA8888, RGB888, RGBA4444, RGB565, Alpha };

struct AtlasPage {
    std::string file;      // as written, relative to the atlas file's folder
    std::string path;      // the folder of the atlas joined with `file`
    int width = 0, height = 0;
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureFormat format = TextureFormat::RGBA8888;
    std::shared_ptr<void> texture;  // null without a loader
};

}  // namespace skeleton
