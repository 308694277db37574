// A small room: parallel damped comb filters into series all-pass filters, with the
// right channel's delays slightly longer than the left's for width. It gives the
// music and the fanfares some air. apply() mixes the wet signal into the sound and
// lengthens it by `tailSeconds` so the echo is not cut off.
#pragma once

#include <vector>

#include "tools/assetgen/sound/Sound.h"

namespace assetgen::sound {

class Reverb {
public:
    // roomSize and damping in [0, 1]; wet is the gain of the reverberated signal.
    Reverb(float roomSize, float damping, float wet) : roomSize_(roomSize), damping_(damping), wet_(wet) {}

    void apply(Sound& sound, float tailSeconds) const;

private:
    std::vector<float> processChannel(const std::vector<float>& in, int spread) const;

    float roomSize_, damping_, wet_;
};

}  // namespace assetgen::sound
