#include "KORVO/KORVO_FloodFill.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"

using namespace engine;

KORVO_FloodFill::~KORVO_FloodFill() {
    TextureCache& cache = TextureCache::getInstance();
    for (int id = 1; id <= regionCounter; ++id) cache.removeTextureForKey(maskKey(id));
}

void KORVO_FloodFill::setup(int pictureWidth, int pictureHeight, int pictureBytesPerPixel, uint8_t* picturePixels) {
    pixels = picturePixels;
    width = std::max(0, pictureWidth);
    height = std::max(0, pictureHeight);
    bytesPerPixel = pictureBytesPerPixel;
    regionCounter = 0;
    busy = false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    regionTable.assign(count, 0);
    // Lines and pure red never open; filled pixels close as they fill.
    closed.assign(count, 0);
    if (pixels) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = pixels + i * static_cast<size_t>(bytesPerPixel);
            closed[i] = isLine(p) || (p[0] == FILL_COLOR.r && p[1] == FILL_COLOR.g && p[2] == FILL_COLOR.b);
        }
    }
    regionPositions.assign(100, Vec2{});
    box = {};
    fillBox = {};
}

std::string KORVO_FloodFill::maskKey(int id) {
    char key[32];
    std::snprintf(key, sizeof key, "texmask_%d", id);
    return key;
}

