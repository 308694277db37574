#pragma once
// StandInBackground: the page's own background picture stretched to the window, behind a stand-in
// page's buttons until the page's real content is built. Null when the picture is missing (the
// page then shows its buttons on the clear colour).
#include <string>

#include "engine/base/Size.h"
#include "engine/sprite/Sprite.h"

class StandInBackground {
public:
    static engine::Sprite* create(const std::string& picture, const engine::Size& window);
};
