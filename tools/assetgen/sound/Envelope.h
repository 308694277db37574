// An ADSR amplitude envelope: linear attack to 1, exponential decay to the sustain
// level, held while the note is down, then a release that reaches exactly 0, so a
// note never ends on a step. Times in seconds; the note length is the gate time.
#pragma once

namespace assetgen::sound {

class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release)
        : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}

    // Gain at `t` seconds after the note started, for a note held `gate` seconds.
    float gain(float t, float gate) const;
    // How long the note sounds in all, release included.
    float length(float gate) const { return gate + release_; }

private:
    float held(float t) const;

    float attack_, decay_, sustain_, release_;
};

}  // namespace assetgen::sound
