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
    // "skeleton" + key + ".png", in the skeleton space: the fixed frame on a transparent box that
    // spans every piece's place, so fitting the frame to the screen fits the whole skeleton.
    PlacedPicture skeletonFrame;
    std::vector<PlacedPicture> bones;  // "bone" + key + "_" + n + ".png", n from 1, same space
    // One per bone: its far part, "bone" + key + "_" + n + "_back.png", with the same top-left
    // corner as the bone; an empty file for a one-part bone.
    std::vector<PlacedPicture> boneBacks;
    // One per bone: the fixed piece (1-based in fixedPieces) it hangs on, 0 for none.
    std::vector<int> boneOwners;
    // "skeleton" + key + "_" + m + ".png", m from 1: pieces placed from the start.
    std::vector<PlacedPicture> fixedPieces;
};

}  // namespace assetgen
