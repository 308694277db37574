#pragma once
// Where a sprite's picture really draws on screen: the world box of its pixels that are more than
// faintly opaque, so layout checks compare what a child sees rather than transparent margins.
//
//     EXPECT_FALSE(drawnBox(title).intersectsRect(drawnBox(marker)));
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "engine/base/Rect.h"
#include "engine/label/Label.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"

namespace engine {
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.getMinX() << ", " << r.getMinY() << ") - (" << r.getMaxX() << ", " << r.getMaxY() << ")";
}
}  // namespace engine

// The world box of `node`'s rectangle (x, y, w, h) in its own space.
inline engine::Rect worldBox(const engine::Node& node, const engine::Rect& local) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vec2 corner :
         {engine::Vec2{local.getMinX(), local.getMinY()}, engine::Vec2{local.getMaxX(), local.getMinY()},
          engine::Vec2{local.getMinX(), local.getMaxY()}, engine::Vec2{local.getMaxX(), local.getMaxY()}}) {
        const engine::Vec2 world = node.convertToWorldSpace(corner);
        minX = std::min(minX, world.x), maxX = std::max(maxX, world.x);
        minY = std::min(minY, world.y), maxY = std::max(maxY, world.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The drawn part of a whole-picture sprite (alpha above `threshold`), in world space; the whole
// content box when the picture cannot be read or the sprite shows only part of it; an empty
// rectangle far off screen when nothing is drawn.
inline engine::Rect drawnBox(const engine::Sprite& sprite, uint8_t threshold = 24) {
    const engine::Size size = sprite.getContentSize();
    const engine::Rect whole{0.f, 0.f, size.width, size.height};
    const engine::Texture2D* texture = sprite.getTexture();
    if (!texture) return worldBox(sprite, whole);
    // Pictures are read once per test program: layout tables look at the same ones many times.
    static std::map<std::pair<std::string, uint8_t>, std::optional<engine::Rect>> drawn;
    auto found = drawn.find({texture->getPath(), threshold});
    if (found == drawn.end()) {
        std::optional<engine::Rect> local;
        const std::unique_ptr<engine::Image> image = engine::Image::load(texture->getPath());
        if (image) {
            int left = image->width(), right = -1, top = image->height(), bottom = -1;
            for (int y = 0; y < image->height(); ++y)
                for (int x = 0; x < image->width(); ++x)
                    if (image->pixel(x, y).a > threshold) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            // Picture rows run from the top, the node's y from the bottom.
            const float h = static_cast<float>(image->height());
            local = right < 0
                        ? engine::Rect{-1e6f, -1e6f, 0.f, 0.f}
                        : engine::Rect{static_cast<float>(left), h - static_cast<float>(bottom + 1),
                                       static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1)};
            if (image->width() != static_cast<int>(size.width) || image->height() != static_cast<int>(size.height))
                local.reset();
        }
        found = drawn.emplace(std::make_pair(texture->getPath(), threshold), local).first;
    }
    if (!found->second) return worldBox(sprite, whole);
    if (found->second->getMinX() < -1e5f) return *found->second;
    return worldBox(sprite, *found->second);
}

// The node-space rectangle of what a label's rendered text draws; its whole content box when the
// rendering and the box disagree in size, an empty rectangle when it draws nothing.
inline engine::Rect drawnTextRect(engine::Label& label, uint8_t threshold = 24) {
    const engine::Size size = label.getContentSize();
    const engine::Image& image = label.getRenderedImage();
    if (image.width() != static_cast<int>(std::lround(size.width)) ||
        image.height() != static_cast<int>(std::lround(size.height)))
        return {0.f, 0.f, size.width, size.height};
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).a > threshold) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    const float h = static_cast<float>(image.height());
    return {static_cast<float>(left), h - static_cast<float>(bottom + 1), static_cast<float>(right - left + 1),
            static_cast<float>(bottom - top + 1)};
}