int KORVO_FloodFill::regionAt(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width || rowFromTop >= height) return 0;
    return regionTable[static_cast<size_t>(rowFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Vec2 KORVO_FloodFill::getRegionPosition(int id) const {
    if (id < 1 || static_cast<size_t>(id) >= regionPositions.size()) return {};
    return regionPositions[static_cast<size_t>(id)];
}

KORVO_FloodFill::RegionFound KORVO_FloodFill::findRegion(Vec2 point) {
    if (!pixels) return {};
    const float row = static_cast<float>(height) - point.y;
    if (row < 0.f || point.x < 0.f || row >= static_cast<float>(height) || point.x >= static_cast<float>(width))
        return {};
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(row);
    if (const int known = regionAt(x, y)) return {known, 0};

    ++regionCounter;
    const int count = floodfill(x, y, pixels, width, height, bytesPerPixel, FILL_COLOR);
    if (count <= 1) {
        --regionCounter;
        return {};
    }
    regionTable[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = regionCounter;
    box = fillBox;
    if (static_cast<size_t>(regionCounter) >= regionPositions.size())
        regionPositions.resize(regionPositions.size() * 2);
    regionPositions[static_cast<size_t>(regionCounter)] = {static_cast<float>(box.minX),
                                                           static_cast<float>(height - box.minY - box.height())};
    return {regionCounter, count};
}

// A span fill: each row run of the region is found and filled at once, and the rows above and below
// it are seeded once per run they touch. It fills the same pixels, with the same table, as a fill of
// one pixel at a time would. `isOpen(index)` says whether a pixel may be filled; `fillRun(row, left,
// right)` fills a run of row `row` (its first pixel's index), so that isOpen turns false there.
template <class IsOpen, class FillRun>
int KORVO_FloodFill::spanFill(int x, int y, IsOpen isOpen, FillRun fillRun) {
    const size_t w = static_cast<size_t>(width);
    fillBox = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    int count = 0;
    seeds.clear();
    seeds.push_back(static_cast<uint64_t>(y) << 32 | static_cast<uint32_t>(x));
    while (!seeds.empty()) {
        const uint64_t seed = seeds.back();
        seeds.pop_back();
        const auto sx = static_cast<size_t>(seed & 0xffffffffu);
        const auto sy = static_cast<size_t>(seed >> 32);
        const size_t row = sy * w;
        if (!isOpen(row + sx)) continue;
        size_t left = sx, right = sx;
        while (left > 0 && isOpen(row + left - 1)) --left;
        while (right + 1 < w && isOpen(row + right + 1)) ++right;
        fillRun(row, left, right);
        count += static_cast<int>(right + 1 - left);
        fillBox.minX = std::min(fillBox.minX, static_cast<int>(left));
        fillBox.maxX = std::max(fillBox.maxX, static_cast<int>(right));
        fillBox.minY = std::min(fillBox.minY, static_cast<int>(sy));
        fillBox.maxY = std::max(fillBox.maxY, static_cast<int>(sy));
        for (const size_t ny : {sy - 1, sy + 1}) {
            if (ny >= static_cast<size_t>(height)) continue;  // also catches sy - 1 below row 0
            const size_t other = ny * w;
            for (size_t px = left; px <= right; ++px) {
                if (!isOpen(other + px)) continue;
                seeds.push_back(static_cast<uint64_t>(ny) << 32 | static_cast<uint32_t>(px));
                while (px < right && isOpen(other + px + 1)) ++px;  // one seed per open run
            }
        }
    }
    return count;
}

namespace {

// Region ids for a run. Long runs (the area around a figure spans whole rows) go straight to
// memory: the table is written once and read back a cell at a time, so caching the lines it
// passes through only costs bandwidth.
void fillIds(int* cells, size_t n, int id) {
#if defined(__SSE2__)
    constexpr size_t kStreamFrom = 64;
    if (n >= kStreamFrom) {
        while (reinterpret_cast<uintptr_t>(cells) % 16 != 0) {
            *cells++ = id;
            --n;
        }
        const __m128i ids = _mm_set1_epi32(id);
        for (; n >= 4; n -= 4, cells += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(cells), ids);
    }
#endif
    std::fill_n(cells, n, id);
}

}  // namespace

// The same span fill on the finder's own picture, where one byte per pixel says closed (a line,
// pure red, or filled: 1) or open (0): runs are found with memchr and filled with block writes.
int KORVO_FloodFill::fillClosedMask(int x, int y) {
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    uint8_t* const closedPixels = closed.data();
    int* const cells = regionTable.data();
    const int id = regionCounter;
    const auto firstClosed = [&](size_t from, size_t to) {  // in [from, to), or `to`
        const void* found = std::memchr(closedPixels + from, 1, to - from);
        return found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - closedPixels) : to;
    };
    const auto firstOpen = [&](size_t from, size_t to) {
        const void* found = std::memchr(closedPixels + from, 0, to - from);
        return found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - closedPixels) : to;
    };
    fillBox = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    int count = 0;
    seeds.clear();
    seeds.push_back(static_cast<uint64_t>(y) << 32 | static_cast<uint32_t>(x));
    while (!seeds.empty()) {
        const uint64_t seed = seeds.back();
        seeds.pop_back();
        const auto sx = static_cast<size_t>(seed & 0xffffffffu);
        const auto sy = static_cast<size_t>(seed >> 32);
        const size_t row = sy * w;
        if (closedPixels[row + sx]) continue;
        size_t left = sx;
        while (left > 0 && !closedPixels[row + left - 1]) --left;
        const size_t end = firstClosed(row + sx, row + w);  // one past the run
        const size_t n = end - (row + left);
        std::memset(closedPixels + row + left, 1, n);
        fillIds(cells + row + left, n, id);
        uint8_t* p = pixels + (row + left) * 4;
        for (size_t i = 0; i < n; ++i, p += 4) {
            // Red, keeping alpha: one 32-bit store a pixel (red is the lowest byte).
            static_assert(std::endian::native == std::endian::little);
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = (v & 0xff000000u) | 0x000000ffu;
            std::memcpy(p, &v, 4);
        }
        const size_t right = end - row - 1;
        count += static_cast<int>(n);
        fillBox.minX = std::min(fillBox.minX, static_cast<int>(left));
        fillBox.maxX = std::max(fillBox.maxX, static_cast<int>(right));
        fillBox.minY = std::min(fillBox.minY, static_cast<int>(sy));
        fillBox.maxY = std::max(fillBox.maxY, static_cast<int>(sy));
        for (const size_t ny : {sy - 1, sy + 1}) {
            if (ny >= h) continue;  // also catches sy - 1 above the top row
            const size_t other = ny * w, stop = other + right + 1;
            for (size_t i = firstOpen(other + left, stop); i < stop; i = firstOpen(firstClosed(i, stop), stop))
                seeds.push_back(static_cast<uint64_t>(ny) << 32 | static_cast<uint32_t>(i - other));
        }
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed ids are in memory before anyone reads the table
#endif
    return count;
}

int KORVO_FloodFill::floodfill(int x, int y, uint8_t* target, int w, int h, int bpp, Color3B fillColor) {
    if (busy) return -1;
    if (!target || x < 0 || y < 0 || x >= w || y >= h || w != width || h != height) return -1;
    const size_t start = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    const size_t stride = static_cast<size_t>(bpp);
    const auto hasFillColor = [&](const uint8_t* p) {
        return p[0] == fillColor.r && p[1] == fillColor.g && p[2] == fillColor.b;
    };
    if (isLine(target + start * stride)) return -1;
    if (hasFillColor(target + start * stride) || regionTable[start] != 0) return 0;
    busy = true;
    int* cells = regionTable.data();
    const int id = regionCounter;
    int count = 0;
    if (target == pixels && bpp == bytesPerPixel && fillColor == FILL_COLOR && bpp == 4) {
        count = fillClosedMask(x, y);
    } else {
        count = spanFill(
            x, y,
            [&](size_t i) {
                const uint8_t* p = target + i * stride;
                return cells[i] == 0 && !hasFillColor(p) && !isLine(p);
            },
            [&](size_t row, size_t left, size_t right) {
                for (size_t i = row + left; i <= row + right; ++i) {
                    uint8_t* p = target + i * stride;
                    p[0] = fillColor.r;
                    p[1] = fillColor.g;
                    p[2] = fillColor.b;
                    cells[i] = id;
                    if (target == pixels && i < closed.size()) closed[i] = 1;
                }
            });
    }
    // The caller marks the start once it knows the region is more than one pixel.
    regionTable[start] = 0;
    busy = false;
    return count;
}

Image KORVO_FloodFill::makeMask(Color4B inside, Color4B outside) const {
    if (regionCounter == 0 || box.width() <= 0 || box.height() <= 0) return {};
    Image mask(box.width(), box.height());
    for (int row = 0; row < box.height(); ++row) {
        const int* cells = regionTable.data() + static_cast<size_t>(box.minY + row) * static_cast<size_t>(width) +
                           static_cast<size_t>(box.minX);
        uint8_t* out = mask.data() + static_cast<size_t>(row) * static_cast<size_t>(box.width()) * 4;
        for (int column = 0; column < box.width(); ++column, out += 4) {
            const Color4B c = cells[column] == regionCounter ? inside : outside;
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    }
    return mask;
}

Sprite* KORVO_FloodFill::transferLookupTable(Color4B inside, Color4B outside) {
    const Image mask = makeMask(inside, outside);
    if (mask.empty()) return nullptr;
    Texture2D* texture = TextureCache::getInstance().addImage(mask, maskKey(regionCounter));
    if (!texture) return nullptr;
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0.f, 0.f});
    sprite->setPosition(getRegionPosition(regionCounter));
    sprite->setTag(regionCounter);
    return sprite;
}

Sprite* KORVO_FloodFill::startFilling(Vec2 point, Color4B inside, Color4B outside) {
    const RegionFound region = findRegion(point);
    if (!region.found()) return nullptr;
    if (region.pixelCount > 0) return transferLookupTable(inside, outside);
    Texture2D* texture = TextureCache::getInstance().getTextureForKey(maskKey(region.id));
    if (!texture) return nullptr;
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0.f, 0.f});
    sprite->setPosition(getRegionPosition(region.id));
    sprite->setTag(region.id);
    return sprite;
}
