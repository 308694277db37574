#pragma once
// The setup state of one slot: the bone it hangs on, its colour and its default attachment.
#include <string>

#include "engine/base/Color.h"

namespace skeleton {

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    engine::Color4F color;
    std::string attachmentName;  // empty: no attachment in the setup pose
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace skeleton
