#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

void ensureImageLibrary() {
    // The static's initialiser runs once, on the first call, so later loads and saves skip
    // IMG_Init. A codec that did not start shows up as a failed load or save.
    static const bool started = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)started;
}

// The caller still owns `loaded` and frees it. RGBA32 means the bytes lie in memory as R, G, B, A
// on either endianness, which is the order Image stores.
std::unique_ptr<Image> imageFromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto image = std::make_unique<Image>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    // SDL may pad rows, so the pitch can exceed the width times four and rows are copied singly.
    // With 3 pixels a row and a pitch of 16, row 2 is read at byte 32 and written at byte 24.
    for (int y = 0; y < rgba->h; ++y) {
        std::copy_n(src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), rowBytes,
                    image->data() + static_cast<size_t>(y) * rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// Whether the data holds a whole PNG chunk list, from the signature to the end chunk. SDL_image's
// PNG reader ignores short reads: a chunk that runs past the end of the data has libpng read
// stale bytes as the next chunk, which can go on forever.
bool pngChunksFit(const uint8_t* bytes, size_t size) {
    constexpr size_t SIGNATURE = 8;
    constexpr size_t FRAMING = 12;  // length, type, CRC
    if (size < SIGNATURE) return false;
    size_t at = SIGNATURE;
    while (size - at >= FRAMING) {
        const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
        if (length > 0x7fffffffu || length > size - at - FRAMING) return false;
        if (std::equal(bytes + at + 4, bytes + at + 8, "IEND")) return true;
        at += FRAMING + length;
    }
    return false;
}

// Four times the largest picture of the game, and past the texture limit of most devices: a larger
// side is a broken or hostile header that would have the decoder allocate gigabytes.
constexpr uint32_t MAX_PICTURE_SIDE = 8192;

uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// The size a PNG's header chunk gives (the format puts it first), or 0 x 0 when it has none.
std::pair<uint32_t, uint32_t> pngSize(const uint8_t* bytes, size_t size) {
    if (size < 24 || !std::equal(bytes + 12, bytes + 16, "IHDR")) return {0, 0};
    return {bigEndian(bytes + 16, 4), bigEndian(bytes + 20, 4)};
}

// The size a JPEG's frame header gives, or 0 x 0 when the markers before it do not lead there.
std::pair<uint32_t, uint32_t> jpegSize(const uint8_t* bytes, size_t size) {
    size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) break;
            return {bigEndian(bytes + at + 7, 2), bigEndian(bytes + at + 5, 2)};
        }
        at += 2 + bigEndian(bytes + at + 2, 2);
    }
    return {0, 0};
}

// SDL_RWops that appends everything written to a byte vector, so PNGs are encoded in memory.
Sint64 vectorSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size()); }
// Writes only append, so the position is always the end of the vector. Seeks that ask for or keep
// that position succeed: with 100 bytes written, offset 0 from the current position or the end,
// and offset 100 from the start, all return 100. Others return -1 through SDL_SetError.
Sint64 vectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const Sint64 size = static_cast<Sint64>(bytes->size());
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
    if (whence == RW_SEEK_SET && offset == size) return size;
    return SDL_SetError("PNG writer: seeking is not supported");
}
size_t vectorRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t vectorWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size * count);
    // SDL2 expects the number of objects written, not bytes: size 4 and count 10 append 40 bytes
    // and return 10.
    return count;
}
// Frees only the SDL_RWops; the vector belongs to the caller of encodePng.
int vectorClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = vectorSize;
    rw->seek = vectorSeek;
    rw->read = vectorRead;
    rw->write = vectorWrite;
    rw->close = vectorClose;
    // The last argument makes SDL_image close `rw`, which frees it through vectorClose, so it must
    // not be used or freed after this call.
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

}  // namespace

// Negative sizes become 0, giving an empty picture. pixels_ is sized from the clamped members, so
// it must stay declared after width_ and height_.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    assert(width >= 0 && height >= 0 && "Image: negative size");
    // The check reads pixels_ because `rgba` has already been moved from. A 2x3 picture needs 24
    // bytes.
    assert(pixels_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4 &&
           "Image: pixel buffer does not match the size");
}

