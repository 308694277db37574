// The short effects of the pages: taps, pops, dings, digs, crunches, applause, fanfares
// and the scenery's little noises. Each is under a few seconds and mono unless it
// needs width (applause, fanfare, glitter).
#pragma once

#include <vector>

#include "tools/assetgen/sound/SoundRecipe.h"

namespace assetgen::sound {

std::vector<SoundRecipe> effectRecipes();

}  // namespace assetgen::sound
