#pragma once
// The setup pose of one bone, shared by every skeleton made from the same data.
#include <string>

namespace skeleton {

// How much of its parent's world transform a bone takes on.
enum class Inherit {
    Normal,           // the parent's whole transform
    OnlyTranslation,  // the parent moves the bone; its rotation and scale are ignored
    NoRotation,       // the parent's axis lengths, without its rotation or shear
    NoScale,          // the parent's rotation (and reflection), without its scale
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always lower than index; -1 for a root
    float length = 0.f;
    float x = 0.f, y = 0.f;
    float rotation = 0.f;  // degrees, counter-clockwise
    float scaleX = 1.f, scaleY = 1.f;
    float shearX = 0.f, shearY = 0.f;  // degrees
    Inherit inherit = Inherit::Normal;
};

}  // namespace skeleton
