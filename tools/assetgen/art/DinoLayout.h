// Where each generated picture of one dinosaur sits, for the data files that place
// them: the puzzle pieces inside the complete picture, and the fixed skeleton frame and
// loose bones inside the skeleton's drawing space. Plain values; pixel coordinates with
// y growing downwards from the top-left corner. Filled by DinoPictures.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct PlacedPicture {
    std::string file;
    int x = 0;  // top-left corner
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DinoLayout {
    int key = 0;
    PlacedPicture picture;                    // key + ".png", at (0, 0)
    std::vector<PlacedPicture> puzzlePieces;  // key + "_" + k + ".png", k from 1, in the picture's space
    PlacedPicture skeletonFrame;              // "skeleton" + key + ".png", in the skeleton space
    std::vector<PlacedPicture> bones;         // "bone" + key + "_" + n + ".png", n from 1, same space
};

}  // namespace assetgen
