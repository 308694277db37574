// The two animated characters that are not dinosaurs: the home page's professor
// ("main_prof_anim.skel", binary form, animations "idle" and "anim_pollice", his thumbs-up)
// and the splash logo ("LogoSkeleton.json", animation "animation": an egg that hatches a
// little dinosaur under the game's name). Drawn from tools/assetgen/svg/scene/professor.svg
// and the dinosaur drawings. write() returns false with one line in `error` on a fault.
#pragma once

#include "tools/assetgen/art/PictureSink.h"

#include <string>

namespace assetgen {

class CharacterSkeletons {
public:
    static bool write(PictureSink& sink, std::string& error);
};

}  // namespace assetgen
