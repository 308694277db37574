#pragma once
// KORVO_FloodFill: the region finder of a line drawing. It fills the drawing's pixels from a
// tapped point, numbers each region it finds (1, 2, ...) in a table of one id per pixel, and turns
// a region into a mask picture for the paint surface's stencil.
//
// A line pixel is dark and opaque (red, green and blue each at most 10, alpha 255); lines are
// never entered, and a region is the 4-connected set of other pixels around the start. The fill
// paints its pixels pure red (255, 0, 0) in the working pixels, so a pure red pixel of the drawing
// stops a fill like an already filled one. Table rows count from the top of the picture
// (y' = height - y, with y from the bottom as the scene graph has it).
//
// Two halves: the pixel half (setup, findRegion, floodfill, makeMask, the table and the working
// pixels) needs no GL context, so tools and benchmarks run it as it is; startFilling and
// transferLookupTable add the masks' textures to the texture cache ("texmask_<id>") and need one.
// A region is filled once: later finds in it cost one table lookup, and its mask keeps the colours
// of its first finding. The finder removes its masks from the cache when it dies.
//
// Errors: a point outside the picture, on a line, on a pixel that already has the fill colour, or
// in a region of a single pixel finds nothing (and leaves the counter as it was).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/Image.h"

namespace engine {
class Sprite;
}

class KORVO_FloodFill {
public:
    static constexpr engine::Color3B FILL_COLOR{255, 0, 0};

    struct RegionFound {
        int id = 0;          // 0: nothing found
        int pixelCount = 0;  // pixels filled now; 0 when the region was already known
        bool found() const { return id != 0; }
    };
    // A region's bounding box in table cells (columns, rows from the top), both ends included.
    struct Box {
        int minX = 0, maxX = -1, minY = 0, maxY = -1;
        int width() const { return maxX + 1 - minX; }
        int height() const { return maxY + 1 - minY; }
    };

    KORVO_FloodFill() = default;
    ~KORVO_FloodFill();
    KORVO_FloodFill(const KORVO_FloodFill&) = delete;
    KORVO_FloodFill& operator=(const KORVO_FloodFill&) = delete;

    // Works on (and writes into) `pixels`, which the caller keeps alive; the table starts empty.
    void setup(int width, int height, int bytesPerPixel, uint8_t* pixels);

    // --- Pixel half -------------------------------------------------------------------------------------
    // The region under `point` (from the bottom-left, in picture pixels): a known one, or a new one
    // filled now, whose box and position are then recorded.
    RegionFound findRegion(engine::Vec2 point);
    // Fills the region of (x, y') in `pixels` with `fillColor` and marks the table with the
    // current counter; the number of pixels filled, 0 when the start already has the fill colour
    // (or is in a region), -1 on a line pixel or while another fill runs. The start cell itself is
    // left for the caller to mark, so that a one-pixel "region" leaves no trace in the table.
    int floodfill(int x, int y, uint8_t* pixels, int width, int height, int bytesPerPixel, engine::Color3B fillColor);
    // The mask of the region last made (the counter's): `inside` where the region is, `outside` in the rest of its
    // box, rows from the top.
    engine::Image makeMask(engine::Color4B inside, engine::Color4B outside) const;

    // --- Textures (need a GL context) -------------------------------------------------------------------
    // findRegion, then a sprite of the region's mask (anchor (0, 0), at the region's position,
    // tagged with its id); null when nothing is found or a known region's mask left the cache.
    engine::Sprite* startFilling(engine::Vec2 point, engine::Color4B inside, engine::Color4B outside);
    // The mask of the region last made, cached as "texmask_<counter>", as a sprite.
    engine::Sprite* transferLookupTable(engine::Color4B inside, engine::Color4B outside);
    static std::string maskKey(int id);

    // --- Read-outs --------------------------------------------------------------------------------------
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getRegionCounter() const { return regionCounter; }
    // One id per pixel, rows from the top; 0 outside every region.
    const std::vector<int>& getRegionTable() const { return regionTable; }
    int regionAt(int x, int rowFromTop) const;
    // Bottom-left corner of a region's box in the picture (origin bottom-left); (0, 0) when unknown.
    engine::Vec2 getRegionPosition(int id) const;
    const Box& getLastBox() const { return box; }

private:
    bool isLine(const uint8_t* pixel) const {
        return pixel[0] <= 10 && pixel[1] <= 10 && pixel[2] <= 10 && (bytesPerPixel < 4 || pixel[3] == 255);
    }

    template <class IsOpen, class FillRun>
    int spanFill(int x, int y, IsOpen isOpen, FillRun fillRun);
    int fillClosedMask(int x, int y);

    uint8_t* pixels = nullptr;  // not owned
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    int regionCounter = 0;
    bool busy = false;
    std::vector<int> regionTable;
    std::vector<uint8_t> closed;                // per pixel: 1 once it can never be filled (line, red, filled)
    Box fillBox;                                // of the region being filled
    Box box;                                    // of the last region made
    std::vector<engine::Vec2> regionPositions;  // by id; grows past the 99 regions of a busy drawing
    std::vector<uint64_t> seeds;                // the fill's stack, kept between fills
};
