// The voices of the eighteen dinosaurs: the call the puzzle plays when the solved picture
// is tapped (key + ".mp3") and the six sounds of the feeding game per dinosaur (sniffing,
// looking around, two happy and two unhappy reactions), named in AudioData.xml through
// feedingSoundFile(). Big animals call low and slow, small ones high and quick; every call
// stays friendly rather than fierce.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/sound/SoundRecipe.h"

namespace assetgen::sound {

// The six feeding moments, in the order of AudioData.xml's elements.
inline constexpr const char* kFeedingMoments[6] = {"breath2", "breath3", "good1", "good2", "bad1", "bad2"};

// The file played for one feeding moment of one dinosaur, e.g. "7_good1.mp3".
std::string feedingSoundFile(int key, const std::string& moment);

std::vector<SoundRecipe> dinosaurRecipes();

}  // namespace assetgen::sound
