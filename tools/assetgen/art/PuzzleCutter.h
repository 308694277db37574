// Cuts a picture with a transparent background into jigsaw pieces: a grid with round
// knobs on the inner edges, where cells holding little of the figure are merged into
// the neighbour they touch most, so every piece shows a real part of the animal.
// The pieces tile the picture exactly; each is cropped to its visible pixels and
// returned with its top-left corner in the picture. No failure mode: a blank picture
// gives no pieces.
#pragma once

#include "tools/assetgen/art/Canvas.h"

#include <vector>

namespace assetgen {

struct PuzzlePiece {
    Canvas image;
    int x = 0;
    int y = 0;
};

class PuzzleCutter {
public:
    PuzzleCutter(int columns, int rows) : columns_(columns), rows_(rows) {}
    std::vector<PuzzlePiece> cut(const Canvas& picture) const;
    // The cell label of every pixel before merging (row-major), exposed for tests.
    std::vector<int> cellLabels(int width, int height) const;

private:
    int columns_;
    int rows_;
};

}  // namespace assetgen