std::unique_ptr<Image> Image::load(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    const std::string full = path.empty() ? std::string() : files.fullPathForFilename(path);
    if (full.empty() || !files.isFileExist(full)) {
        Log::error("Image: cannot load '", path, "': file not found");
        return nullptr;
    }
    const std::vector<uint8_t> bytes = files.getDataFromFile(full);
    if (bytes.empty()) {
        Log::error("Image: cannot load '", path, "': the file is empty");
        return nullptr;
    }
    // Files decode from memory too, so the one path the fuzzer drives is the one the game uses.
    return loadFromMemory(bytes.data(), bytes.size(), path);
}

std::unique_ptr<Image> Image::loadFromMemory(const void* data, size_t size, const std::string& nameForLog) {
    if (!data || size == 0) {
        Log::error("Image: cannot load '", nameForLog, "': no data");
        return nullptr;
    }
    ensureImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        Log::error("Image: cannot load '", nameForLog, "': ", SDL_GetError());
        return nullptr;
    }
    // Only the two formats the game's pictures come in: the library would otherwise hand any
    // bytes to whichever of its many decoders claims them.
    SDL_Surface* surface = nullptr;
    std::string fault = "neither PNG nor JPEG data";
    if (IMG_isPNG(rw) && !pngChunksFit(static_cast<const uint8_t*>(data), size)) {
        fault = "the PNG data is cut short";
    } else if (IMG_isPNG(rw) || IMG_isJPG(rw)) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        const auto [wide, high] = IMG_isPNG(rw) ? pngSize(bytes, size) : jpegSize(bytes, size);
        if (wide > MAX_PICTURE_SIDE || high > MAX_PICTURE_SIDE) {
            fault = std::to_string(wide) + " x " + std::to_string(high) + " is larger than " +
                    std::to_string(MAX_PICTURE_SIDE) + " on a side";
        } else {
            surface = IMG_isPNG(rw) ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
            if (!surface) fault = IMG_GetError();
        }
    }
    SDL_RWclose(rw);
    if (!surface) {
        Log::error("Image: cannot load '", nameForLog, "': not a readable PNG or JPEG picture (", fault, ")");
        return nullptr;
    }
    auto image = imageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (!image || image->empty()) {
        Log::error("Image: cannot load '", nameForLog, "': the picture has no pixels");
        return nullptr;
    }
    return image;
}

bool Image::saveToPng(const std::string& path) const {
    if (empty()) {
        Log::error("Image: cannot save '", path, "': the picture is empty");
        return false;
    }
    ensureImageLibrary();
    // The surface borrows pixels_ without copying, so freeing it leaves the picture intact. Rows
    // have no padding, hence a pitch of exactly four bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                              32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::error("Image: cannot save '", path, "': ", SDL_GetError());
        return false;
    }
    std::vector<uint8_t> png;
    const bool encoded = encodePng(surface, png);
    SDL_FreeSurface(surface);
    if (!encoded) {
        Log::error("Image: cannot save '", path, "': PNG encoding failed (", IMG_GetError(), ")");
        return false;
    }
    // FileUtils writes a temporary file, syncs it and renames it over the target.
    return FileUtils::getInstance().writeFileAtomically(path, png.data(), png.size());
}

Color4B Image::pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "Image::pixel outside the picture");
    // Rows follow one another from the top: in a picture 4 pixels wide, (1, 2) starts at byte (2 *
    // 4 + 1) * 4 = 36.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "Image::setPixel outside the picture");
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

// Stores the colour as given, with no premultiplying. An empty picture has no bytes, so the loop
// does nothing.
void Image::fill(Color4B color) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

// Swaps rows in pairs from the outside in, without a second buffer. With 5 rows, 0 trades with 4
// and 1 with 3, and row 2 stays. With none, `bottom` starts at -1 and the loop never runs.
void Image::flipVertically() {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(top) * rowBytes),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(top + 1) * rowBytes),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(bottom) * rowBytes));
    }
}

}  // namespace engine
