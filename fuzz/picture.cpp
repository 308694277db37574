// libFuzzer target: pictures as the texture loader decodes them (the GL upload is not part of it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Image.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch::get();
    const auto image = engine::Image::loadFromMemory(data, size, "fuzz.png");
    if (!image) return 0;
    if (image->empty() ||
        image->byteSize() != static_cast<size_t>(image->width()) * static_cast<size_t>(image->height()) * 4) {
        std::abort();
    }
    return 0;
}
