// Every picture of one dinosaur, made from its drawing: the complete picture key.png,
// the puzzle pieces key_k.png, the colouring page key_dc.png, the map thumbnail
// "thumb" + key, the puzzle menu button "btn" + key, the notebook bookmark card
// "segnalibro_info_" + key (the animal, and its length next to a child's height), the
// skeleton frame "skeleton" + key, the loose bones "bone" + key + "_" + n and the animated
// character (DinoSkeleton). Returns false with one line in `error` on the first fault.
#pragma once

#include "tools/assetgen/art/DinoCatalog.h"
#include "tools/assetgen/art/DinoLayout.h"
#include "tools/assetgen/art/DinoSource.h"
#include "tools/assetgen/art/PictureSink.h"

namespace assetgen {

class DinoPictures {
public:
    // Size of the drawing space every dinosaur source uses (its viewBox).
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    static bool write(const DinoEntry& entry, const DinoSource& source, PictureSink& sink, DinoLayout& layout,
                      std::string& error);
    // The complete picture, uncropped in the drawing space; exposed for tests and the contact sheet.
    static Canvas colourPicture(const DinoEntry& entry, const DinoSource& source, std::string& error);
};

}  // namespace assetgen
