// The music: the gentle main theme that loops under the menus and pages, and the short
// jingle under the start-up logo. The theme is written as a chord progression and a
// melody drawn from the pentatonic scale by a seeded walk, played on mallets over a soft
// pad, a round bass and a quiet shaker; its echoes are folded back onto its start, so the
// loop has no seam.
#pragma once

#include <vector>

#include "tools/assetgen/sound/SoundRecipe.h"

namespace assetgen::sound {

std::vector<SoundRecipe> musicRecipes();

}  // namespace assetgen::sound
