#include "KORVO/KORVO_FloodFill.h"

#include <algorithm>
#include <climits>
#include <cstdio>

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
    regionTable.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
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
// one pixel at a time would.
int KORVO_FloodFill::floodfill(int x, int y, uint8_t* target, int w, int h, int bpp, Color3B fillColor) {
    if (busy) return -1;
    if (!target || x < 0 || y < 0 || x >= w || y >= h || w != width || h != height) return -1;
    busy = true;
    const size_t stride = static_cast<size_t>(w);
    const auto at = [&](int px, int py) {
        return target + (static_cast<size_t>(py) * stride + static_cast<size_t>(px)) * static_cast<size_t>(bpp);
    };
    const auto cell = [&](int px, int py) -> int& {
        return regionTable[static_cast<size_t>(py) * stride + static_cast<size_t>(px)];
    };
    const auto hasFillColor = [&](const uint8_t* p) {
        return p[0] == fillColor.r && p[1] == fillColor.g && p[2] == fillColor.b;
    };
    const auto fillable = [&](int px, int py) {
        const uint8_t* p = at(px, py);
        return cell(px, py) == 0 && !hasFillColor(p) && !isLine(p);
    };

    const uint8_t* start = at(x, y);
    if (isLine(start)) {
        busy = false;
        return -1;
    }
    if (hasFillColor(start) || cell(x, y) != 0) {
        busy = false;
        return 0;
    }

    fillBox = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    int count = 0;
    seeds.clear();
    const auto push = [&](int px, int py) {
        seeds.push_back(static_cast<uint64_t>(py) << 32 | static_cast<uint32_t>(px));
    };
    push(x, y);
    while (!seeds.empty()) {
        const uint64_t seed = seeds.back();
        seeds.pop_back();
        const int sx = static_cast<int>(seed & 0xffffffffu), sy = static_cast<int>(seed >> 32);
        if (!fillable(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && fillable(left - 1, sy)) --left;
        while (right + 1 < w && fillable(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) {
            uint8_t* p = at(px, sy);
            p[0] = fillColor.r;
            p[1] = fillColor.g;
            p[2] = fillColor.b;
            cell(px, sy) = regionCounter;
        }
        count += right + 1 - left;
        fillBox.minX = std::min(fillBox.minX, left);
        fillBox.maxX = std::max(fillBox.maxX, right);
        fillBox.minY = std::min(fillBox.minY, sy);
        fillBox.maxY = std::max(fillBox.maxY, sy);
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = fillable(px, ny);
                if (open && !inRun) push(px, ny);
                inRun = open;
            }
        }
    }
    // The caller marks the start once it knows the region is more than one pixel.
    cell(x, y) = 0;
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
