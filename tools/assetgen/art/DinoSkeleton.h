// The animated dinosaur of the feeding game, key + "_skeleton.json" / ".atlas" / ".png":
// each part of the drawing hangs on a bone of its own (head, neck, tail, legs ...), with
// the bones and slots the feeding page drives ("mouth", "eye", "pupil") and the animations
// its state machine plays (breath1, breath2, breath3, eat_apertura, eat_apertura_breath,
// eat_chiusura, eat_masticazione with the "closing_mouth" event, eat_good1/2, eat_bad1/2,
// up, down). Skeleton units are the pixels of key + ".png" with the origin at its centre,
// so the character stands exactly where the puzzle picture was.
// write() returns false with one line in `error` on the first fault.
#pragma once

#include "tools/assetgen/art/DinoCatalog.h"
#include "tools/assetgen/art/DinoSource.h"
#include "tools/assetgen/art/PictureSink.h"

namespace assetgen {

class DinoSkeleton {
public:
    // `pictureX`..`pictureH`: the crop of key + ".png" in the drawing space.
    static bool write(const DinoEntry& entry, const DinoSource& source, int pictureX, int pictureY, int pictureW,
                      int pictureH, PictureSink& sink, std::string& error);
    // The animation names the feeding page plays.
    static const std::vector<std::string>& animationNames();
};

}  // namespace assetgen
